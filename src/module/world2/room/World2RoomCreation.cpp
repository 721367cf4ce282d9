/*
 * Turns a room template product, an owned room line item or the items of an accepted room into a
 * saved user room. An entry point takes the shared lock, and the creation then moves through
 * asynchronous steps: resolve the template, buy it where needed, copy it, match furniture, load
 * the copy, collect property declarations, commit the form. The steps hand over through trgRoom_,
 * trgProduct_, trgRoomLineItem_ and form_, so each relies on the ones before it. Success and
 * failure both release the lock before they answer the responder, which is answered at most once.
 */
#include "module/world2/room/World2RoomCreation.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "core/mapping/Mapping.h"
#include "core/persistence/PersistenceUtil.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ShopQueries.gen.h"
#include "domain/content/ReferenceInterfaces.h"
#include "domain/content/References.gen.h"
#include "domain/forms/FormEvent.h"
#include "domain/forms/FormUtil.h"
#include "domain/forms/Forms.gen.h"
#include "domain/profile/BaseProfile.api.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "domain/services/RoomManagementService.gen.h"
#include "domain/services/ShopService.gen.h"
#include "framework/shop/controller/BundlePurchaser.h"
#include "module/world2/RoomModelSupport.h"
#include "module/world2/World2.texts.h"
#include "module/world2/room/InventoryInfoImpl.h"
#include "module/world2/room/World2RoomImpl.h"
#include "platform/events/Event.h"
#include "platform/log/Swallow.h"
#include "platform/net/HttpClient.h"
#include "platform/net/URLLoader.h"
#include "platform/remoting/Fault.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/Coerce.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Pending.h"
#include "platform/value/PerRuntime.h"
#include "platform/value/Runtime.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/logging/LogUtil.h"
#include "runtime/logging/ServerLog.h"
#include "runtime/proxy/ObjectUtil.h"

namespace kalvo {
namespace {

using roommodel::availableContext;
using roommodel::itemsOf;
using roommodel::remoteService;
using roommodel::resultOf;

constexpr const char* kRoomManagement = "RoomManagementService";
constexpr const char* kAcceptOperation = "acceptUserRoom";
// commitFault() turns this fault code into a successful answer, as the user can be sent to the
// room that exists.
constexpr const char* kAlreadyHasRoom = "IllegalArgument.UserAlreadyHasRoom";
constexpr const char* kErrorCounterPath = "/kalvo-web/client/errors/incr.do";

// The creation that runs (the lock) and the error counter requests on their way.
struct CreationState {
    // An owning reference: it keeps the creation alive between remote answers, and release() drops
    // it. Non-null means locked.
    std::shared_ptr<World2RoomCreation> running;
    // Held here because a loader must outlive countError(); finished ones are erased when the next
    // counter request is prepared.
    std::vector<std::unique_ptr<platform::URLLoader>> counters;
};

CreationState& creationState() {
    return platform::perRuntime<CreationState>();
}

const std::shared_ptr<IKalvoLogger>& logger() {
    static const auto log = LogUtil::getLogger("com.kalvo.module.world2::World2RoomCreation");
    return log;
}

// Without an error manager the text is dropped silently, so a failing creation still goes on to
// answer its responder.
void showError(int32_t level, const Text& text) {
    if (auto errors = availableContext(contexts::ErrorManager)) errors->as<IErrorManager>().showErrorText(level, text);
}

// A value that holds no fault is written out as display text, so the report still shows what came
// back.
std::string faultTextOf(const Value& fault) {
    const auto f = faultOf(fault);
    if (!f) return toDisplayText(fault).str();
    return f->faultString.str();
}

// Tells a responder that the creation failed, without a fault object; the reason goes to the log
// or to report() instead.
Value emptyFaultEvent() {
    return Value(std::make_shared<platform::FaultEvent>(nullptr, nullptr, nullptr));
}

// A FaultEvent passes through unchanged and a bare Fault is wrapped, so the responder gets the
// same type in both cases.
Value asFaultEvent(const Value& fault) {
    if (fault.as<platform::FaultEvent>()) return fault;
    return Value(std::make_shared<platform::FaultEvent>(fault.as<platform::Fault>(), nullptr, nullptr));
}

// Begins with its own line break, so it can be appended to a message directly; a version that is
// empty or "unset" adds nothing at all.
std::string airVersionLine() {
    const Text& version = Mapping::getInstance().runtimeVersion;
    if (version.empty() || version.view() == "unset") return {};
    return "\nair version: " + version.str();
}

// The room template a product stands for; throws ItemPendingError while it loads.
Value templateOf(const IProduct& product) {
    const auto& ref = product.productImpl();
    // A product without an implementation reads as null, which the callers report as "not a room".
    if (!ref) return Value::null();
    if (auto* loading = dynamic_cast<IDataLoadingReference*>(ref.get())) return loading->getData();
    return ref->data();
}

// A product may have no type2; it then counts as no room.
bool isRoomProduct(const IProduct& product) {
    return product.type2() && product.type2()->val().view() == ProductType2::ROOM_VALUE;
}

}  // namespace

// Without a user context authUser_ stays null: the profile id is then 0, and the profile updates
// after a commit are skipped.
World2RoomCreation::World2RoomCreation() {
    if (auto user = availableContext(contexts::User)) authUser_ = user->as<IUserHost>().authUser();
}

World2RoomCreation::~World2RoomCreation() = default;

// Reads the shared state, so it tells whether some creation holds the lock, not whether this
// object does.
bool World2RoomCreation::locked() {
    return creationState().running != nullptr;
}

// Must come before an entry point writes its fields. A refused call then leaves the slot, position
// and responder of a creation that already runs on this object untouched. The refusal is answered
// on the responder passed in, not on responder_.
bool World2RoomCreation::lock(const std::shared_ptr<IResponder>& responder) {
    auto& state = creationState();
    if (state.running) {
        // A waiting room change must end: the request is answered, the running creation goes on.
        logger()->info("a room creation runs already; the request is refused");
        if (responder) responder->fault(emptyFaultEvent());
        return false;
    }
    // Needs an object that a shared_ptr already owns, else shared_from_this() throws.
    state.running = shared_from_this();
    holdsLock_ = true;
    responder_ = responder;
    return true;
}

// May be called repeatedly: listeners are dropped each time, but the lock is given back just once,
// and only if this object still holds it. A later creation's lock is therefore never cleared by an
// earlier one.
void World2RoomCreation::release() {
    roomListeners_.clear();
    formListeners_.clear();
    if (!holdsLock_) return;
    holdsLock_ = false;
    auto& state = creationState();
    // Every caller holds its own reference, so this object outlives the call.
    if (state.running.get() == this) state.running.reset();
}

// The first answer wins. The flag is set before the responder is called, so an answer given from
// inside that call is ignored too.
void World2RoomCreation::answerResult(const Value& result) {
    if (answered_ || !responder_) return;
    answered_ = true;
    responder_->result(Value(std::make_shared<platform::ResultEvent>(result, nullptr, nullptr)));
}

// Passes the value on as given. Failures of the accept step hand in an empty Value, others a
// FaultEvent, so a responder must cope with both.
void World2RoomCreation::answerFault(const Value& fault) {
    if (answered_ || !responder_) return;
    answered_ = true;
    responder_->fault(fault);
}

// 0 stands for "no user" in requests and reports alike.
int32_t World2RoomCreation::ownProfileId() const {
    return authUser_ ? authUser_->profileId() : 0;
}

// --- the entry points

void World2RoomCreation::createRoomFromTemplate(Text sku, std::shared_ptr<IResponder> responder, uint32_t slot) {
    if (!lock(responder)) return;
    sku_ = std::move(sku);
    slot_ = slot;
    auto shop = remoteService<ShopService>("ShopService");
    // From here on the lock is held, so every early exit has to go through fail(), which releases
    // it and answers.
    if (!shop) return fail(1, "no shop service to look up the room template " + sku_.str(), emptyFaultEvent());
    // Built before the request so that both callbacks report the same text. The configured sku
    // list is there for the report only; the request asks for the one sku.
    const std::string detail =
        "roomProductLookup of " + sku_.str() + " in [" + texts::world::roomCreationSkuList().str() + "]";
    shop->getProductsBySku(makeResponder(weakly(this, &World2RoomCreation::templateProductArrived, detail),
                                         weakly(this, &World2RoomCreation::faulted, 1, detail + " failed ")),
                           makeArray({Value(sku_)}));
}

// Only the first entry counts. An empty answer and a first entry that is not a product both end as
// "is empty".
void World2RoomCreation::templateProductArrived(const std::string& detail, const Value& answer) {
    const ValueList products = itemsOf(resultOf(answer));
    auto product = products.empty() ? nullptr : std::dynamic_pointer_cast<IProduct>(products.front().asObject());
    if (!product) return fail(1, detail + " is empty", emptyFaultEvent());
    withTemplateProduct(product);
}

// Shared fault end of the product lookup and the template loads: row and detail are bound when the
// request is made, and the fault code is appended, which is why the details end in a space.
void World2RoomCreation::faulted(int row, const std::string& detail, const Value& fault) {
    fail(row, detail + faultCodeOf(fault).str(), emptyFaultEvent());
}

void World2RoomCreation::createInitialUserRoom(std::shared_ptr<IResponder> responder, uint32_t slot) {
    const auto& mapping = Mapping::getInstance();
    const Text& domain = mapping.mainDomain;
    // The null and empty checks come first because an unset main domain could otherwise equal an
    // unset production or fixes domain and pass for an operator domain.
    const bool operatorDomain =
        !domain.isNull() && !domain.empty() && (domain == mapping.productionDomain || domain == mapping.fixesDomain);
    if (operatorDomain) return createSplitTestRoomFromTemplate(std::move(responder), slot);
    createRoomFromTemplate(texts::world::debugRoomCreationSku(), std::move(responder), slot);
}

// Spreads users over the configured templates by profile id. With the list "a,b,c" and profile 7,
// 7 % 3 = 1 selects "b"; the same user gets the same entry as long as the list stays the same.
void World2RoomCreation::createSplitTestRoomFromTemplate(std::shared_ptr<IResponder> responder, uint32_t slot) {
    const Text list = texts::world::roomCreationSkuList();
    std::vector<std::string> skus;
    if (!list.isNull() && !list.empty()) {
        const std::string text = list.str();
        std::size_t start = 0;
        // Splits at commas without trimming. "a,b" pushes "a" with start moving to 2, then finds
        // no comma, pushes the rest "b" and stops. Text without a comma gives one entry, and an
        // empty piece between commas is an entry as well.
        for (std::size_t comma = text.find(',');; comma = text.find(',', start)) {
            skus.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    // Splitting yields at least one entry, so this is the case of a null or empty list. It also
    // keeps the modulo below from dividing by zero.
    if (skus.empty()) {
        // No lock is taken here, so none is released: a running creation stays locked.
        report(4, "roomCreationSkuList of the bundle world is missing");
        if (responder) responder->fault(emptyFaultEvent());
        return;
    }
    // Negative ids are raised to 0 before the cast; -1 would otherwise become 4294967295 and pick
    // an arbitrary entry.
    const auto id = static_cast<uint32_t>(std::max(0, ownProfileId()));
    createRoomFromTemplate(Text(skus[id % skus.size()]), std::move(responder), slot);
}

// The room is already owned, so the purchase is skipped and the template is resolved straight from
// the line item's product.
void World2RoomCreation::createRoomFromLineItem(std::shared_ptr<ILineItem> lineItem,
                                                std::shared_ptr<Array> interiorLineItems,
                                                std::shared_ptr<IResponder> responder, uint32_t slot, int32_t x,
                                                int32_t y) {
    if (!lock(responder)) return;
    x_ = x;
    y_ = y;
    slot_ = slot;
    // lineItems() dereferences the interior list, so a missing one is replaced by an empty array.
    withRoomTemplate(std::move(lineItem), interiorLineItems ? std::move(interiorLineItems) : makeArray());
}

// Asks the service for the items first; the room is saved only later, when commit() sends the form
// to the accept operation.
void World2RoomCreation::acceptRoom(std::shared_ptr<IResponder> responder, uint32_t slot, int32_t x, int32_t y) {
    if (!lock(responder)) return;
    slot_ = slot;
    x_ = x;
    y_ = y;
    auto rooms = remoteService<RoomManagementService>(kRoomManagement);
    if (!rooms) return fail(9, "startAcceptRoom no room management service", Value());
    rooms->startAcceptRoom(makeResponder(weakly(this, &World2RoomCreation::acceptAnswered),
                                         weakly(this, &World2RoomCreation::acceptFaulted)));
}

void World2RoomCreation::acceptFaulted(const Value& fault) {
    fail(9, "startAcceptRoom " + faultCodeOf(fault).str(), Value());
}

void World2RoomCreation::acceptAnswered(const Value& answer) {
    // Read much later by commit(), which picks the destination of the form by it.
    createLevelRoom_ = true;
    const ValueList items = itemsOf(resultOf(answer));
    std::shared_ptr<ILineItem> roomItem;
    // The first room product becomes the room; further ones merely stay in the item list.
    for (const auto& v : items) {
        auto item = std::dynamic_pointer_cast<ILineItem>(v.asObject());
        if (item && item->product() && isRoomProduct(*item->product())) {
            roomItem = item;
            break;
        }
    }
    if (!roomItem) return fail(10, "acceptRoomFromLineItems did not get a room product ", Value());
    // The list still contains the room item itself. Its id would be used only if the template
    // places an object with the same sku.
    withRoomTemplate(roomItem, makeArray(items));
}

// --- the template

void World2RoomCreation::withTemplateProduct(std::shared_ptr<IProduct> product) {
    Value data;
    try {
        data = templateOf(*product);
    } catch (ItemPendingError& pending) {
        const std::string sku = product->sku().str();
        // Pending is no failure: the lock stays held and templateLoaded() takes over once the data
        // is there.
        pending.addResponder(makeResponder(
            weakly(this, &World2RoomCreation::templateLoaded, product),
            weakly(this, &World2RoomCreation::faulted, 2, "roomTemplate of " + sku + " failed to load ")));
        return;
    } catch (const std::exception& e) {
        return fail(2, "roomTemplate of " + product->sku().str() + " failed to load: " + e.what(), emptyFaultEvent());
    }
    auto roomTemplate = data.as<World2RoomImpl>();
    if (!roomTemplate)
        return fail(3, "roomProductLookup product " + product->sku().str() + " is not a room", emptyFaultEvent());
    buyRoom(product, roomTemplate);
}

// Reads the template from the product again instead of taking it from the load's answer, then
// joins the same path as a template that was there at once.
void World2RoomCreation::templateLoaded(const std::shared_ptr<IProduct>& product) {
    const std::string sku = product->sku().str();
    Value loaded;
    try {
        loaded = templateOf(*product);
    } catch (const std::exception& e) {
        return fail(2, "roomTemplate of " + sku + " did not load: " + e.what(), emptyFaultEvent());
    }
    auto roomTemplate = loaded.as<World2RoomImpl>();
    if (!roomTemplate) return fail(3, "roomTemplate loaded for " + sku + " is not a room", emptyFaultEvent());
    buyRoom(product, roomTemplate);
}

void World2RoomCreation::buyRoom(std::shared_ptr<IProduct> product, std::shared_ptr<World2RoomImpl> roomTemplate) {
    auto inventory = availableContext(contexts::Inventory);
    // Without an inventory the purchaser gets a null package.
    auto packed = inventory ? inventory->as<IInventory>().packageLineItem(product) : nullptr;
    BundlePurchaser(Text(ROOM_TAG), packed,
                    makeResponder(weakly(this, &World2RoomCreation::roomBought, std::move(roomTemplate)),
                                  weakly(this, &World2RoomCreation::purchaseFaulted)),
                    PurchaseType::USER_ROOM_INIT)
        .purchase();
}

// The first bought item is taken as the room. The interior list is empty here, so lineItems() has
// to ask the shop for the furniture.
void World2RoomCreation::roomBought(const std::shared_ptr<World2RoomImpl>& roomTemplate, const Value& answer) {
    const ValueList bought = itemsOf(resultOf(answer));
    auto item = bought.empty() ? nullptr : std::dynamic_pointer_cast<ILineItem>(bought.front().asObject());
    if (!item) return fail(5, "World2RoomCreationHost::purchaseFault no line item", emptyFaultEvent());
    lineItems(item, roomTemplate, makeArray());
}

void World2RoomCreation::purchaseFaulted(const Value& fault) {
    const Text code = faultCodeOf(fault);
    // A fault without a code is reported by its display text, so the report does not end in
    // nothing.
    fail(5, "World2RoomCreationHost::purchaseFault " + (code.isNull() ? toDisplayText(fault).str() : code.str()),
         emptyFaultEvent());
}

// May run more than once: when the template is not ready, readOrRetry gets this same method as its
// retry, with the item and interior bound. Nothing before the read may therefore change state.
void World2RoomCreation::withRoomTemplate(std::shared_ptr<ILineItem> roomItem, std::shared_ptr<Array> interior) {
    auto product = roomItem ? roomItem->product() : nullptr;
    if (!product) return fail(2, "resolveProductImplFault no room product", emptyFaultEvent());
    Value data;
    try {
        if (!readOrRetry([&] { data = templateOf(*product); },
                         weakly(this, &World2RoomCreation::withRoomTemplate, roomItem, interior),
                         weakly(this, &World2RoomCreation::faulted, 2, std::string("resolveProductImplFault "))))
            return;
    } catch (const std::exception& e) {
        return fail(2, std::string("resolveProductImplFault ") + e.what(), emptyFaultEvent());
    }
    auto roomTemplate = data.as<World2RoomImpl>();
    if (!roomTemplate)
        return fail(3, "roomProductLookup product " + product->sku().str() + " is not a room", emptyFaultEvent());
    lineItems(roomItem, roomTemplate, interior);
}

// --- furniture

void World2RoomCreation::lineItems(std::shared_ptr<ILineItem> roomItem, std::shared_ptr<World2RoomImpl> roomTemplate,
                                   std::shared_ptr<Array> interior) {
    // Kept for the later steps: completeRoom() writes the item's id into the room, and commit()
    // takes sku and title from the product.
    trgRoomLineItem_ = roomItem;
    trgProduct_ = roomItem ? roomItem->product() : nullptr;
    // The cached template stays as it is: the furniture is matched on the copy that becomes the room.
    trgRoom_ = ObjectUtil::getInstance()
                   .copyObject(Value(std::static_pointer_cast<Object>(roomTemplate)))
                   .as<World2RoomImpl>();
    if (!trgRoom_) return fail(3, "the copy of the room template is not a room", emptyFaultEvent());
    // The copy, not the cached template, knows its product: the template is the product's own object.
    if (!trgRoom_->inventoryInfo()) trgRoom_->setInventoryInfo(std::make_shared<InventoryInfoImpl>());
    if (trgProduct_) {
        trgRoom_->inventoryInfo()->setProduct(trgProduct_);
        trgRoom_->inventoryInfo()->setSku(trgProduct_->sku());
    }

    // Owned line item ids by sku, one per piece, in list order. Two chairs with ids 11 and 12 give
    // "chair" -> {11, 12}; matchFurniture() hands them out from the front.
    std::map<std::string, std::deque<int32_t>> ids;
    for (const auto& v : interior->items()) {
        auto item = std::dynamic_pointer_cast<ILineItem>(v.asObject());
        // Id 0 is treated as no owned item, and without a sku an item could not be matched.
        if (!item || item->id() == 0 || !item->product() || item->product()->sku().empty()) continue;
        ids[item->product()->sku().str()].push_back(item->id());
    }
    // Skus the template places but the interior list does not supply, each listed once however
    // often it is placed. One known id is enough to keep a sku off this list.
    std::vector<std::string> missing;
    const auto& config = trgRoom_->config();
    for (const auto& v : config && config->objects() ? config->objects()->items() : ValueList{}) {
        auto cfg = v.as<World2ObjectContainerCfg>();
        const auto& info = cfg ? cfg->inventoryInfo() : nullptr;
        if (!info || info->sku().empty()) continue;
        const std::string sku = info->sku().str();
        if (ids.count(sku) || std::find(missing.begin(), missing.end(), sku) != missing.end()) continue;
        missing.push_back(sku);
    }
    auto shop = remoteService<ShopService>("ShopService");
    // With nothing to ask, or nobody to ask, the room is made from the ids at hand.
    if (missing.empty() || !shop) return matchFurniture(std::move(ids));
    auto skus = makeArray();
    for (const auto& sku : missing) skus->push(Value(Text(sku)));
    // On a fault the room is made with the items known so far.
    shop->getLineItemsBySku(makeResponder(weakly(this, &World2RoomCreation::furnitureItemsArrived, ids),
                                          weakly(this, &World2RoomCreation::matchFurniture, ids)),
                            makeArray({Value(Text(ROOM_TAG))}), Text(), skus);
}

// Works on its own copy of the ids bound to the request; the shop's ids are queued behind those
// already there.
void World2RoomCreation::furnitureItemsArrived(std::map<std::string, std::deque<int32_t>> ids, const Value& answer) {
    for (const auto& v : itemsOf(resultOf(answer))) {
        auto item = std::dynamic_pointer_cast<ILineItem>(v.asObject());
        if (!item || !item->product()) continue;
        ids[item->product()->sku().str()].push_back(item->id());
    }
    matchFurniture(std::move(ids));
}

// Gives each placed object one owned line item and removes objects for which none is left. With
// two chairs placed and only id 11 owned, the first chair gets 11, the queue is empty and its
// entry erased, and the second chair is left out.
void World2RoomCreation::matchFurniture(std::map<std::string, std::deque<int32_t>> ids) {
    const auto& config = trgRoom_->config();
    if (config && config->objects()) {
        ValueList kept;
        for (const auto& v : config->objects()->items()) {
            auto cfg = v.as<World2ObjectContainerCfg>();
            const auto& info = cfg ? cfg->inventoryInfo() : nullptr;
            // An object without a sku stands for no product that could be owned, so it stays as it
            // is.
            if (!info || info->sku().empty()) {
                kept.push_back(v);
                continue;
            }
            auto entry = ids.find(info->sku().str());
            // Furniture the user does not own stays out of the new room.
            if (entry == ids.end() || entry->second.empty()) continue;
            // Writes into the configuration itself, which is why trgRoom_ has to be a copy and not
            // the cached template.
            info->setLineItemId(entry->second.front());
            entry->second.pop_front();
            if (entry->second.empty()) ids.erase(entry);
            kept.push_back(v);
        }
        // Set only after the loop, which still iterates over the old collection.
        config->setObjects(std::make_shared<ArrayCollection>(std::move(kept)));
    }
    // Loading starts after the filtered object list is in place, not before.
    preInitialize();
}

// --- loading the copy

void World2RoomCreation::preInitialize() {
    // Both listeners are added before the load is started, so an event sent during that call is
    // not missed.
    roomListeners_.push_back(
        trgRoom_->addEventListener(Text("roomIncomplete"), weakly(this, &World2RoomCreation::roomIncomplete)));
    roomListeners_.push_back(
        trgRoom_->addEventListener(Text("complete"), weakly(this, &World2RoomCreation::roomCompleted)));
    // If the load ends within this call, release() may drop the lock's reference; this one keeps
    // the object alive until the method returns.
    auto keep = shared_from_this();
    // A template without a configuration has nothing to load.
    if (!trgRoom_->config()) {
        roomListeners_.clear();
        return completeRoom();
    }
    trgRoom_->ensurePreInitialization();
}

// Dropping both listeners first makes sure that one load leads to one outcome. The event's data is
// reported as the uri; another event type leaves it blank.
void World2RoomCreation::roomIncomplete(Event& e) {
    roomListeners_.clear();
    const auto* data = dynamic_cast<KalvoVMDataEvent*>(&e);
    fail(6, "roomInitIncomplete failed uri : " + (data ? toDisplayText(data->data).str() : std::string()),
         emptyFaultEvent());
}

void World2RoomCreation::roomCompleted() {
    roomListeners_.clear();
    completeRoom();
}

// Reached with a loaded copy or one that had no configuration. Gathers the objects that can store
// properties and asks the shop for their products, whose attributes have to be applied before the
// declarations are taken.
void World2RoomCreation::completeRoom() {
    if (!trgRoom_->config()) trgRoom_->setConfig(std::static_pointer_cast<World2RoomCfg>(trgRoom_->getConfig(nullptr)));
    // Replaces the info set in lineItems(): the saved room carries the sku and the id of the owned
    // line item, not the product.
    auto info = std::make_shared<InventoryInfoImpl>();
    if (trgProduct_) info->setSku(trgProduct_->sku());
    if (trgRoomLineItem_) info->setLineItemId(trgRoomLineItem_->id());
    trgRoom_->setInventoryInfo(info);

    ValueList persistables;
    // A list of pairs instead of a map, since several objects can share a sku and each of them
    // needs the product's attributes.
    std::vector<std::pair<Value, std::string>> bySku;
    for (const auto& c : trgRoom_->objects() ? trgRoom_->objects()->items() : ValueList{}) {
        auto container = c.as<World2ObjectContainer>();
        if (!container || !container->objects()) continue;
        for (const auto& object : container->objects()->items()) {
            auto* persistable = object.asPtr<IPersistable>();
            if (!persistable) continue;
            persistables.push_back(object);
            auto related = persistable->getRelatedInventoryInfo();
            if (related && !related->sku().empty()) bySku.emplace_back(object, related->sku().str());
        }
    }
    auto shop = remoteService<ShopService>("ShopService");
    // Without related skus or a shop there are no attributes to wait for, so the declarations are
    // taken at once; with no persistable objects they come from an empty utility.
    if (persistables.empty() || bySku.empty() || !shop) {
        PersistenceUtil util;
        if (!persistables.empty()) trgRoom_->walkObjects([&] { util.addPersistables(persistables); });
        return commit(util.propertyDeclarations());
    }
    auto skus = makeArray();
    for (const auto& [object, sku] : bySku) skus->push(Value(Text(sku)));
    shop->getProductsBySku(
        makeResponder(weakly(this, &World2RoomCreation::persistableProductsArrived, persistables, bySku),
                      weakly(this, &World2RoomCreation::commitWithoutDeclarations)),
        skus);
}

// Applies the attributes first and collects the declarations afterwards. An object whose sku is
// not in the answer is left unchanged, yet its declarations are collected like the others.
void World2RoomCreation::persistableProductsArrived(const ValueList& persistables,
                                                    const std::vector<std::pair<Value, std::string>>& bySku,
                                                    const Value& answer) {
    std::map<std::string, std::shared_ptr<IProduct>> products;
    for (const auto& v : itemsOf(resultOf(answer)))
        if (auto product = std::dynamic_pointer_cast<IProduct>(v.asObject())) products[product->sku().str()] = product;
    for (const auto& [object, sku] : bySku) {
        auto product = products.find(sku);
        if (product == products.end()) continue;
        if (auto* persistable = object.asPtr<IPersistable>())
            persistable->applyProductAttributes(product->second->attributes());
    }
    PersistenceUtil util;
    trgRoom_->walkObjects([&] { util.addPersistables(persistables); });
    commit(util.propertyDeclarations());
}

// A failed product lookup does not end the creation: the room is saved with the declarations of an
// empty utility.
void World2RoomCreation::commitWithoutDeclarations() {
    commit(PersistenceUtil().propertyDeclarations());
}

// --- the form

void World2RoomCreation::commit(std::shared_ptr<PropertyDeclarations> declarations) {
    // The room is complete at this point. The form is initialised with blanks and zeros first, and
    // the setters after it fill in the values for the new room.
    form_ = std::make_shared<UserRoomCreationForm>();
    form_->initForm(std::make_shared<ServerRoomDescription>(), Text(), trgRoom_, trgRoom_->getServerMicrophones(),
                    nullptr, 0, 0, 0, Text(), nullptr, 0);
    form_->setX(x_);
    form_->setY(y_);
    form_->setSku(trgProduct_ ? trgProduct_->sku() : Text());
    form_->setActive(true);
    form_->setVisible(true);
    form_->setMaxUsers(MAX_USERS);
    form_->setAudioRange(AUDIO_RANGE);
    form_->setChatHistorySize(1);
    form_->setMinAge(0);
    form_->setMaxAge(0);
    form_->setIsWorld2(true);
    form_->setRequiredLevel(0);
    form_->setRequiredPrivileges(std::make_shared<ArrayCollection>());
    // The product's title names the room. If it is missing, not text or empty, the user's name is
    // used; without a user the name stays null.
    Text name;
    if (trgProduct_ && trgProduct_->attributes()) {
        const Value title = trgProduct_->attributes()->get("title");
        if (title.isText() && !title.asText().empty()) name = title.asText();
    }
    if (name.isNull() && authUser_) name = authUser_->name();
    form_->setName(name);
    form_->setWorldId(0);
    form_->setSlot(slot_);
    form_->setScore(0);
    form_->setPropertyDeclarations(std::move(declarations));
    trgRoom_->setApi(1);
    // Taken anew because product attributes may have been applied to the room's objects since the
    // last time.
    trgRoom_->setConfig(std::static_pointer_cast<World2RoomCfg>(trgRoom_->getConfig(nullptr)));

    // Registered before the form is sent, so a quick answer still finds its listener.
    formListeners_.push_back(
        form_->addEventListener(Text(FormEvent::COMMITED), weakly(this, &World2RoomCreation::formCommitted)));
    formListeners_.push_back(
        form_->addEventListener(Text(FormEvent::COMMITFAULT), weakly(this, &World2RoomCreation::formFaulted)));
    bool sent = false;
    if (createLevelRoom_) {
        // The form carries no template address: only the fields set above are checked.
        form_->setValidateOnlyChangedProperties(true);
        sent = FormUtil::commitFormAtDestination(*form_, Text(kRoomManagement), Text(kAcceptOperation));
    } else {
        sent = form_->commitForm();
    }
    if (sent) return;
    logger()->warn("the room creation form was not sent");
    // No request is under way, so the creation ends here instead of waiting for a form event. This
    // path only logs: no message is shown and no error counted. The reference keeps the object
    // alive once release() has dropped the lock's.
    auto keep = shared_from_this();
    release();
    answerFault(emptyFaultEvent());
}

// The cast relies on the form sending a FormEvent for this event type.
void World2RoomCreation::formCommitted(Event& e) {
    commitResult(static_cast<FormEvent&>(e).result);
}

void World2RoomCreation::formFaulted(Event& e) {
    commitFault(static_cast<FormEvent&>(e).result);
}

void World2RoomCreation::commitResult(const Value& result) {
    auto keep = shared_from_this();
    formListeners_.clear();
    const Value answer = resultOf(result);
    // Two shapes of answer: an accepted room comes wrapped, with the description inside; otherwise
    // the answer is the description itself.
    Value description = answer;
    if (auto accepted = answer.as<AcceptRoomResult>()) description = accepted->get("roomDescription");
    const auto object = description.asObject();
    const Text isrn = object ? coerceText(object->get("isrn")) : Text();
    // Only the room in slot 0 becomes the room id of the own profiles; rooms in other slots leave
    // it alone.
    if (slot_ == 0 && !isrn.isNull()) updateOwnProfiles(isrn);
    // Counted locally for every slot, so the profile matches the new room without being loaded
    // again.
    if (auto profile = authUser_ ? authUser_->profile() : nullptr)
        profile->setRoomSlotCount(profile->roomSlotCount() + 1);
    // Released before the answer, so that a responder may start the next creation from inside its
    // callback without being refused.
    release();
    answerResult(answer);
}

// The room id is kept in two places, the signed-in user's profile and the cached compact profile,
// and both have to follow the new room.
void World2RoomCreation::updateOwnProfiles(const Text& isrn) {
    if (auto profile = authUser_ ? authUser_->profile() : nullptr) profile->setIsrn(isrn);
    auto cache = availableContext(contexts::ProfileManager);
    if (!cache) return;
    try {
        if (auto base = cache->as<IProfileHost>().getBaseProfileInfo(ownProfileId())) base->setIsrn(isrn);
    } catch (ItemPendingError& pending) {
        // The callback captures only the room id, not this object, which may be gone by the time
        // the profile arrives.
        pending.addResponder(makeResponder(
            [isrn](const Value& answer) {
                if (auto base = std::dynamic_pointer_cast<IBaseProfileInfo>(resultOf(answer).asObject()))
                    base->setIsrn(isrn);
            },
            [](const Value&) {}));
    } catch (const std::exception& e) {
        // The room exists already, so a failure here is logged and the creation still counts as a
        // success.
        logger()->warn("the own compact profile keeps its room id: {0}", {Value(Text(e.what()))});
    }
}

// Text for reports only. It asks whether a compact profile is there before reading it, and any
// exception leads to the "unavailable" line, so that gathering details does not replace the error
// being reported.
std::string World2RoomCreation::profileLines() const {
    auto profile = authUser_ ? authUser_->profile() : nullptr;
    std::string lines = "\nauthUser.profile.isrn " + (profile ? profile->isrn().str() : std::string());
    std::shared_ptr<IBaseProfileInfo> base;
    if (auto cache = availableContext(contexts::ProfileManager)) {
        auto host = cache->as<IProfileHost>();
        try {
            if (host.hasBaseProfileInfo(ownProfileId())) base = host.getBaseProfileInfo(ownProfileId());
        } catch (const std::exception&) {
            swallow(*logger(), "the report goes without the compact profile");
            base = nullptr;
        }
    }
    return lines + (base ? "\nbaseProfileInfo.isrn " + base->isrn().str() : std::string("\nbaseProfileUnavailable"));
}

// Sorts the fault into three cases: an invalid tag goes back without a message, an existing room
// counts as a success, and anything else is reported and answered as a fault. The lock is released
// before all of them.
void World2RoomCreation::commitFault(const Value& fault) {
    auto keep = shared_from_this();
    formListeners_.clear();
    release();
    const Text code = faultCodeOf(fault);
    if (code.view() == "IllegalState.LineItemInvalidTag" || code.view() == "IllegalState.LineItemInvalidRoomTag")
        return answerFault(asFaultEvent(fault));
    try {
        showError(ErrorLevel::DEBUG, Text("DEBUG  World2RoomCreationHost::creationFault"));
        if (code.view() == kAlreadyHasRoom) {
            const std::string shortMessage = "IllegalArgument.UserAlreadyHasRoom will forward user";
            ServerLog::instance().send({Text(shortMessage), Text(shortMessage + profileLines() + airVersionLine()),
                                        Text(kAlreadyHasRoom), Text("Warning")});
            // Answers with a room id in text form built from the profile id, for example "0-42-0"
            // for profile 42. The profiles and the slot count are not touched, since no room was
            // added.
            return answerResult(Value(Text("0-" + std::to_string(ownProfileId()) + "-0")));
        }
        report(7, "Error Roomcreation " + code.str() + profileLines() + "\n" + faultTextOf(fault));
        answerFault(asFaultEvent(fault));
    } catch (const std::exception&) {
        swallow(*logger(), "the creation fault was not handled in full", LogEventLevel::WARN);
        report(8, "Error Roomcreation catched exception in handleFormCommitError");
        // Has no effect if an answer already went out before the exception, because answered_ is
        // set by then.
        answerFault(asFaultEvent(fault));
    }
}

// --- failures

void World2RoomCreation::fail(int row, const std::string& detail, const Value& answer) {
    // The common end of a failed step. The local reference is needed because release() may drop
    // the last other one while report() and answerFault() still use this object.
    auto keep = shared_from_this();
    release();
    report(row, detail);
    answerFault(answer);
}

// Shows the message, counts the error and writes to the server log, but touches neither lock nor
// responder. That is why it can also be called where no lock was taken.
void World2RoomCreation::report(int, const std::string& detail) {
    showError(ErrorLevel::WARNING, texts::world::roomCreationFailed());
    countError();
    const std::string shortMessage = "RoomCreationfailed";
    const std::string message = shortMessage +
                                "\nclass: [object World2RoomCreation]\nprofileId: " + std::to_string(ownProfileId()) +
                                airVersionLine() + "\ndetails: " + detail;
    ServerLog::instance().send(
        {Text(shortMessage), Text(message), Text("IllegalState.RoomCreationFailed"), Text("Warning")});
}

// Counts only when the main domain is set and equals the production domain, and a counter host is
// configured.
void World2RoomCreation::countError() {
    const auto& mapping = Mapping::getInstance();
    const bool production =
        !mapping.mainDomain.isNull() && !mapping.mainDomain.empty() && mapping.mainDomain == mapping.productionDomain;
    if (!production || mapping.errorCounterHost.isNull() || mapping.errorCounterHost.empty()) return;
    // The path begins with a slash, so slashes at the end of the host are cut: "host//" becomes
    // "host" before the two are joined.
    std::string host = mapping.errorCounterHost.str();
    while (!host.empty() && host.back() == '/') host.pop_back();
    auto& counters = creationState().counters;
    // Loaders that are no longer loading are removed here, which keeps the list from growing with
    // every error.
    std::erase_if(counters, [](const std::unique_ptr<platform::URLLoader>& l) { return !l->isLoading(); });
    auto loader = std::make_unique<platform::URLLoader>(platform::HttpClient::of(Runtime::current()));
    // Nobody listens: the counter is the operator's statistics, its answer and its failures no news.
    try {
        loader->load(platform::URLRequest(host + kErrorCounterPath + "?err=" + std::to_string(ERROR_COUNTER_CODE) +
                                          "&pid=" + std::to_string(ownProfileId())));
        // Stored only once load() has returned; if it throws, the local pointer destroys the
        // loader and the list stays as it was.
        counters.push_back(std::move(loader));
    } catch (const std::exception& e) {
        logger()->debug("the error counter request could not start: {0}", {Value(Text(e.what()))});
    }
}

}  // namespace kalvo
