/*
 * Follows the functional items of the rooms, sends their commands to the server and opens the
 * bubble or dialog that fits an item's state. When a room completes, its items are watched, and
 * those in a disabled, floor or intermediate state are queued for an extended status, which is
 * fetched in one request per room and kept in details_. A command blocks its item through
 * outstanding_ and clickTimestamps_ until the status changes, a fault or a releasing reply comes
 * in, or a time limit is found to have passed. Hover and click methods that meet data still
 * loading enter the item in waiting_ and run again from their start once it is there. The item
 * maps use the raw object address as their key.
 */
#include "module/world2/hlo/controller/HLOManager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/features/FeatureHost.h"
#include "core/mapping/Mapping.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "core/rpc/ServiceAnswers.h"
#include "core/rpc/Services.h"
#include "domain/Log.gen.h"
#include "domain/Shared.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/InteractiveObjects.gen.h"
#include "domain/room/Room.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "domain/room/RoomUpdates.gen.h"
#include "domain/services/RoomService.gen.h"
#include "domain/services/Services.gen.h"
#include "domain/services/ShopService.gen.h"
#include "framework/bubbles/BaseHLOBubbleMediator.h"
#include "framework/bubbles/HLOBubbleFactory.h"
#include "module/world2/hlo/controller/HLOBubbleMediators.h"
#include "module/world2/hlo/controller/HLOClickMediators.h"
#include "module/world2/objects/IWorld2ObjectMediator.h"
#include "platform/log/Log.h"
#include "platform/log/Swallow.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Pending.h"
#include "platform/value/Responder.h"
#include "platform/value/Runtime.h"
#include "platform/value/VectorObject.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/IContextFacade.h"
#include "runtime/mvc/IProxy.h"

namespace kalvo {

namespace {

constexpr uint32_t kInfoLevel = 8;

using ObjectPtr = HLOManager::ObjectPtr;

// Null when the item is not a proxy or has no facade yet. Much of the code below takes a null
// context as "not attached yet" and leaves the item alone.
std::shared_ptr<IContextFacade> contextOf(const World2PersistableObject& object) {
    auto* model = dynamic_cast<const IProxy*>(&object);
    return model ? const_cast<IProxy*>(model)->facade() : nullptr;
}

// Null at any missing step: no transients, no status among them, or a status of another type.
std::shared_ptr<HLObjectStatus> statusOf(const World2PersistableObject& object) {
    const auto& transients = object.transients();
    return transients && transients->has("status") ? transients->get("status").as<HLObjectStatus>() : nullptr;
}

// Gives an empty text instead of a null one, so callers can compare the result with a state value
// without further checks.
Text stateName(const std::shared_ptr<HLObjectStatus>& status) {
    return status && status->state() && !status->state()->val().isNull() ? status->state()->val() : Text("");
}

// The states for which an extended status is wanted. The same test is made when an item is queued,
// when the request goes out and when the reply arrives, since the state can change in between.
bool isDisabledFloorOrIntermediate(const Text& state) {
    return state == HLOState::DISABLED_VALUE || state == HLOState::FLOOR_VALUE || state == HLOState::INTERMEDIATE_VALUE;
}

bool statusIsDisabledFloorOrIntermediate(const World2PersistableObject& object) {
    return isDisabledFloorOrIntermediate(stateName(statusOf(object)));
}

// A negative counter becomes 0 before the cast; -1 would otherwise turn into 4294967295.
uint32_t counterOf(const World2PersistableObject& object) {
    auto status = statusOf(object);
    return status && status->counter() > 0 ? static_cast<uint32_t>(status->counter()) : 0;
}

// A missing container or room counts as not owned, which makes doAction release the item as soon
// as the reply is in.
bool ownsRoom(const World2PersistableObject& object) {
    auto container = object.parent();
    auto room = container ? container->parent() : nullptr;
    return room && room->userIsOwner();
}

bool hasInventoryInfo(World2PersistableObject& object) {
    return object.getRelatedInventoryInfo() != nullptr;
}

std::shared_ptr<platform::DisplayObjectContainer> viewOf(const World2PersistableObject& object) {
    // The lookup goes to the item's own context, where its mediator has a fixed name, and not to
    // the manager's context.
    auto context = contextOf(object);
    auto mediator = context
                        ? std::dynamic_pointer_cast<IWorld2ObjectMediator>(context->retrieveMediator(Text("Mediator")))
                        : nullptr;
    return mediator ? mediator->objectDisplay() : nullptr;
}

Text bubbleStyle() {
    return Text(features::on(features::mobile) ? "bubbleNoPointer" : "auto");
}

// An empty text stands for every kind of absence: no descriptor, no rewards, no such member or a
// nullish value.
Text rewardText(const HLObjectDescriptor* descriptor, std::string_view name) {
    const Value* v = descriptor && descriptor->rewards() ? descriptor->rewards()->members().find(name) : nullptr;
    return v && !v->isNullish() ? platform::toDisplayText(*v) : Text("");
}

}  // namespace

HLOManager::HLOManager() = default;
HLOManager::~HLOManager() = default;

std::shared_ptr<IContextFacade> HLOManager::own() const {
    return facade();
}

// In milliseconds, which is why limits held in seconds are multiplied by 1000 before they are
// compared with a difference of two readings.
double HLOManager::now() const {
    return loop().getTimer();
}

std::shared_ptr<HLObjectDescriptor> HLOManager::descriptorOf(const Text& sku) const {
    auto pool = available<IHLONeedsPool>(contexts::HLONeedsPool);
    // A missing pool is a plain Error, while data that is still loading comes as an
    // ItemPendingError; the callers that wait and retry catch only the latter.
    if (!pool) throw Error(Text("no descriptor pool"));
    return pool->getHLObjectDescriptor(sku);
}

void HLOManager::initialize() {
    registered_ = true;
    // The item data this manager reads: loaded now, so they are there when the first room completes.
    Contexts::resolve(
        {Text(contexts::HLONeedsPool), Text(contexts::HLOFIProductCache), Text(contexts::FunctionalItemInventory)},
        [](const std::vector<Value>&) {});
    startRewardTimeouts();
}

void HLOManager::dispose() {
    // From here on waitedFor ignores loads that finish late, so no bubble or dialog is opened
    // after disposal.
    registered_ = false;
    rewardAcceptingObjects_.clear();
    stopRewardTimeouts();
    closeEnergyDialog();
    closeHelpDialog();
    detailsTimer_.reset();
    landscape_.reset();
    watched_.clear();
    // The slots are only let go here; setBubble, setClick and setSkip would also remove the
    // mediators from the context.
    bubble_.reset();
    click_.reset();
    skip_.reset();
}

// --- keys

Text HLOManager::createObjectKey(World2PersistableObject& object) {
    // An item with path "a.b" and uid "7" gets the key "a.b.children.7". A null uid is written as
    // "null".
    return Text(object.getPath().str() + ".children." +
                (object.uid().isNull() ? std::string("null") : object.uid().str()));
}

// Relative to the item's path, which the commands and requests carry in a field of its own: uid
// "7" gives "children.7.transients.status".
Text HLOManager::statusKey(const World2PersistableObject& object) {
    return Text("children." + (object.uid().isNull() ? std::string("null") : object.uid().str()) +
                ".transients.status");
}

Text HLOManager::stateOf(const World2PersistableObject& object) {
    return stateName(statusOf(object));
}

Text HLOManager::skuOf(World2PersistableObject& object) {
    auto info = object.getRelatedInventoryInfo();
    return info && !info->sku().isNull() ? info->sku() : Text("");
}

// --- registering a room's items

void HLOManager::roomCompleteSyncHLOStates(Text roomId, std::shared_ptr<VectorObject> objects) {
    // A room that completes a second time starts with a fresh list and without old details;
    // otherwise its items would be listed twice.
    forgetRoom(roomId);
    auto& list = hlObjectsByIsrn_[roomId.str()];
    for (const Value& item : objects ? objects->items() : ValueList()) {
        auto object = item.as<World2PersistableObject>();
        if (!object) continue;
        list.push_back(object);
        watch(object);
        // An item without transients or context is passed over here; the listeners set by watch
        // catch up on it once both are there.
        if (object->transients() && contextOf(*object) && statusIsDisabledFloorOrIntermediate(*object))
            queueDetailedStatusRequest(object);
    }
}

void HLOManager::watch(const ObjectPtr& object) {
    // Drops the listeners of an earlier registration, so an item that is watched twice does not
    // report each change twice.
    unwatch(object.get());
    Watched& w = watched_[object.get()];
    w.object = object;
    const WeakObject weakObject = object;
    // Transients and context may each arrive later, in either order, and a listener is added only
    // for the one that is missing. transientsChanged and facadeChanged each look for the other
    // part, so the late check is scheduled by whichever comes last.
    if (!object->transients())
        w.transients = object->addEventListener(
            Text("transientsChanged"), weakly(&HLOManager::withObject, weakObject, &HLOManager::transientsChanged));
    if (auto context = contextOf(*object))
        w.property =
            context->addEventListener(Text("propertyChanged"), weakly(&HLOManager::objectPropertyChanged, weakObject));
    else
        w.facade = object->addEventListener(Text("facadeChanged"),
                                            weakly(&HLOManager::withObject, weakObject, &HLOManager::facadeChanged));
}

// The listeners hold the item weakly and so do not keep it alive; an event for an item that is
// gone ends here.
void HLOManager::withObject(const WeakObject& weakObject, void (HLOManager::*then)(const ObjectPtr&)) {
    if (auto object = weakObject.lock()) (this->*then)(object);
}

void HLOManager::objectPropertyChanged(const WeakObject& weakObject, Event& e) {
    auto object = weakObject.lock();
    auto* args = dynamic_cast<KalvoVMArgumentEvent*>(&e);
    // The arguments are the property's path, its old value and its new value. Missing values are
    // passed on as empty ones, which hloPropertyChanged takes as no status.
    if (!object || !args || args->arguments.empty()) return;
    if (platform::coerceText(args->arguments[0]) != "transients.status") return;
    hloPropertyChanged(object, args->arguments.size() > 1 ? args->arguments[1] : Value(),
                       args->arguments.size() > 2 ? args->arguments[2] : Value());
}

void HLOManager::unwatch(const World2PersistableObject* key) {
    watched_.erase(key);
}

void HLOManager::transientsChanged(const ObjectPtr& object) {
    // An event that still brings no transients is ignored and the listener stays; once they are
    // there it has done its work and is dropped.
    if (!object->transients()) return;
    auto it = watched_.find(object.get());
    if (it != watched_.end()) it->second.transients.reset();
    if (contextOf(*object)) checkLater(object);
}

void HLOManager::facadeChanged(const ObjectPtr& object) {
    auto context = contextOf(*object);
    auto it = watched_.find(object.get());
    // Without a context there is nothing to listen to yet, so the facade listener stays in place
    // until one comes.
    if (!context || it == watched_.end()) return;
    it->second.property = context->addEventListener(Text("propertyChanged"),
                                                    weakly(&HLOManager::objectPropertyChanged, WeakObject(object)));
    it->second.facade.reset();
    if (object->transients()) checkLater(object);
}

void HLOManager::checkLater(const ObjectPtr& object) {
    auto it = watched_.find(object.get());
    // The timer is kept in the watch entry, so an item that was unwatched meanwhile gets none.
    if (it == watched_.end()) return;
    // After the event that set the transients, once the room applied what came with them.
    it->second.lateCheck =
        loop().setTimeout(LATE_CHECK_MS, weakly(&HLOManager::withObject, WeakObject(object), &HLOManager::lateCheck));
}

void HLOManager::lateCheck(const ObjectPtr& object) {
    // Tests the state as it is when the timer fires, not as it was when the check was scheduled.
    if (statusIsDisabledFloorOrIntermediate(*object)) queueDetailedStatusRequest(object);
}

void HLOManager::unregisterObject(ObjectPtr object) {
    // Ends only the listening; the item's details and its place in the room's list stay until
    // forgetRoom.
    if (object) unwatch(object.get());
}

void HLOManager::roomCompleteLoadHLObjectDescriptors(Text roomId, std::shared_ptr<VectorObject> objects) {
    auto skus = std::make_shared<Array>();
    std::vector<std::string> seen;
    for (const Value& item : objects ? objects->items() : ValueList()) {
        auto object = item.as<World2PersistableObject>();
        if (!object) continue;
        const Text sku = skuOf(*object);
        // Each sku is asked for once, and items without one are left out: "lamp", "", "lamp",
        // "sofa" gives "lamp" and "sofa".
        if (sku.empty() || std::find(seen.begin(), seen.end(), sku.str()) != seen.end()) continue;
        seen.push_back(sku.str());
        skus->push(Value(sku));
    }
    // The callback captures the skus and the room id but not the manager, so it can still run
    // after the manager is gone.
    Contexts::resolve(
        {Text(contexts::HLONeedsPool), Text(contexts::FunctionalItemInventory)},
        [skus, roomId](const std::vector<Value>& proxies) {
            auto pool = proxies.size() > 0 ? proxies[0].as<CallProxy>() : nullptr;
            auto inventory = proxies.size() > 1 ? proxies[1].as<CallProxy>() : nullptr;
            if (pool) pool->as<IHLONeedsPool>().loadHLObjectDescriptors(skus, roomId);
            // Only the start of the load was wanted.
            if (inventory)
                readIfLoaded([&] { inventory->as<IFunctionalItemInventoryController>().functionalItemsBySku(); });
        });
}

void HLOManager::hloPropertyChanged(const ObjectPtr& object, const Value& oldValue, const Value& newValue) {
    auto before = oldValue.as<HLObjectStatus>();
    auto after = newValue.as<HLObjectStatus>();
    // Only state and progress count as a change. A new status that differs just in its counter
    // returns here and leaves the item's command block in place; a missing old or new status
    // always goes on.
    if (before && after && stateName(before) == stateName(after) && before->progress() == after->progress()) return;
    // For items in the user's own room this is the normal end of a command: the reply alone does
    // not free them unless the caller of doAction asked for that.
    release(object.get());
    // When this ends a reward collection, the rest is skipped, so the details and the intermediate
    // bubble are left as they are.
    if (endRewardCollection(object)) return;
    if (stateName(after) != HLOState::INTERMEDIATE_VALUE) {
        deleteDetailsByObject(object.get());
        if (hasMediator(std::string(HLOIntermediateBubbleMediator::NAME))) {
            // A bubble held in the slot is closed through the slot, so that bubble_ and its
            // landscape listener do not outlast it.
            if (bubble_ && bubble_->getMediatorName() == HLOIntermediateBubbleMediator::NAME)
                setBubble(nullptr);
            else if (auto context = own())
                context->removeMediator(Text(HLOIntermediateBubbleMediator::NAME));
        }
    }
}

// --- the command block

bool HLOManager::isObjectPending(const ObjectPtr& object) {
    // There is no timer for the time limit: a block that is too old is logged and lifted when the
    // item is next asked about. The logged seconds are rounded down, so 12999 ms reads as 12.
    const auto* key = object.get();
    auto stamp = clickTimestamps_.find(key);
    if (stamp != clickTimestamps_.end()) {
        const double elapsed = now() - stamp->second;
        if (elapsed > MAX_CLICK_BLOCK_SECONDS * 1000.0) {
            const std::string message = std::string(MISSING_MESSAGE) + " after " +
                                        std::to_string(static_cast<int64_t>(std::floor(elapsed / 1000.0))) +
                                        " seconds: " + skuOf(*object).str();
            sendLog(MISSING_MESSAGE, message, MISSING_CODE);
            release(key);
        }
    }
    // Either entry blocks the item. satisfy sets outstanding_ without a time stamp, so the limit
    // above does not apply to a purchase.
    return outstanding_.count(key) > 0 || clickTimestamps_.count(key) > 0;
}

// Both entries have to go together, since isObjectPending takes either one as a block.
void HLOManager::release(const World2PersistableObject* key) {
    outstanding_.erase(key);
    clickTimestamps_.erase(key);
}

void HLOManager::sendLog(std::string_view shortMessage, const std::string& message, std::string_view faultCode) {
    std::string text = message;
    const Text version = Mapping::getInstance().runtimeVersion;
    if (!version.isNull() && !version.empty() && version != "unset") text += "\nruntime version: " + version.str();
    // A failure to log ends as a local warning. Callers are in the middle of their own work:
    // isObjectPending, for one, still has to release the item after this call.
    try {
        auto entry = std::make_shared<LogMessage>();
        entry->setShortMessage(Text(shortMessage));
        entry->setMessage(Text(text));
        entry->setFaultCode(Text(faultCode));
        entry->setLogSeverity(std::make_shared<LogSeverity>(Text(LogSeverity::Error_VALUE)));
        auto email = remote<EmailService>(Services::EMAIL);
        if (!email) throw Error(Text("no log service"));
        email->log(std::make_shared<FireAndForgetResponder>(), entry);
    } catch (const std::exception& e) {
        log().warn("the log record {0} was not sent: {1}", {Value(Text(faultCode)), Value(Text(e.what()))});
    }
}

// --- commands

void HLOManager::doAction(const ObjectPtr& object, const Text& command, const std::shared_ptr<Array>& args,
                          std::shared_ptr<IResponder> responder, bool unblockAtServiceResponse) {
    // A command for a blocked item is dropped without a word: neither side of its responder is
    // called.
    if (!object || isObjectPending(object)) return;
    auto update = std::make_shared<PropertyUpdateCommand>();
    update->setCommand(command);
    update->setKey(statusKey(*object));
    update->setPath(object->getPath());
    // The arguments are copied into a list of the command's own; without any, the server gets an
    // empty list rather than null.
    update->setArgs(std::make_shared<ArrayCollection>(args ? ValueList(args->items()) : ValueList()));
    update->setIsrn(object->getIsrn());
    if (auto log = available<ILogManager>(contexts::LogManager))
        log->log(kInfoLevel, Text("updateProperty " + update->path().str() + "." + update->key().str() + " " +
                                  command.str() + " sku:" + skuOf(*object).str()));
    auto rooms = remote<RoomService>("RoomService(" + object->getIsrn().str() + ")");
    // Returning before send leaves the item unblocked, so the user can try again.
    if (!rooms) return;
    // Others' items are not watched here: their state change would never release them.
    const bool unblock = unblockAtServiceResponse || !ownsRoom(*object);
    send(object, std::move(responder), unblock, [&](auto answer) { rooms->updateProperty(answer, update); });
    // Starts the time limit checked by isObjectPending. In the user's own room it also covers the
    // wait between the reply and the status change.
    clickTimestamps_[object.get()] = now();
}

void HLOManager::satisfyForEnable(const ObjectPtr& object, int32_t needIndex, int32_t missing,
                                  std::shared_ptr<ProductCurrency> currency, std::shared_ptr<IResponder> responder) {
    // The lambda may capture the parameters by reference because satisfy runs it before it
    // returns; keeping it for later would leave those references dangling.
    satisfy(object, std::move(responder), [&](ShopService& shop, auto answer) {
        shop.satisfyForEnableHLObject(answer, skuOf(*object), needIndex, missing, std::move(currency));
    });
}

void HLOManager::satisfyForBoost(const ObjectPtr& object, int32_t needIndex, int32_t missing,
                                 std::shared_ptr<IResponder> responder) {
    satisfy(object, std::move(responder), [&](ShopService& shop, auto answer) {
        shop.satisfyForBoostHLObject(answer, skuOf(*object), needIndex, missing);
    });
}

void HLOManager::satisfy(const ObjectPtr& object, std::shared_ptr<IResponder> responder,
                         const std::function<void(ShopService&, std::shared_ptr<IResponder>)>& call) {
    // Looks only for an outstanding request and, unlike doAction, does not run the time limit
    // check.
    if (!object || outstanding_.count(object.get())) return;
    auto shop = remote<ShopService>();
    if (!shop) return;
    // The reply always unblocks here, so a purchase does not depend on a status change to free its
    // item.
    send(object, std::move(responder), true, [&](auto answer) { call(*shop, std::move(answer)); });
}

void HLOManager::send(const ObjectPtr& object, std::shared_ptr<IResponder> responder, bool unblock,
                      const std::function<void(std::shared_ptr<IResponder>)>& call) {
    // The item is marked only after the call has returned, so a call that throws leaves it
    // unblocked.
    call(makeResponder(weakly(&HLOManager::commandResult, object, responder, unblock),
                       weakly(&HLOManager::commandFault, object, responder)));
    outstanding_[object.get()] = true;
}

void HLOManager::commandResult(const ObjectPtr& object, const std::shared_ptr<IResponder>& responder, bool unblock,
                               const Value& result) {
    // Released before the caller's responder runs, so that the responder can send the next command
    // for the same item at once.
    if (unblock) release(object.get());
    if (responder) responder->result(result);
    if (statusIsDisabledFloorOrIntermediate(*object)) {
        // The old details and the pending mark have to go first; with the mark still set,
        // queueDetailedStatusRequest would return without asking.
        deleteDetailsByObject(object.get());
        queueDetailedStatusRequest(object);
    }
}

void HLOManager::commandFault(const ObjectPtr& object, const std::shared_ptr<IResponder>& responder,
                              const Value& info) {
    // A fault frees the item whatever was agreed for a reply, since no status change will follow a
    // command that failed.
    release(object.get());
    if (responder) responder->fault(info);
    auto event = info.as<FaultEvent>();
    if (!event || !event->fault) return;
    const auto& fault = *event->fault;
    const Text code = fault.faultCode.isNull() ? Text("") : fault.faultCode;
    // The server found nothing to buy, so the inventory held here is loaded again.
    if (code == "IllegalArgument.NothingNeededBuyableException") {
        if (auto inventory = available<IFunctionalItemInventoryController>(contexts::FunctionalItemInventory))
            inventory->loadFunctionalItemInventory();
    } else if (code == "IllegalArgument.HLOStateMismatch" || code == "IllegalArgument") {
        auto piece = [](const Text& t) { return t.isNull() ? std::string() : t.str(); };
        // Null parts become empty text while the slashes stay, so the code, detail, text and sku
        // keep their places in the record.
        const std::string message = "HLOManager: " + std::string(UPDATE_FAILED) + ": " + code.str() + "/" +
                                    piece(fault.faultDetail) + "/" + piece(fault.faultString) + "/" +
                                    skuOf(*object).str();
        sendLog(UPDATE_FAILED, message, code.view());
    }
}

void HLOManager::resetExpiredRewardImpl(const ObjectPtr& object) {
    doAction(object, Text(HLObjectWatcherMediator::RESET), nullptr,
             makeResponder([](const Value&) {}, [](const Value&) {}));
}

// --- extended statuses

void HLOManager::queueDetailedStatusRequest(const ObjectPtr& object) {
    // pendingDetails_ covers items that are queued as well as items already asked for, so an item
    // is not asked for again while its answer is due. Without a context the item is left for
    // facadeChanged.
    if (!object || pendingDetails_.count(object.get()) || !contextOf(*object)) return;
    pendingDetails_.insert(object.get());
    queued_.push_back(object);
    // Only the first entry starts the timer; items queued before it fires go along in the same
    // batch.
    if (queued_.size() != 1) return;
    detailsTimer_ = loop().setTimeout(DETAILS_DELAY_MS, weakly(&HLOManager::requestQueuedDetails));
}

// Sorts the queue by room: items 1, 2 and 3 from rooms A, B and A make two requests, one with 1
// and 3 and one with 2.
void HLOManager::requestQueuedDetails() {
    detailsTimer_.reset();
    // One request per room: each room's service answers only for its own items.
    std::vector<std::pair<std::string, std::vector<std::weak_ptr<World2PersistableObject>>>> rooms;
    for (const auto& weak : queued_) {
        auto object = weak.lock();
        if (!object) continue;
        // The item may have moved to another state while it was queued. Its mark is cleared so
        // that it can be queued again later.
        if (!statusIsDisabledFloorOrIntermediate(*object)) {
            pendingDetails_.erase(object.get());
            continue;
        }
        const std::string isrn = object->getIsrn().isNull() ? std::string() : object->getIsrn().str();
        auto it = std::find_if(rooms.begin(), rooms.end(), [&](const auto& r) { return r.first == isrn; });
        if (it == rooms.end()) it = rooms.insert(rooms.end(), {isrn, {}});
        it->second.push_back(object);
    }
    // The queue must be empty again, or the next item would not find a size of 1 and no new timer
    // would start.
    queued_.clear();
    for (auto& [isrn, asked] : rooms) {
        auto keys = std::make_shared<Array>();
        for (const auto& weak : asked) {
            auto object = weak.lock();
            auto pathKey = std::make_shared<PathKey>();
            pathKey->setPath(object->getPath());
            pathKey->setKey(statusKey(*object));
            // The keys go out in the order of the asked list, on which detailedStatusesResult
            // relies to match the replies.
            keys->push(Value(std::static_pointer_cast<Object>(pathKey)));
        }
        auto service = remote<RoomService>("RoomService(" + isrn + ")");
        if (!service) {
            // Handled like a failed request, because items left marked as pending could not be
            // queued again.
            detailedStatusesFault(asked);
            continue;
        }
        service->getHLObjectExtendedStatuses(
            responder(&HLOManager::detailedStatusesResult, &HLOManager::detailedStatusesFault, asked), keys);
    }
}

void HLOManager::detailedStatusesResult(const std::vector<std::weak_ptr<World2PersistableObject>>& asked,
                                        const Value& answer) {
    const ValueList replies = worldservices::answerItems(answer);
    // Runs over what was asked, not over what came back: with three items and two replies, the
    // third gets no details but its mark is still cleared.
    for (std::size_t i = 0; i < asked.size(); ++i) {
        auto object = asked[i].lock();
        if (!object) continue;
        pendingDetails_.erase(object.get());
        // Matched by position, as far as the reply reaches.
        auto status = i < replies.size() ? replies[i].as<HLObjectExtendedStatus>() : nullptr;
        // The reply may be out of date: an item that has since changed to another kind of state
        // keeps no details.
        if (!status || !contextOf(*object) || !statusIsDisabledFloorOrIntermediate(*object)) continue;
        // Stamped with the local clock, so timeouts given in seconds are counted from the arrival
        // of the reply.
        status->setCreation(now());
        details_[object.get()] = {object, status};
    }
}

void HLOManager::detailedStatusesFault(const std::vector<std::weak_ptr<World2PersistableObject>>& asked) {
    for (const auto& weak : asked)
        if (auto object = weak.lock()) pendingDetails_.erase(object.get());
}

// Forgets the item at every stage, stored, asked for or queued, so that a new request can be made
// at once. Entries of items that no longer exist leave the queue on the way.
void HLOManager::deleteDetailsByObject(const World2PersistableObject* key) {
    details_.erase(key);
    pendingDetails_.erase(key);
    std::erase_if(queued_, [key](const std::weak_ptr<World2PersistableObject>& w) {
        auto o = w.lock();
        return !o || o.get() == key;
    });
}

std::shared_ptr<HLObjectExtendedStatus> HLOManager::detailsOf(const ObjectPtr& object) const {
    auto it = object ? details_.find(object.get()) : details_.end();
    // An address can be used again after its item is gone. Comparing the stored weak pointer with
    // the item keeps a new item from getting the details of an old one.
    if (it == details_.end() || it->second.object.lock() != object) return nullptr;
    return it->second.status;
}

void HLOManager::updateDetailValue(ObjectPtr object, Text detail, Value value) {
    auto status = detailsOf(object);
    if (!status) return;
    // The detail is found by name in the class description; an unknown or read-only property is
    // ignored.
    const PropertyInfo* property = detail.isNull() ? nullptr : status->classInfo().findProperty(detail.view());
    if (property && property->writable()) property->setter(*status, value);
}

// --- room teardown

void HLOManager::forgetRoom(const Text& roomId) {
    auto it = hlObjectsByIsrn_.find(roomId.str());
    if (it == hlObjectsByIsrn_.end()) return;
    for (const auto& weak : it->second)
        if (auto object = weak.lock()) deleteDetailsByObject(object.get());
    hlObjectsByIsrn_.erase(it);
}

void HLOManager::roomDestroySyncedHLOStates(Text roomId) {
    forgetRoom(roomId);
    setBubble(nullptr);
    setClick(nullptr);
    setSkip(nullptr);
    // A load that finishes later finds no entry in waiting_, so waitedFor does not run its retry.
    // This and the two lines below apply to all items, whatever their room.
    waiting_.clear();
    clickTimestamps_.clear();
    outstanding_.clear();
}

// --- findable objects

void HLOManager::collectedFindableObject(Text key) {
    // A null key is stored as an empty text, and the query does the same, so both find each other.
    collectedFindableObjects_.insert(key.isNull() ? std::string() : key.str());
}

bool HLOManager::hasCollectedFindableObject(Text key) {
    return collectedFindableObjects_.count(key.isNull() ? std::string() : key.str()) > 0;
}

void HLOManager::clearCollectedFindableObjects() {
    collectedFindableObjects_.clear();
}

// --- the slots

bool HLOManager::hasMediator(const std::string& name) const {
    auto context = own();
    return context && context->retrieveMediator(Text(name)) != nullptr;
}

void HLOManager::setBubble(std::shared_ptr<BaseHLOBubbleMediator> bubble) {
    if (bubble_) {
        // The slot is emptied before the old mediator is removed, so a call that comes back here
        // during the removal finds nothing left to close.
        auto old = std::move(bubble_);
        landscape_.reset();
        auto context = own();
        // Removes the mediator only if the context still holds this very one; another may have
        // been registered under the same name since.
        if (context && old->facade() && context->retrieveMediator(old->getMediatorName()) == old)
            context->removeMediator(old->getMediatorName());
    }
    bubble_ = std::move(bubble);
    if (!bubble_) return;
    // Only an open bubble needs this listener: when the screen turns, the bubble is closed rather
    // than placed anew.
    landscape_ = features::host().addEventListener(Text("landscapeChanged"),
                                                   weakly(&HLOManager::removeInteractivityBubble, nullptr));
}

void HLOManager::setClick(std::shared_ptr<HLObjectWatcherMediator> dialog) {
    // A click dialog replaces the bubble, so even setting the slot to null closes an open bubble.
    setBubble(nullptr);
    if (click_) {
        auto old = std::move(click_);
        auto context = own();
        if (context && old->facade() && context->retrieveMediator(old->getMediatorName()) == old)
            context->removeMediator(old->getMediatorName());
    }
    click_ = std::move(dialog);
}

void HLOManager::setSkip(std::shared_ptr<HLOSkipClickMediator> dialog) {
    // Unlike setClick this leaves the bubble and the click dialog open.
    if (skip_) {
        auto old = std::move(skip_);
        auto context = own();
        if (context && old->facade() && context->retrieveMediator(old->getMediatorName()) == old)
            context->removeMediator(old->getMediatorName());
    }
    skip_ = std::move(dialog);
}

void HLOManager::removeInteractivityBubble(std::shared_ptr<Event>) {
    setBubble(nullptr);
}

bool HLOManager::hasBubble(ObjectPtr object) {
    return bubble_ && object && bubble_->objectKey() == createObjectKey(*object).view();
}

// --- waiting for data

void HLOManager::waitFor(ItemPendingError& pending, const ObjectPtr& object, std::function<void()> retry) {
    const auto* key = object.get();
    // One wait per item: pointing at it repeatedly during a load does not pile up retries, and the
    // action that began to wait is the one that runs again.
    if (waiting_.count(key)) return;
    waiting_.insert(key);
    pending.addResponder(responder(&HLOManager::waitedFor, &HLOManager::waitFailed, WeakObject(object), retry));
}

void HLOManager::waitedFor(const WeakObject& weakObject, const std::function<void()>& retry) {
    auto object = weakObject.lock();
    // The retry is dropped when the item is gone, the manager was disposed or the wait was cleared
    // in the meantime.
    if (!object || !registered_ || !waiting_.count(object.get())) return;
    // Erased before the retry, which may run into the next load and must then be able to wait
    // again.
    waiting_.erase(object.get());
    retry();
}

void HLOManager::waitFailed(const WeakObject& weakObject, const std::function<void()>&) {
    // A failed load ends the wait, so the item's next hover or click asks again.
    if (auto object = weakObject.lock()) waiting_.erase(object.get());
}

// --- hover and click

void HLOManager::mouseOverDisabledOrHelp(ObjectPtr object) {
    if (!object || isObjectPending(object) || !hasInventoryInfo(*object)) return;
    auto again = weakly(&HLOManager::mouseOverDisabledOrHelp, object);
    std::shared_ptr<HLObjectDescriptor> descriptor;
    try {
        descriptor = descriptorOf(skuOf(*object));
        // Cleared after each read that went through, because waitFor ignores an item that is
        // already waiting and the next read could then not wait in its turn.
        clearWaiting(object);
        if (auto inventory = available<IFunctionalItemInventoryController>(contexts::FunctionalItemInventory))
            inventory->functionalItemsBySku();
        clearWaiting(object);
    } catch (ItemPendingError& pending) {
        // The retry runs the whole method again, so the block and the inventory info are checked
        // anew after the load.
        waitFor(pending, object, again);
        return;
    }
    auto view = viewOf(*object);
    auto bubble = HLOBubbleFactory::enableBubble(view, skuOf(*object), createObjectKey(*object), counterOf(*object),
                                                 descriptor, false, bubbleStyle());
    // The old bubble has to go before the new one is registered, since both may have the same
    // name.
    setBubble(bubble);
    if (auto context = own()) context->registerMediator(bubble);
}

void HLOManager::clickDisabledOrHelp(ObjectPtr object) {
    if (!object || isObjectPending(object) || !hasInventoryInfo(*object)) return;
    auto again = weakly(&HLOManager::clickDisabledOrHelp, object);
    std::shared_ptr<HLObjectDescriptor> descriptor;
    std::vector<Text> needSkus;
    try {
        descriptor = descriptorOf(skuOf(*object));
        clearWaiting(object);
        // The help count is asked for only when the descriptor's ceiling is above zero, so other
        // items do not wait for it.
        if (platform::toInt32(Value(rewardText(descriptor.get(), "server.helpCeiling"))) > 0) {
            if (auto helps = available(CONTEXT))
                helps->as<IHelpObjectController>().getHelpDeltaByObjectKey(createObjectKey(*object));
            clearWaiting(object);
        }
        if (auto inventory = available<IFunctionalItemInventoryController>(contexts::FunctionalItemInventory))
            inventory->functionalItemsBySku();
        clearWaiting(object);
        auto cache = available(contexts::HLOFIProductCache);
        // The products are fetched only to have them loaded before the dialog is made. The first
        // one still loading throws, so with several needs the method may run more than once before
        // it gets past this loop.
        for (const Value& item : descriptor && descriptor->needs() ? descriptor->needs()->items() : ValueList())
            if (auto need = item.as<HLONeedItem>(); need && cache)
                cache->as<IProductCacheController>().getProductBySku(need->sku());
        clearWaiting(object);
    } catch (ItemPendingError& pending) {
        waitFor(pending, object, again);
        return;
    }
    auto dialog = std::make_shared<HLOEnableClickMediator>(self(), object, descriptor);
    setClick(dialog);
    if (auto context = own()) context->registerMediator(dialog);
    clearWaiting(object);
}

void HLOManager::mouseOverHelpOther(ObjectPtr object) {
    if (!object || isObjectPending(object) || !hasInventoryInfo(*object)) return;
    std::shared_ptr<HLObjectDescriptor> helper;
    try {
        auto pool = available<IHLONeedsPool>(contexts::HLONeedsPool);
        // Without the pool nothing is shown, whereas descriptorOf would throw.
        if (!pool) return;
        helper = pool->getHelperHLObjectDescriptor(skuOf(*object));
        clearWaiting(object);
    } catch (ItemPendingError& pending) {
        waitFor(pending, object, weakly(&HLOManager::mouseOverHelpOther, object));
        return;
    }
    auto status = statusOf(*object);
    auto bubble = std::make_shared<HLOHelpBubbleMediator>(viewOf(*object), skuOf(*object), createObjectKey(*object),
                                                          status ? status->helpDelta() : HLObjectStatus::NO_HELP_DELTA,
                                                          helper, true);
    setBubble(bubble);
    if (auto context = own()) context->registerMediator(bubble);
}

void HLOManager::clickHelpOther(ObjectPtr object) {
    if (!object || isObjectPending(object) || !hasInventoryInfo(*object)) return;
    auto again = weakly(&HLOManager::clickHelpOther, object);
    std::shared_ptr<HLObjectDescriptor> helper;
    std::shared_ptr<HLONeedItem> need;
    try {
        auto pool = available<IHLONeedsPool>(contexts::HLONeedsPool);
        if (!pool) return;
        helper = pool->getHelperHLObjectDescriptor(skuOf(*object));
        clearWaiting(object);
        if (!own() || !helper || !helper->needs()) return;
        // Only the first need counts for a visitor's help; with an empty list, or an entry of
        // another type, no dialog opens.
        need = helper->needs()->length() > 0 ? helper->needs()->getItemAt(0).as<HLONeedItem>() : nullptr;
        if (!need) return;
        if (auto cache = available(contexts::HLOFIProductCache))
            cache->as<IProductCacheController>().getProductBySku(need->sku());
        clearWaiting(object);
    } catch (ItemPendingError& pending) {
        waitFor(pending, object, again);
        return;
    }
    auto dialog = std::make_shared<HLOHelpClickMediator>(self(), object, need);
    setClick(dialog);
    if (auto context = own()) context->registerMediator(dialog);
}

void HLOManager::mouseOverFloorOrIntermediate(ObjectPtr object) {
    if (!object) return;
    auto details = detailsOf(object);
    // No request is made from here: until the queued one has been answered, pointing at the item
    // shows nothing.
    if (!details) return;
    // Pointing at a floor item starts its clock again.
    if (stateName(details) == HLOState::FLOOR_VALUE) details->setCreation(now());
    // Comes after the clock was set, so a blocked floor item has its clock restarted as well.
    if (isObjectPending(object)) return;
    const Text current = stateOf(*object);
    if (hasPendingIntermediateStateOrClickTimeout(object)) {
        // A floor item in its click timeout gets no bubble; only an intermediate one shows its
        // remaining time.
        if (current != HLOState::INTERMEDIATE_VALUE) return;
        if (auto context = contextOf(*object)) context->dispatchEvent(std::make_shared<Event>(Text("cleanupBubble")));
        auto bubble =
            std::make_shared<HLOIntermediateBubbleMediator>(viewOf(*object), skuOf(*object), createObjectKey(*object),
                                                            counterOf(*object), details, hasSkipTimeCost(object));
        setBubble(bubble);
        if (auto context = own()) context->registerMediator(bubble);
        return;
    }
    if (current == HLOState::FLOOR_VALUE)
        if (auto analytics = available(contexts::Analytics))
            analytics->as<IAnalytics>().trackPage(Text(std::string(FLOOR_BUBBLE_PAGE) + skuOf(*object).str()));
    auto bubble = HLOBubbleFactory::statusBubble(viewOf(*object), skuOf(*object), createObjectKey(*object),
                                                 counterOf(*object), details, false, bubbleStyle());
    setBubble(bubble);
    if (auto context = own()) context->registerMediator(bubble);
}

void HLOManager::clickFloorOrIntermediate(ObjectPtr object) {
    if (!object) return;
    auto details = detailsOf(object);
    if (!details || isObjectPending(object)) return;
    const std::string statusClick = std::string(HLOStatusClickMediator::PREFIX) + createObjectKey(*object).str();
    // The dialog's name holds the object key, so a second click on the same item leaves its open
    // dialog alone.
    if (hasMediator(statusClick)) return;
    if (hasPendingIntermediateStateOrClickTimeout(object)) {
        // While the time runs, a click can only offer to skip it, so without a price it does
        // nothing.
        if (!hasSkipTimeCost(object)) return;
        std::shared_ptr<HLObjectDescriptor> descriptor;
        // If the descriptor is still loading, the click is dropped and not repeated later, unlike
        // the reads that go through waitFor.
        if (!readIfLoaded([&] { descriptor = descriptorOf(skuOf(*object)); })) return;
        // A click timeout goes before the running time: with a timeout of 30 and 3600 seconds to
        // the finish, the dialog gets 30.
        openSkipDialog(object, descriptor,
                       details->clickTimeout() != 0 ? details->clickTimeout() : details->finishDeltaPlain(),
                       details->creation());
        return;
    }
    // Only a boost that costs energy needs its product before the dialog; other items go straight
    // on.
    if (auto need = details->boostEnergyNeed()) {
        try {
            if (auto cache = available(contexts::HLOFIProductCache))
                cache->as<IProductCacheController>().getProductBySku(need->sku());
            clearWaiting(object);
        } catch (ItemPendingError& pending) {
            waitFor(pending, object, weakly(&HLOManager::clickFloorOrIntermediate, object));
            return;
        }
    }
    auto dialog = std::make_shared<HLOStatusClickMediator>(self(), object, details);
    setClick(dialog);
    if (auto context = own()) context->registerMediator(dialog);
    clearWaiting(object);
}

void HLOManager::mouseOverCeiling(ObjectPtr object) {
    if (!object || isObjectPending(object)) return;
    const auto& properties = object->properties();
    const Value text = properties && properties->has("textCeiling") ? properties->get("textCeiling") : Value();
    // The ceiling bubble depends on the item's own text, so an item without one shows nothing.
    if (text.isNullish() || platform::toDisplayText(text).empty()) return;
    auto bubble = std::make_shared<HLOCeilingBubbleMediator>(viewOf(*object), skuOf(*object), createObjectKey(*object),
                                                             counterOf(*object), hasSkipTimeCost(object));
    setBubble(bubble);
    if (auto context = own()) context->registerMediator(bubble);
}

void HLOManager::clickCeiling(ObjectPtr object) {
    if (!object || isObjectPending(object) || !hasSkipTimeCost(object)) return;
    std::shared_ptr<HLObjectDescriptor> descriptor;
    if (!readIfLoaded([&] { descriptor = descriptorOf(skuOf(*object)); })) return;
    // There is no extended status to take a time from here, so the dialog gets zero for both the
    // seconds and the start.
    openSkipDialog(object, descriptor, 0, 0);
}

void HLOManager::openSkipDialog(const ObjectPtr& object, const std::shared_ptr<HLObjectDescriptor>& descriptor,
                                int32_t seconds, double start) {
    if (isObjectPending(object)) return;
    auto dialog =
        std::make_shared<HLOSkipClickMediator>(self(), object, descriptor, seconds, start, false, counterOf(*object));
    setSkip(dialog);
    if (auto context = own()) context->registerMediator(dialog);
}

void HLOManager::mouseOverRewardActive(ObjectPtr object) {
    if (!object || isObjectPending(object)) return;
    auto bubble =
        std::make_shared<HLORewardActiveBubbleMediator>(viewOf(*object), skuOf(*object), createObjectKey(*object), 0);
    setBubble(bubble);
    if (auto context = own()) context->registerMediator(bubble);
}

void HLOManager::mouseOverRewardExpired(ObjectPtr object) {
    if (!object || isObjectPending(object)) return;
    // A bubble that is already open for this item is kept, so pointing at it again does not close
    // and rebuild it.
    if (hasMediator(std::string(HLORewardExpiredBubbleMediator::PREFIX) + createObjectKey(*object).str())) return;
    auto bubble = std::make_shared<HLORewardExpiredBubbleMediator>(viewOf(*object), skuOf(*object),
                                                                   createObjectKey(*object), counterOf(*object));
    setBubble(bubble);
    if (auto context = own()) context->registerMediator(bubble);
}

void HLOManager::clickRewardExpired(ObjectPtr object) {
    if (!object || isObjectPending(object)) return;
    if (hasMediator(std::string(HLORewardExpiredClickMediator::PREFIX) + createObjectKey(*object).str())) return;
    auto dialog = std::make_shared<HLORewardExpiredClickMediator>(self(), object);
    setClick(dialog);
    if (auto context = own()) context->registerMediator(dialog);
}

// --- the rules

bool HLOManager::hasPendingIntermediateStateOrClickTimeout(const ObjectPtr& object) {
    auto details = detailsOf(object);
    if (!details) return false;
    const double elapsed = now() - details->creation();
    // The click timeout is tested first, whatever actions are allowed. With a timeout of 30 and
    // details that came 12000 ms ago, 12000 is below 30000 and the item is pending; at 30000 it no
    // longer is.
    if (details->clickTimeout() > 0 && elapsed < details->clickTimeout() * 1000.0) return true;
    // An item that can be boosted is not treated as waiting, even with time left, so that a click
    // leads to the status dialog.
    if ((details->allowedActions() & HLObjectAction::BOOST) != 0) return false;
    // An intermediate state outweighs the local clock: with 60 seconds to the finish and 61000 ms
    // gone, the item stays pending as long as its details still say intermediate.
    return details->finishDeltaPlain() > 0 && (details->allowedActions() & HLObjectAction::TIME) != 0 &&
           (elapsed < details->finishDeltaPlain() * 1000.0 || stateName(details) == HLOState::INTERMEDIATE_VALUE);
}

bool HLOManager::hasSkipTimeCost(const ObjectPtr& object) {
    if (!object || !hasInventoryInfo(*object)) return false;
    try {
        // A descriptor that is still loading counts as no skip cost, and so does the Error thrown
        // without a pool; skipping is offered only once a price is known.
        return readOr(
            [&] {
                auto descriptor = descriptorOf(skuOf(*object));
                return descriptor && !rewardText(descriptor.get(), "server.skipTimeCost").empty();
            },
            false);
    } catch (const Error&) {
        swallow(log(), "an object without a skip cost cannot be skipped");
        return false;
    }
}

}  // namespace kalvo
