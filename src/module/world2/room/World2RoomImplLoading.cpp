// The room model's configuration and loading: children from the configuration, the awaited
// counts, completion and what completion starts, joining the room context, compaction.

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/or/ObjectRefImpl.h"
#include "core/persistence/PersistenceUtil.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/PersistableInterfaces.h"
#include "domain/room/RoomObjects.gen.h"
#include "domain/room/RoomUpdates.gen.h"
#include "domain/services/ShopService.gen.h"
#include "framework/bubbles/HLOBubbleManager.h"
#include "module/world2/RoomModelSupport.h"
#include "module/world2/room/InventoryInfoImpl.h"
#include "module/world2/room/World2RoomImpl.h"
#include "platform/events/Event.h"
#include "platform/loop/EventLoop.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/Pending.h"
#include "platform/value/PerRuntime.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/logging/Trazer.h"
#include "runtime/proxy/ObjectPoolManager.h"
#include "runtime/proxy/ObjectUtil.h"

namespace kalvo {
namespace {

using roommodel::availableContext;
using roommodel::itemsOf;
using roommodel::resultOf;

// Whether no room of this client run has told the partner tracker of its completion yet.
struct FirstCompletion {
    bool isFirst = true;
};

// There is one instance per client runtime, shared by its room models, so the flag outlives any
// single room.
FirstCompletion& firstCompletion() {
    return platform::perRuntime<FirstCompletion>();
}

// Takes an exception pointer so that a catch block can pass std::current_exception() and log the
// text of whatever was thrown.
std::string errorText(const std::exception_ptr& error) {
    return platform::errorMessage(error).str();
}

}  // namespace

// --- applying a configuration

void World2RoomImpl::applyConfig(std::shared_ptr<Object> cfg, bool useWeakConfigs) {
    // A null configuration fails this cast as well, so it ends in the error below and leaves the
    // room's children untouched.
    auto config = std::dynamic_pointer_cast<World2RoomCfg>(cfg);
    if (!config) throw Error(Text("a room applies a room configuration, not " + toDisplayText(Value(cfg)).str()));
    // Completion is evaluated once, at the end, not after each item that fails at once.
    applyingConfig_ = true;
    // Clears the flag even when applying an item throws. A flag left set would keep itemFailed
    // from evaluating completion later on.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{applyingConfig_};
    if (config->backgrounds()) {
        const ValueList tiles = config->backgrounds()->items();
        for (std::size_t i = 0; i < tiles.size(); ++i) applyTileConfig(tiles[i], i, useWeakConfigs);
    }
    if (config->objects()) {
        const ValueList containers = config->objects()->items();
        for (const auto& item : containers) applyContainerConfig(item, useWeakConfigs);
    }
    // Cleared before the evaluation rather than at scope end, so that an item failing from inside
    // evaluateCompletion is evaluated normally again.
    applyingConfig_ = false;
    evaluateCompletion();
}

// Tiles are matched by position. An index the collection already holds only gets the new
// configuration, and a higher one is loaded. With one tile held and three configured, index 0 is
// updated while 1 and 2 go through their inventory information. The load ends in one of four ways:
// no data (skipped), a tile (added), still pending (awaited) or an error (counted as failed).
void World2RoomImpl::applyTileConfig(const Value& item, std::size_t index, bool useWeakConfigs) {
    auto cfg = item.as<World2TileCfg>();
    if (!cfg) {
        // Room files are outside bytes: an entry of another kind fails as that item.
        ++pendingObjectDataCount_;
        return itemFailed(Value::null(), "not a tile configuration: " + toDisplayText(item).str());
    }
    if (backgrounds() && index < backgrounds()->length()) {
        if (auto tile = backgrounds()->getItemAt(index).as<World2Tile>()) tile->applyConfig(cfg, useWeakConfigs);
        return;
    }
    auto info = std::dynamic_pointer_cast<InventoryInfoImpl>(cfg->inventoryInfo());
    if (!info) return;
    info->setParent(cfg);
    try {
        const Value data = info->data();
        // An entry without data is neither awaited nor failed, so it does not hold up completion.
        if (data.isNullish()) return;
        auto tile = data.as<World2Tile>();
        if (!tile) throw Error(Text("the tile " + info->toString().str() + " is no tile"));
        tile->applyConfig(cfg, useWeakConfigs);
        if (backgrounds()) backgrounds()->addItem(data);
        // The tile is the loaded copy: the info must not keep it.
        info->resetData();
    } catch (ItemPendingError& pending) {
        // A pending item is a wait, not a failure: the count rises in awaitItem and the fault
        // count stays as it is.
        awaitItem(pending, cfg, true, useWeakConfigs);
    } catch (const std::exception&) {
        // itemFailed raises only the fault count, so an item failing at once must first be counted
        // as pending. Otherwise the faults could outnumber the pending items and
        // evaluateCompletion would compare the wrong numbers.
        ++pendingObjectDataCount_;
        info->resetData();
        itemFailed(Value(std::static_pointer_cast<Object>(info)), errorText(std::current_exception()));
    }
}

// Containers are matched by uid, not by position as tiles are. One the room already holds just
// takes the new configuration; any other is loaded through its inventory information, with the
// same outcomes as a tile.
void World2RoomImpl::applyContainerConfig(const Value& item, bool useWeakConfigs) {
    auto cfg = item.as<World2ObjectContainerCfg>();
    if (!cfg) {
        ++pendingObjectDataCount_;
        return itemFailed(Value::null(), "not a container configuration: " + toDisplayText(item).str());
    }
    // The uid has to be settled first: the lookup among the children and the key for deferred
    // property states both use it.
    cfg->setUid(configuredUid(cfg->uid()));
    if (children() && !cfg->uid().isNull()) {
        if (const Value* held = children()->members().find(cfg->uid().view())) {
            if (auto container = held->as<World2ObjectContainer>()) container->applyConfig(cfg, useWeakConfigs);
            return;
        }
    }
    auto info = std::dynamic_pointer_cast<InventoryInfoImpl>(cfg->inventoryInfo());
    if (!info) return;
    info->setParent(cfg);
    try {
        const Value data = info->data();
        if (data.isNullish()) return;
        auto container = data.as<World2ObjectContainer>();
        if (!container) throw Error(Text("the item " + info->toString().str() + " is no object container"));
        placeContainer(container, cfg, useWeakConfigs);
        info->resetData();
    } catch (ItemPendingError& pending) {
        awaitItem(pending, cfg, false, useWeakConfigs);
        // The empty entry marks this uid as awaited. try_emplace leaves states that are already
        // queued under the uid in place.
        if (!cfg->uid().isNull()) asyncObjectUpdatesByUid_.try_emplace(cfg->uid().str());
    } catch (const std::exception&) {
        ++pendingObjectDataCount_;
        info->resetData();
        itemFailed(Value(std::static_pointer_cast<Object>(info)), errorText(std::current_exception()));
    }
}

// Shared by the immediate and the awaited load. The order matters: configuration first, then the
// final uid, then membership in the room, and the deferred property states last, because they are
// looked up by the uid the container ends up with.
void World2RoomImpl::placeContainer(const std::shared_ptr<World2ObjectContainer>& container,
                                    const std::shared_ptr<World2ObjectContainerCfg>& cfg, bool useWeakConfigs) {
    container->applyConfig(cfg, useWeakConfigs);
    // A line item that was taken out of the room comes back under its old uid: the server's
    // property keys name it by that uid.
    if (const auto& info = container->inventoryInfo(); info && info->lineItemId() != 0) {
        if (Text uid = removedUidFor(info->lineItemId()); !uid.isNull()) container->setUid(uid);
    }
    // A hidden container is not added, yet the callers treat it as loaded: its data is reset and
    // it does not count as a fault.
    if (hidesContainer(*container) || !objects()) return;
    objects()->addItem(Value(std::static_pointer_cast<Object>(container)));
    applyDeferredPropertyStates(container->uid());
}

void World2RoomImpl::awaitItem(ItemPendingError& pending, const std::shared_ptr<Object>& cfg, bool isTile,
                               bool useWeakConfigs) {
    Value info;
    if (auto tile = std::dynamic_pointer_cast<World2TileCfg>(cfg)) info = Value(tile->inventoryInfo());
    if (auto container = std::dynamic_pointer_cast<World2ObjectContainerCfg>(cfg))
        info = Value(container->inventoryInfo());
    // The pending item is held by the configuration's inventory information, which the room's
    // configuration holds: the responder names both weakly, or a room left while loading would
    // never be freed.
    std::weak_ptr<Object> weakCfg = cfg;
    std::weak_ptr<Object> weakInfo = info.asObject();
    pending.addResponder(
        makeResponder(weakly(this, &World2RoomImpl::itemArrived, std::move(weakCfg), isTile, useWeakConfigs),
                      weakly(this, &World2RoomImpl::itemLoadFailed, std::move(weakInfo))));
    // Taken back by tileArrived or containerArrived on success. After a failure it stays, matched
    // by one more in the fault count.
    ++pendingObjectDataCount_;
}

// isTile was fixed when the wait began and matches the type of the configuration, which is what
// makes the static casts valid.
void World2RoomImpl::itemArrived(const std::weak_ptr<Object>& weakCfg, bool isTile, bool useWeakConfigs) {
    auto cfg = weakCfg.lock();
    // Nobody holds the configuration any more, so the item has no place to go and the counts are
    // left alone.
    if (!cfg) return;
    if (isTile)
        tileArrived(std::static_pointer_cast<World2TileCfg>(cfg), useWeakConfigs);
    else
        containerArrived(std::static_pointer_cast<World2ObjectContainerCfg>(cfg), useWeakConfigs);
}

// The item was already counted in awaitItem, so unlike the immediate failures this one does not
// raise the pending count. If the inventory information is gone, the failure is still reported,
// with null in its place.
void World2RoomImpl::itemLoadFailed(const std::weak_ptr<Object>& weakInfo, const Value& fault) {
    if (!objects()) return;
    auto info = weakInfo.lock();
    itemFailed(info ? Value(info) : Value::null(), "loading failed: " + toDisplayText(fault).str());
}

// Tells a late arrival that there is no room left to put it in. The caller then returns without
// touching the counts or dispatching anything.
bool World2RoomImpl::leftOrDisposed(bool isTile) const {
    // A room model is made before its room context: only one that had a context and lost it has
    // left the room.
    if (!isrn().empty() && hadContext_ && !facade()) return true;
    // Without the collection for its kind, an arriving item cannot be added.
    return isTile ? !backgrounds() : !objects();
}

// Asks the inventory information again now that the data has arrived. Missing information gives an
// empty value, which fails the cast and is handled like any other wrong item.
void World2RoomImpl::tileArrived(const std::shared_ptr<World2TileCfg>& cfg, bool useWeakConfigs) {
    if (leftOrDisposed(true)) return;
    auto info = std::dynamic_pointer_cast<InventoryInfoImpl>(cfg->inventoryInfo());
    try {
        const Value data = info ? info->data() : Value();
        auto tile = data.as<World2Tile>();
        if (!tile) throw Error(Text("the tile " + (info ? info->toString().str() : std::string("?")) + " is no tile"));
        tile->applyConfig(cfg, useWeakConfigs);
        backgrounds()->addItem(data);
        info->resetData();
    } catch (const std::exception&) {
        if (info) info->resetData();
        // The pending count is not lowered on this path: the item stays counted from awaitItem,
        // and itemFailed adds the matching fault.
        return itemFailed(Value(std::static_pointer_cast<Object>(info)), errorText(std::current_exception()));
    }
    // With three tiles awaited and all arriving, the count goes 3, 2, 1, 0 and only the last one
    // evaluates completion.
    if (--pendingObjectDataCount_ == 0) evaluateCompletion();
}

void World2RoomImpl::containerArrived(const std::shared_ptr<World2ObjectContainerCfg>& cfg, bool useWeakConfigs) {
    if (leftOrDisposed(false)) return;
    auto info = std::dynamic_pointer_cast<InventoryInfoImpl>(cfg->inventoryInfo());
    // Lowered before the container is placed and announced, so listeners of objectDataAvailable
    // already see the room without this wait. The catch block raises it again.
    --pendingObjectDataCount_;
    try {
        const Value data = info ? info->data() : Value();
        auto container = data.as<World2ObjectContainer>();
        if (!container)
            throw Error(
                Text("the item " + (info ? info->toString().str() : std::string("?")) + " is no object container"));
        placeContainer(container, cfg, useWeakConfigs);
        // Sent after placeContainer, so the uid it carries is the final one, which may be the old
        // uid of a returning line item.
        dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text("objectDataAvailable"), Value(container->uid())));
        info->resetData();
    } catch (const std::exception&) {
        if (info) info->resetData();
        // Restores what was taken off above, because itemFailed expects the failed item to be
        // among the pending ones.
        ++pendingObjectDataCount_;
        return itemFailed(Value(std::static_pointer_cast<Object>(info)), errorText(std::current_exception()));
    }
    evaluateCompletion();
}

// Precondition: the item is counted exactly once in pendingObjectDataCount_. The failed item stays
// in that count, so one failure keeps the room from becoming complete, while equal counts tell
// that nothing is left to wait for.
void World2RoomImpl::itemFailed(const Value& info, const std::string& why) {
    Trazer::traze(Value(shared_from_this()), {Value(Text("room item failed: " + why))});
    ++pendingObjectFaults_;
    // The event data is the failed item's inventory information, or null when there is none to
    // name.
    dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text("roomIncomplete"), info));
    // Everything still awaited may have failed now.
    if (!applyingConfig_) evaluateCompletion();
}

// Keeps property states for a container that is not in the room yet, in the order they came.
// placeContainer has them applied once the container is added.
void World2RoomImpl::deferPropertyState(const Text& uid, std::shared_ptr<PropertyState> state) {
    if (!state) return;
    asyncObjectUpdatesByUid_[uid.str()].push_back(std::move(state));
}

void World2RoomImpl::applyDeferredPropertyStates(const Text& uid) {
    auto it = asyncObjectUpdatesByUid_.find(uid.str());
    if (it == asyncObjectUpdatesByUid_.end()) return;
    // The list is moved out and its entry erased before the rule runs, so a rule that defers
    // another state for the same uid starts a new entry instead of changing the list being walked.
    const auto states = std::move(it->second);
    asyncObjectUpdatesByUid_.erase(it);
    if (states.empty()) return;
    if (!propertyStateRule_) {
        Trazer::traze(Value(shared_from_this()),
                      {Value(Text("property states of " + uid.str() + " dropped: no property state rule"))});
        return;
    }
    for (const auto& state : states) propertyStateRule_(*this, state);
}

// --- completion

void World2RoomImpl::evaluateCompletion() {
    // Completion is reached once, with nothing pending. With failures the second branch applies:
    // of five awaited items, three arrive and two fail, leaving 2 pending and 2 faults. The room
    // does not become complete, but the items that did load get their product attributes. With 3
    // pending and 2 faults one item is still on its way and nothing happens.
    if (pendingObjectDataCount_ == 0 && !roomComplete_) {
        integrityCheck();
        setRoomComplete(true);
        applyProductAttributes();
        if (userIsOwner()) logObjectContainersWithDuplicateIds();
    } else if (pendingObjectDataCount_ != 0 && pendingObjectDataCount_ == pendingObjectFaults_) {
        applyProductAttributes();
    }
}

// The flag is set before anyone is told, so listeners of the complete event find the room
// complete. Passing false only clears the flag.
void World2RoomImpl::setRoomComplete(bool value) {
    roomComplete_ = value;
    if (!value) return;
    // These calls need the room context. When completion comes before the context does, they are
    // left out here and initialize makes them.
    if (facade()) {
        completionHloCalls();
        checkSuggestedHloHelp();
        trackFirstCompletion();
    }
    dispatchEvent(std::make_shared<Event>(Text("complete")));
    // For the owner this is a second check: evaluateCompletion ran the first one before the
    // listeners of the complete event had their turn.
    if (userIsOwner()) integrityCheck();
}

std::shared_ptr<VectorObject> World2RoomImpl::hloObjectList() const {
    auto list = std::make_shared<VectorObject>(Text("World2PersistableObject"), getHloPersistableObjects());
    list->setElementClass(&World2PersistableObject::classInfoStatic());
    return list;
}

void World2RoomImpl::completionHloCalls() {
    auto hlo = availableContext(contexts::HLOManager);
    if (!hlo) return;
    auto manager = hlo->as<IHLOManager>();
    // The owner's states are synchronised before the descriptors are loaded; visitors only load.
    // The list is built anew for each call, so the second one reflects the objects as they are
    // after the first.
    if (userIsOwner()) manager.roomCompleteSyncHLOStates(isrn(), hloObjectList());
    manager.roomCompleteLoadHLObjectDescriptors(isrn(), hloObjectList());
}

void World2RoomImpl::trackFirstCompletion() {
    auto& first = firstCompletion();
    if (!first.isFirst) return;
    // Spent before the tracker is looked up: if none is available at that moment, later rooms of
    // this runtime do not report a first completion either.
    first.isFirst = false;
    if (auto tracker = availableContext(contexts::FenloTracker))
        tracker->as<IFenloTracker>().track(Text("onLoadingComplete"));
}

void World2RoomImpl::checkSuggestedHloHelp() {
    auto hlo = availableContext(contexts::HLOManager);
    if (!hlo) return;
    auto manager = hlo->as<IHLOManager>();
    // Only a visitor in a private room gets the check. In public rooms and for the owner,
    // suggestions are cleared instead.
    if (!isPublicRoom() && !userIsOwner())
        manager.checkSuggestedHloHelp(isrn(), hloObjectList());
    else
        manager.clearSuggestedHloHelp(isrn());
}

// Hands the attributes of a container's product to the objects inside it that can inherit them.
// Products found in the cache are applied at once; the rest are grouped by SKU and fetched in one
// request. If two containers of SKU A hold three such objects and one of SKU B holds one, waiting
// has two entries, with three objects and one, and two SKUs are requested.
void World2RoomImpl::applyProductAttributes() {
    if (!objects()) return;
    std::vector<std::pair<Text, ValueList>> waiting;  // by SKU, in the order first met
    auto cache = availableContext(contexts::HLOFIProductCache);
    for (const auto& item : objects()->items()) {
        auto container = item.as<World2ObjectContainer>();
        if (!container || !container->objects()) continue;
        const auto& info = container->inventoryInfo();
        if (!info || info->sku().empty()) continue;
        for (const auto& object : container->objects()->items()) {
            auto* inherits = object.asPtr<IInheritAttributes>();
            if (!inherits) continue;
            std::shared_ptr<IProduct> product;
            if (cache) {
                // Still loading: fetched below like a product the cache does not have.
                product =
                    readOr([&] { return cache->as<IProductCacheController>().getProductBySku(info->sku()); }, nullptr);
            }
            if (product) {
                inherits->applyAttributes(product->attributes());
                continue;
            }
            auto it =
                std::find_if(waiting.begin(), waiting.end(), [&](const auto& w) { return w.first == info->sku(); });
            // The list is searched linearly rather than kept in a map, which preserves the order
            // in which the SKUs were met.
            if (it == waiting.end()) it = waiting.emplace(waiting.end(), info->sku(), ValueList{});
            it->second.push_back(object);
        }
    }
    if (waiting.empty()) return;
    if (!shopService_) {
        Trazer::traze(Value(shared_from_this()), {Value(Text("product attributes not fetched: no shop service"))});
        return;
    }
    auto skus = makeArray();
    for (const auto& [sku, objects] : waiting) skus->push(Value(sku));
    // The reply handler works on its own copy of waiting and does not use the room, so it does not
    // depend on the room model still existing when the reply comes. SKUs missing from the reply
    // leave their objects unchanged.
    shopService_->getProductsBySku(makeResponder(
                                       [waiting](const Value& reply) {
                                           for (const auto& item : itemsOf(resultOf(reply))) {
                                               auto product = item.as<Product>();
                                               if (!product) continue;
                                               for (const auto& [sku, objects] : waiting) {
                                                   if (sku != product->sku()) continue;
                                                   for (const auto& object : objects)
                                                       if (auto* inherits = object.asPtr<IInheritAttributes>())
                                                           inherits->applyAttributes(product->attributes());
                                               }
                                           }
                                       },
                                       // The objects keep the attributes they have.
                                       [](const Value&) {}),
                                   skus);
}

// --- preparing the children and joining the room context

void World2RoomImpl::ensurePreInitialization() {
    // The first call creates the collections and must do so before applying the configuration,
    // because tiles and containers are added only to collections that exist. Later calls load
    // nothing: they evaluate completion again, or announce the incomplete room if items have
    // failed.
    if (!objects()) {
        setObjects(std::make_shared<ArrayCollection>());
        setBackgrounds(std::make_shared<ArrayCollection>());
        if (!config()) return;
        restoreMissingBackgroundTile();
        applyConfig(config(), true);
        return;
    }
    if (pendingObjectDataCount_ == 0) {
        evaluateCompletion();
    } else if (pendingObjectFaults_ > 0) {
        // Announced from a timer, not from within this call. Items that are pending without any
        // fault are simply waited for.
        deferredSteps_.add(
            EventLoop::current().setTimeout(DEFERRED_STEP_MS, weakly(this, &World2RoomImpl::announceNoMetadataRetry)));
    }
}

// Uses the same event as itemFailed, but the data is a text constant and not inventory
// information, so a listener has to tell the two apart.
void World2RoomImpl::announceNoMetadataRetry() {
    dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text("roomIncomplete"), Value(Text(NO_METADATA_RETRY))));
}

void World2RoomImpl::initialize() {
    if (facade() && !hloBubbleManager_) hloBubbleManager_ = std::make_shared<HLOBubbleManager>(facade());
    // A room without its own placeable area starts with a copy of the walkable one. Sharing the
    // collection would make an item added to one area appear in the other.
    if (!placeableArea() && walkableArea()) {
        const Value copy =
            ObjectUtil::getInstance().copyObject(Value(std::static_pointer_cast<Object>(walkableArea())));
        setPlaceableArea(copy.as<ArrayCollection>());
    }
    if (isrn().empty()) return;
    if (userIsOwner()) {
        // While the room is being replaced, the persistence helper it already has is kept.
        if (!isReplacing_) persistenceUtil_ = std::make_shared<PersistenceUtil>();
        if (roomComplete_) {
            deferredSteps_.add(
                EventLoop::current().setTimeout(DEFERRED_STEP_MS, weakly(this, &World2RoomImpl::integrityCheck)));
        }
    }
    // Covers a room that became complete before it had its context, when setRoomComplete had to
    // skip these calls. The tracking has its own flag and is not repeated.
    if (roomComplete_) {
        completionHloCalls();
        trackFirstCompletion();
        checkSuggestedHloHelp();
    }
}

// --- compaction

void World2RoomImpl::compact() {
    // The configuration is rewritten only with nothing pending. A failed item stays in the count,
    // so it too leaves the old configuration in place.
    if (objects() && backgrounds() && pendingObjectDataCount_ == 0)
        setConfig(std::static_pointer_cast<World2RoomCfg>(getConfig(nullptr)));
    ValueList infos;
    ObjectUtil::getInstance().collectObjectsByType(Value(shared_from_this()), InventoryInfoImpl::classInfoStatic(),
                                                   infos);
    std::vector<std::pair<Text, ValueList>> bySku;
    for (const auto& item : infos) {
        auto info = item.as<InventoryInfoImpl>();
        if (!info || info->sku().empty() || !info->uri().empty()) continue;
        auto it = std::find_if(bySku.begin(), bySku.end(), [&](const auto& e) { return e.first == info->sku(); });
        if (it == bySku.end()) it = bySku.emplace(bySku.end(), info->sku(), ValueList{});
        it->second.push_back(item);
    }
    if (bySku.empty()) return;
    if (!shopService_) throw Error(Text("the room cannot look up the uris of its items: no shop service"));
    // The handlers capture copies of this error and another copy is thrown. This relies on the
    // copies sharing their responders, since the caller adds its own to the thrown one.
    const ItemPendingError pending = ObjectPoolManager::getItemPendingError(Text("uris pending"));
    auto skus = makeArray();
    for (const auto& [sku, list] : bySku) skus->push(Value(sku));
    shopService_->getProductsBySku(makeResponder(weakly(this, &World2RoomImpl::compactAnswered, pending, bySku),
                                                 [pending](const Value& fault) {
                                                     // The responders are taken out before the error is
                                                     // released to the pool, and called only after that.
                                                     const auto responders = pending.responders();
                                                     ObjectPoolManager::releaseItemPendingError(pending);
                                                     for (const auto& r : responders) r->fault(fault);
                                                 }),
                                   skus);
    throw pending;
}

void World2RoomImpl::compactAnswered(const ItemPendingError& pending,
                                     const std::vector<std::pair<Text, ValueList>>& bySku, const Value& reply) {
    std::vector<Text> answered;
    for (const auto& item : itemsOf(resultOf(reply))) {
        auto product = item.as<Product>();
        if (!product || !product->productImpl()) continue;
        // A product without an implementation never gets this far, so its SKU counts as unanswered
        // and is treated like a product that no longer exists.
        answered.push_back(product->sku());
        for (const auto& [sku, infos] : bySku) {
            if (sku != product->sku()) continue;
            for (const auto& info : infos) info.as<InventoryInfoImpl>()->setUri(product->productImpl()->uri());
        }
    }
    // An item whose product no longer exists cannot be stored: its container leaves the room.
    for (const auto& [sku, infos] : bySku) {
        if (std::find(answered.begin(), answered.end(), sku) != answered.end() || !objects()) continue;
        // The index advances only when nothing was taken out, because a removal moves the next
        // container into the same place. If a and b of [a, b, c] match, both are removed at index
        // 0. The loop relies on takeOutKeepingLineItem shortening the collection.
        for (std::size_t i = 0; i < objects()->length();) {
            auto container = objects()->getItemAt(i).as<World2ObjectContainer>();
            // Compared by identity: only the container whose own inventory information is in the
            // list leaves, not another one with equal values.
            const bool holds = container && std::any_of(infos.begin(), infos.end(), [&](const Value& info) {
                                   return info.asObject().get() == container->inventoryInfo().get();
                               });
            if (holds)
                takeOutKeepingLineItem(i);
            else
                ++i;
        }
    }
    // Answered last, so a responder that compacts again finds the uris set and the unknown
    // containers gone.
    const auto responders = pending.responders();
    ObjectPoolManager::releaseItemPendingError(pending);
    const Value answer(
        std::static_pointer_cast<Object>(std::make_shared<platform::ResultEvent>(reply, nullptr, nullptr)));
    for (const auto& r : responders) r->result(answer);
}

// --- refreshing

void World2RoomImpl::refreshRoom() {
    // Taken while the children are still in the room, because the configuration is what they are
    // rebuilt from at the end.
    auto fresh = getConfig(nullptr);
    // The room holds its configuration, and with it whatever is still loading: the items'
    // arrivals name their configurations only weakly.
    if (auto roomCfg = std::dynamic_pointer_cast<World2RoomCfg>(fresh)) setConfig(roomCfg);
    // One at a time, so the room's remove handling runs for each. The containers come back from
    // the configuration: their persisted properties and their owned items are not taken out.
    auto persistence = std::move(persistenceUtil_);
    while (objects() && objects()->length() > 0) takeOutKeepingLineItem(0);
    // Put back only after the containers are out, so the removals above ran without it, and before
    // the reload, which has it again.
    persistenceUtil_ = std::move(persistence);
    while (backgrounds() && backgrounds()->length() > 0) backgrounds()->removeItemAt(0);
    // Both the cached object behind each uri and the data held by the inventory information are
    // dropped. Keeping either could let the reload below pick up old data.
    ValueList infos;
    ObjectUtil::getInstance().collectObjectsByType(Value(fresh), InventoryInfo::classInfoStatic(), infos);
    for (const auto& item : infos) {
        auto info = item.as<InventoryInfo>();
        if (!info) continue;
        if (!info->uri().empty()) std::make_shared<ObjectRefImpl>(info->uri())->invalidate();
        if (auto impl = item.as<InventoryInfoImpl>()) impl->resetData();
    }
    // The tile collection is empty by now, so no index is held and each configured tile goes
    // through the loading path.
    applyConfig(fresh, true);
}

// Unlike refreshRoom, this leaves the children in place and only invalidates the references to
// their product implementations, and to the room's own. The inventory informations are collected
// first, so an invalidation that changes a collection does not disturb the walk.
void World2RoomImpl::invalidateProductImpls() {
    std::vector<std::shared_ptr<InventoryInfo>> infos;
    for (const auto& item : objects() ? objects()->items() : ValueList{})
        if (auto container = item.as<World2ObjectContainer>(); container && container->inventoryInfo())
            infos.push_back(container->inventoryInfo());
    for (const auto& item : backgrounds() ? backgrounds()->items() : ValueList{})
        if (auto tile = item.as<World2Tile>(); tile && tile->inventoryInfo()) infos.push_back(tile->inventoryInfo());
    if (inventoryInfo()) infos.push_back(inventoryInfo());
    for (const auto& info : infos) {
        auto impl = std::dynamic_pointer_cast<InventoryInfoImpl>(info);
        // Items without implementation data or without a product have no reference to invalidate
        // and are passed over.
        if (!impl || !impl->hasImplData(true) || !impl->product()) continue;
        if (auto ref = std::dynamic_pointer_cast<ObjectRefImpl>(impl->product()->productImpl())) ref->invalidate();
    }
}

}  // namespace kalvo
