/*
 * Sends purchases to the shop service one at a time, and also keeps the shop states, opens shops
 * for marked items and checks what the avatar wears. The four buying methods share the lock
 * purchasePending_: calls made while it is set wait in queuedPurchases_, and clearing it runs the
 * next. A record travels with each purchase, so the answer handlers know its items, its responder
 * and the configurations still to save. A fault outside the known ones, or an answer that does not
 * match, sets stopped_ and keeps the lock set, which ends buying.
 */
#include "module/inventory/Inventory.h"

#include <algorithm>
#include <string>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/avatarStyles/AvatarDescriptionLoader.h"
#include "core/mapping/Mapping.h"
#include "core/or/ObjectRefImpl.h"
#include "domain/Shared.gen.h"
#include "domain/catalogue/AvatarConfigImpl.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/InventoryTag.h"
#include "domain/catalogue/ProductRules.h"
#include "domain/catalogue/ShopQueries.gen.h"
#include "domain/profile/Friends.gen.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "domain/services/RoomManagementService.gen.h"
#include "domain/services/ShopService.gen.h"
#include "module/inventory/InventoryShopState.h"
#include "module/inventory/LineItemImpl.h"
#include "module/inventory/PurchaseOperationData.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/remoting/Fault.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/logging/ServerLog.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {
namespace {

constexpr std::string_view kPublicChatSubtopic = "publicChat.";

// Prefers the fault's text and falls back to its code when the text is null. A value that is no
// fault at all is shown as it displays.
Text faultMessageOf(const Value& fault) {
    const auto info = faultOf(fault);
    if (!info) return platform::toDisplayText(fault);
    return info->faultString.isNull() ? info->faultCode : info->faultString;
}

// A missing type becomes an empty name, which inventoryTagOf() then sorts under ROOM.
std::string typeName(const std::shared_ptr<ProductType2>& type) {
    return type ? type->val().str() : std::string();
}

// The items of a list of either kind; none for anything else.
ValueList listItems(const Value& list) {
    if (auto collection = list.as<ArrayCollection>()) return ValueList(collection->items());
    if (auto array = list.as<Array>()) return ValueList(array->items());
    return {};
}

std::shared_ptr<ILineItem> lineItemOf(const Value& value) {
    return std::dynamic_pointer_cast<ILineItem>(value.asObject());
}

// An answer without content: what purchases that return no items hand their caller.
Value emptyResult() {
    return Value(std::make_shared<platform::ResultEvent>(Value(makeObject()), nullptr, nullptr));
}

// Wraps the items as a remote answer would, so a caller reads them in the same way as the result
// of a service call.
Value resultWith(const std::vector<std::shared_ptr<ILineItem>>& items) {
    auto list = makeArray();
    for (const auto& item : items) list->push(Value(std::dynamic_pointer_cast<Object>(item)));
    return Value(
        std::make_shared<platform::ResultEvent>(Value(std::static_pointer_cast<Object>(list)), nullptr, nullptr));
}

// Gives at least one part, even for an empty text, so back() on the result has an element.
// "0-12-3" split at '-' gives "0", "12" and "3"; two separators in a row give an empty part
// between them.
std::vector<std::string> split(std::string_view text, char at) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(at, start);
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

// Faults that concern one purchase and leave the inventory working. Two codes have to match in
// full, the one for unique products may stand anywhere in the code.
bool isHandledPurchaseFault(std::string_view code) {
    return code == Inventory::INSUFFICIENT_CREDIT || code == Inventory::ILLEGAL_ARGUMENT ||
           code.find(Inventory::UNIQUE_PRODUCT_BOUGHT) != std::string_view::npos;
}

}  // namespace

Inventory::Inventory() {
    // Every owned item that arrives from now on decodes into the client class.
    auto& classes = Runtime::current().classes();
    classes.registerClass(LineItemImpl::classInfoStatic());
    classes.registerAlias(LINE_ITEM_ALIAS, LineItemImpl::classInfoStatic());
}

void Inventory::initialize() {
    // The result does not matter here: each later call that needs the shop tries again, so
    // services that come up late are still found.
    connected();
}

void Inventory::dispose() {
    // From here on markLineItem() ignores its calls.
    disposed_ = true;
    shop_.reset();
    timers_.clear();
}

// --- the pipeline's lock and queue

bool Inventory::queued(Entry entry) {
    // True means that the call now waits and its caller has to return. The entry repeats the whole
    // call with its arguments, so when its turn comes it passes through all its checks again.
    if (!purchasePending_) return false;
    queuedPurchases_.push_back(std::move(entry));
    return true;
}

void Inventory::setPurchasePending(bool pending) {
    // Setting the state it already has must not start the queue, so such calls end here.
    if (purchasePending_ == pending) return;
    purchasePending_ = pending;
    // draining_ keeps the loop from nesting. A call run by it may be answered before it returns
    // and clear the lock again; the outer loop then sees the clear lock and goes on by itself.
    if (pending || draining_) return;
    // The next waiting call runs as if newly made; calls with nothing to send leave the lock
    // clear, so the one after them runs too.
    draining_ = true;
    // Stops as soon as one call has taken the lock. With three waiting, where the first has
    // nothing to send and the second sends, the third stays queued until the answer to the second.
    while (!purchasePending_ && !queuedPurchases_.empty()) {
        // Taken out of the queue before it runs, because the call can add entries to the queue or
        // clear it further.
        Entry next = std::move(queuedPurchases_.front());
        queuedPurchases_.pop_front();
        next();
    }
    draining_ = false;
}

// Looks up just what is still missing and keeps what it finds. True needs both the remote-call
// manager and the shop service.
bool Inventory::connected() {
    if (!rpc_) rpc_ = available(contexts::RPCManager);
    if (!shop_) shop_ = remote<ShopService>();
    return rpc_ && shop_;
}

void Inventory::sendPurchase(const std::shared_ptr<PurchaseOperationData>& record, const std::function<void()>& send) {
    if (!connected()) {
        // Nothing went out, so nothing was charged: the caller hears so and the next purchase runs.
        log().warn("purchase not sent: no remote-call manager");
        if (record->responder)
            record->responder->fault(Value(std::make_shared<platform::FaultEvent>(
                std::make_shared<platform::Fault>(Text("Client.Error.CallDropped"), Text("no remote-call manager")),
                nullptr, nullptr)));
        return;
    }
    // The lock is set before sending. Were it set afterwards, an answer that came during send()
    // would clear it first, and it would then stay set with nothing under way.
    setPurchasePending(true);
    send();
}

// Answers through a timer, so the responder does not run inside the caller's own call. The lock is
// not touched: nothing was sent, and a waiting purchase can go next.
void Inventory::answerEmptyLater(const std::shared_ptr<IResponder>& responder) {
    // Timers that have fired are dropped first, so the list does not grow with each empty
    // purchase.
    std::erase_if(timers_, [](const PendingTimer& timer) { return !timer.pending(); });
    timers_.push_back(loop().setTimeout(EMPTY_ANSWER_DELAY, [responder] {
        if (responder) responder->result(emptyResult());
    }));
}

// --- purchases

void Inventory::purchase(Text tag, std::shared_ptr<ArrayCollection> items, std::shared_ptr<IResponder> responder,
                         std::shared_ptr<PurchaseType> type) {
    // Comes before anything is changed. The caller's collection is altered further down, and for a
    // waiting call that must not happen until it really runs.
    if (queued([this, tag, items, responder, type] { purchase(tag, items, responder, type); })) return;
    auto record = std::make_shared<PurchaseOperationData>();
    auto requests = makeArray();
    if (items) {
        // Owned items leave the caller's collection; what stays is what is bought, in order.
        for (std::size_t i = 0; i < items->length();) {
            auto item = lineItemOf(items->getItemAt(i));
            // After a removal the index stays, since the next item has moved into its place. From
            // owned, new, owned the first is removed, the new one keeps place 0 and i becomes 1,
            // and then the last is removed. Owned items with a changed configuration are
            // remembered, to be saved once the purchase has succeeded.
            if (item && item->inPossession()) {
                if (item->configChanged()) record->pendingConfigs.push_back(item);
                items->removeItemAt(i);
                continue;
            }
            // An entry that is no line item gets no request and is skipped again when the record
            // is filled, so requests and recorded items keep the same length and order.
            // purchaseResult() relies on that.
            if (item) requests->push(Value(std::static_pointer_cast<Object>(ProductRules::purchaseRequestFor(*item))));
            ++i;
        }
    }
    // Also covers a null collection, so items can be read without a test below.
    if (requests->length() == 0) return answerEmptyLater(responder);
    record->tag = tag;
    // That the list is present tells purchaseResult() to match the answer against it. Purchases
    // without line items leave it unset and hand their caller an empty result.
    record->lineItems.emplace();
    for (const Value& v : items->items())
        if (auto item = lineItemOf(v)) record->lineItems->push_back(item);
    record->responder = responder;
    record->type = type;
    sendRequests(record, tag, requests, type);
}

void Inventory::purchaseByRequest(Text tag, std::shared_ptr<ArrayCollection> requests,
                                  std::shared_ptr<IResponder> responder, std::shared_ptr<PurchaseType> type) {
    if (queued([this, tag, requests, responder, type] { purchaseByRequest(tag, requests, responder, type); })) return;
    if (!requests || requests->length() == 0) return answerEmptyLater(responder);
    // The requests come ready made and no line items are recorded, so the answer marks nothing as
    // owned and is not compared in length.
    auto record = std::make_shared<PurchaseOperationData>();
    record->tag = tag;
    record->responder = responder;
    record->type = type;
    // The requests go into an array of their own, which is what the service call takes.
    sendRequests(record, tag, makeArray(requests->items()), type);
}

void Inventory::sendRequests(const std::shared_ptr<PurchaseOperationData>& record, Text tag,
                             std::shared_ptr<Array> requests, std::shared_ptr<PurchaseType> type) {
    // The handlers hold the inventory weakly and share the record, which lives as long as the
    // answer is awaited.
    sendPurchase(record, [this, record, tag, requests, type] {
        shop_->purchaseRequests(
            makeResponder(weakly(&Inventory::purchaseResult, record), weakly(&Inventory::purchaseFault, record)), tag,
            requests, type);
    });
}

void Inventory::purchaseBundle(Text tag, std::shared_ptr<ILineItem> bundleItem,
                               std::shared_ptr<ArrayCollection> subItems, std::shared_ptr<IResponder> responder,
                               std::shared_ptr<PurchaseType> type) {
    if (queued([this, tag, bundleItem, subItems, responder, type] {
            purchaseBundle(tag, bundleItem, subItems, responder, type);
        }))
        return;
    if (!bundleItem) throw Error("purchaseBundle needs the bundle's line item");
    auto record = std::make_shared<PurchaseOperationData>();
    auto main = ProductRules::purchaseRequestFor(*bundleItem);
    // The bundle's own item comes first and the sub-items follow in order, because the answer is
    // matched by place and the room is told about the first item alone.
    record->lineItems.emplace();
    record->lineItems->push_back(bundleItem);
    auto further = makeArray();
    if (subItems) {
        for (std::size_t i = 0; i < subItems->length();) {
            auto item = lineItemOf(subItems->getItemAt(i));
            // Owned parts are not bought again; they leave the caller's collection, and changed
            // configurations are saved after the purchase. For a bundle of three parts with one
            // owned, the record holds three items: the bundle and two parts.
            if (item && item->inPossession()) {
                if (item->configChanged()) record->pendingConfigs.push_back(item);
                subItems->removeItemAt(i);
                continue;
            }
            if (item) {
                further->push(Value(std::static_pointer_cast<Object>(ProductRules::purchaseRequestFor(*item))));
                record->lineItems->push_back(item);
            }
            ++i;
        }
    }
    record->tag = tag;
    record->responder = responder;
    record->type = type;
    record->isBundlePurchase = true;
    // Sent even when no further part is left to buy, since the bundle's own item is a purchase by
    // itself.
    sendPurchase(record, [this, record, tag, main, further, type] {
        shop_->purchase(
            makeResponder(weakly(&Inventory::purchaseResult, record), weakly(&Inventory::purchaseFault, record)), tag,
            main, further, type);
    });
}

void Inventory::buyFunctionalItem(Text sku, int32_t count, std::shared_ptr<IResponder> responder,
                                  std::shared_ptr<PurchaseType> type, std::shared_ptr<ProductCurrency> currency) {
    if (queued([this, sku, count, responder, type, currency] {
            buyFunctionalItem(sku, count, responder, type, currency);
        }))
        return;
    // Units of a functional item are no line items: none are recorded, and the caller gets an
    // empty result on success. The call still takes the lock and waits its turn like the others.
    auto record = std::make_shared<PurchaseOperationData>();
    record->responder = responder;
    record->type = type;
    sendPurchase(record, [this, record, sku, count, currency] {
        shop_->buyFunctionalItem(
            makeResponder(weakly(&Inventory::purchaseResult, record), weakly(&Inventory::purchaseFault, record)), sku,
            count, currency);
    });
}

// Matches the answer to the items, marks them as owned, saves changed configurations if there are
// any, and tells the room. The caller is answered and the lock cleared either here or, when
// configurations are being saved, in the update's handlers.
void Inventory::purchaseResult(const std::shared_ptr<PurchaseOperationData>& record, const Value& answer) {
    // After a fatal stop an answer still on its way changes nothing.
    if (stopped_) return;
    std::vector<std::shared_ptr<Object>> notifications;
    if (record->lineItems) {
        const ValueList responses = listItems(resultOf(answer));
        auto& items = *record->lineItems;
        // Each response keys the item at its place. An answer of another length cannot be matched
        // to what was paid for: nothing is taken as owned, and the purchase stops as failed.
        if (responses.size() != items.size()) {
            ServerLog::instance().send(
                {Text("purchase answer does not match the request"),
                 Text("purchase answer does not match the request\nsent: " + std::to_string(items.size()) +
                      "\nanswered: " + std::to_string(responses.size()) +
                      "\nprofileId: " + std::to_string(ownProfileId())),
                 Text("IllegalState.PurchaseResponseCount"), Text("Error")});
            return stopWithFatalError();
        }
        for (std::size_t k = 0; k < items.size(); ++k) {
            const auto& item = items[k];
            auto response = responses[k].as<LineItemPurchaseResponse>();
            // Without the key of the new owned item the client cannot tell it is owned.
            if (!response || !response->lineItemId()) {
                log().warn("purchase answer entry {0} of {1} names no owned item: its item is not marked owned",
                           {Value(static_cast<int32_t>(k)), Value(static_cast<int32_t>(items.size()))});
                continue;
            }
            // Replaces the temporary id that packageLineItem() gave, so later deletions and
            // updates name the item the server knows.
            item->setItemId(response->lineItemId());
            item->setInPossession(true);
            const auto& product = item->product();
            // Such an item is owned all the same; there is just nothing to tell the room or to
            // count.
            if (!product) continue;
            auto notification = std::make_shared<PurchaseNotification>();
            notification->set(Text("sku"), Value(product->sku()));
            notification->set(Text("type2"), Value(std::static_pointer_cast<Object>(product->type2())));
            notifications.push_back(notification);
            const auto& attributes = product->attributes();
            if (attributes && ProductRules::isPositive(attributes->get("isUnique"))) {
                if (auto cache = available<IProfileHost>(contexts::ProfileManager))
                    cache->productBought(product->sku());
                // At least 1 once bought, even if the count was negative before: -1 and 0 both
                // give 1, and 2 gives 3.
                product->setBoughtCount(std::max(product->boughtCount() + 1, 1));
            }
        }
        // The room reads a bundle as its own product.
        if (record->isBundlePurchase && notifications.size() > 1) notifications.resize(1);
    }
    // Saved after the purchase and in the same turn: the lock stays set until this second call is
    // answered, so no other purchase comes between the two.
    if (!record->pendingConfigs.empty()) {
        auto updates = makeArray();
        for (const auto& item : record->pendingConfigs) {
            auto update = std::make_shared<LineItemUpdateRequest>();
            update->setItemId(item->itemId());
            // Just the "data" entry of the configuration is sent; an item without a configuration
            // sends null.
            update->setProductConfig(item->config() ? item->config()->get("data") : Value::null());
            updates->push(Value(std::static_pointer_cast<Object>(update)));
        }
        shop_->updateLineItems(
            makeResponder(weakly(&Inventory::updateResult, record), weakly(&Inventory::updateFault, record)), updates);
    } else {
        // The caller is answered while the lock is still set. A purchase it makes in response
        // joins the end of the queue, behind those already waiting.
        answerCaller(record);
        setPurchasePending(false);
    }
    // A purchase without a type, or one made while a user room is set up, is not announced. The
    // announcement does not wait for the saving of configurations.
    if (record->type && record->type->val().view() != "USER_ROOM_INIT") broadcast(notifications);
}

void Inventory::purchaseFault(const std::shared_ptr<PurchaseOperationData>& record, const Value& fault) {
    if (stopped_) return;
    const Text code = faultCodeOf(fault);
    // An unknown fault leaves open whether something was charged, so buying stops here with the
    // lock set, and neither the responder nor the queue runs.
    if (!isHandledPurchaseFault(code.view())) return stopWithFatalError();
    // The fault goes out before the lock is cleared, so a retry made by the caller queues behind
    // waiting purchases.
    if (record->responder) record->responder->fault(fault);
    setPurchasePending(false);
}

void Inventory::stopWithFatalError() {
    // The lock stays set: nothing more is bought in this run.
    stopped_ = true;
    if (auto errors = available<IErrorManager>(contexts::ErrorManager))
        errors->showErrorCode(ErrorLevel::FATAL, PURCHASE_FAILED);
}

void Inventory::updateResult(const std::shared_ptr<PurchaseOperationData>& record, const Value&) {
    // The marks fall just after the server has confirmed the update; after a fault they stay, and
    // a later purchase holding these items sends them again.
    for (const auto& item : record->pendingConfigs) item->setConfigChanged(false);
    answerCaller(record);
    setPurchasePending(false);
}

void Inventory::updateFault(const std::shared_ptr<PurchaseOperationData>& record, const Value& fault) {
    const std::string shortMessage = "LineItemUpdateFault in inventory";
    std::string message = shortMessage + "\nclass: " + platform::toDisplayText(Value(weakSelf<Object>().lock())).str() +
                          "\nprofileId: " + std::to_string(ownProfileId());
    // A version that is empty or still "unset" is left out of the report.
    const Text& version = Mapping::getInstance().runtimeVersion;
    if (!version.empty() && version.view() != "unset") message += "\nair version: " + version.str();
    message += "\nfault" + faultMessageOf(fault).str();
    ServerLog::instance().send({Text(shortMessage), Text(message), Text(UPDATE_FAULT), Text("Warning")});
    // The items are paid for: the caller gets them, their changed configurations stay marked.
    answerCaller(record);
    setPurchasePending(false);
}

void Inventory::answerCaller(const std::shared_ptr<PurchaseOperationData>& record) {
    if (!record->responder) return;
    // Callers that passed line items get the same objects back, now with their new ids; the others
    // get an empty result.
    record->responder->result(record->lineItems ? resultWith(*record->lineItems) : emptyResult());
}

// Tells the people in the current room what was bought. It ends quietly when no item is left to
// name, when there is no connection, user or room, or when the user may edit.
void Inventory::broadcast(const std::vector<std::shared_ptr<Object>>& notifications) {
    auto items = makeArray();
    for (const auto& n : notifications) {
        auto type = n->get("type2").as<ProductType2>();
        // Room products are left out, while an entry without a type has an empty name and stays
        // in.
        if (typeName(type) != "ROOM") items->push(Value(n));
    }
    if (items->length() == 0 || !rpc_) return;
    auto user = authUser();
    if (!user) return;
    const Text room = user->currentRoom();
    if (room.isNull() || room.empty()) return;
    // Holding one of these privileges is enough to keep the purchase out of the room's chat.
    for (const char* privilege : {"EDIT_OBJECTS", "EDIT_CONTENT", "EDIT_CONTENT_EXTENDED"})
        if (user->hasPrivilege(Text(privilege))) return;
    auto body = std::make_shared<PublicChatPurchaseMessage>();
    body->set(Text("senderId"), Value(user->profileId()));
    const auto& profile = user->profile();
    body->set(Text("sender"), profile ? Value(profile->name()) : Value::null());
    body->set(Text("chatColor"), Value(static_cast<int32_t>(Mapping::getInstance().randomChatColor)));
    body->set(Text("purchasedItems"), Value(std::static_pointer_cast<Object>(items)));
    auto message = std::make_shared<platform::AsyncMessage>();
    message->setHeader("KalvoType", Value(Text(PURCHASE_MESSAGE_TYPE)));
    message->body = Value(std::static_pointer_cast<Object>(body));
    // The subtopic is the prefix and the room's name joined: room "0-12-3" is addressed as
    // "publicChat.0-12-3".
    rpc_->as<IMessagingManager>().sendToRoom(room, Text(std::string(kPublicChatSubtopic) + room.str()), message);
}

// --- tags, ids and packaging

std::string_view Inventory::inventoryTagOf(std::string_view type) {
    // A fixed list rather than a test for the prefix, so a type outside it, even one starting with
    // "PET_", is not taken for a pet's.
    static constexpr std::string_view pet[] = {"PET_HEAD",    "PET_HAIR", "PET_HAT",  "PET_TORSO",
                                               "PET_TROUSER", "PET_FEET", "PET_EXTRA"};
    // Beside what the avatar wears, its inventory holds the kinds TYPE1 and AVATAR_DANCE.
    if (InventoryTag::isAvatarKind(type) || type == "TYPE1" || type == "AVATAR_DANCE") return InventoryTag::AVATAR;
    if (std::find(std::begin(pet), std::end(pet), type) != std::end(pet)) return InventoryTag::PET;
    // The rest falls to the room, including types unknown here and the empty name of a missing
    // type.
    return InventoryTag::ROOM;
}

Text Inventory::getInventoryTag(std::shared_ptr<ProductType2> type) {
    return Text(inventoryTagOf(typeName(type)));
}

// Tells unbought items apart until the purchase answer brings the real id.
std::shared_ptr<LineItemId> Inventory::getTemporaryLineItemId() {
    auto id = std::make_shared<LineItemId>();
    id->setId(temporaryLineItemIds_.next());
    return id;
}

std::shared_ptr<ILineItem> Inventory::packageLineItem(std::shared_ptr<IProduct> product) {
    auto item = std::make_shared<LineItemImpl>();
    item->setProduct(std::move(product));
    // Not owned is what makes purchase() send a request for this item instead of taking it out of
    // the collection.
    item->setInPossession(false);
    item->setItemId(getTemporaryLineItemId());
    return item;
}

// --- deletions and counts

void Inventory::removeLineItem(std::shared_ptr<IResponder> responder, std::shared_ptr<ILineItem> item) {
    if (!item) return;
    const auto& product = item->product();
    // The item's mark is handled in the shop state before the deletion is sent, without waiting
    // for its answer and even when there is no connection.
    getShopState(Text(inventoryTagOf(typeName(product ? product->type2() : nullptr))))
        ->disableMarkedLineItem(item->id());
    if (!connected()) return;
    shop_->deleteLineItem(std::move(responder), item->itemId());
}

void Inventory::removeLineItemsByProductIdWithCount(std::shared_ptr<IResponder> responder,
                                                    std::shared_ptr<ProductIdWithCount> items, Text first,
                                                    Text second) {
    if (!items) return;
    auto skus = makeArray();
    const auto& product = items->product();
    skus->push(product ? Value(product->sku()) : Value::null());
    if (!connected()) return;
    shop_->deleteLineItemsBySku(std::move(responder), items->tag(), std::move(first), std::move(second), skus);
}

void Inventory::getFunctionalItemCount(Text sku, std::shared_ptr<IResponder> responder) {
    // Does not look at the purchase lock, so counts can be read while a purchase is under way.
    if (!connected()) return;
    shop_->getFunctionalItemCount(std::move(responder), std::move(sku));
}

void Inventory::incrementFunctionalItemCount(Text sku, int32_t amount, std::shared_ptr<IResponder> responder) {
    // Also outside the purchase lock: the call goes out at once and does not wait behind queued
    // purchases.
    if (!connected()) return;
    shop_->incrementFunctionalItemCount(std::move(responder), std::move(sku), amount);
}

// --- shop states and marks

std::shared_ptr<IInventoryShopState> Inventory::getShopState(Text tag) {
    // States are made on first use and then shared, so a mark set before a shop opens is found by
    // whoever asks for the same tag later. A null tag and an empty one lead to the same state.
    auto& state = inventoryShopStates_[tag.isNull() ? std::string() : tag.str()];
    if (!state) state = std::make_shared<InventoryShopState>();
    return state;
}

std::shared_ptr<IUserData> Inventory::authUser() {
    // A user once found is kept; while there is none, each call asks the host again.
    if (!user_)
        if (auto host = available<IUserHost>(contexts::User)) user_ = host->authUser();
    return user_;
}

int32_t Inventory::ownProfileId() {
    auto user = authUser();
    // 0 stands for no user, and room names built from it then carry 0 in the place of the profile.
    return user ? user->profileId() : 0;
}

// Records the mark in the shop state of the item's tag and then opens the shop that belongs to it.
// The mark is stored first, since the shop may open much later, after a room change or once its
// context has loaded.
void Inventory::markLineItem(std::shared_ptr<ILineItem> item, Text markSource, Text petId, bool) {
    if (!item || disposed_) return;
    item->setMarkSource(markSource);
    const auto& product = item->product();
    const std::string type = typeName(product ? product->type2() : nullptr);
    std::string tag(inventoryTagOf(type));
    // Each pet has a shop state of its own, so its id is appended to the tag. The joined tag
    // equals neither ROOM nor AVATAR, which is why the choice below ends at the pet shop. Without
    // an id there is no state to mark, and the call stops.
    if (tag == InventoryTag::PET) {
        if (petId.isNull() || petId.empty()) return;
        tag += petId.str();
    }
    getShopState(Text(tag))->markLineItem(item);
    // Room products carry the ROOM tag too, but they are shown in a shop of their own, so they
    // leave before the test of the current room.
    if (type == "ROOM") return openRoomShop();
    Text target;
    if (tag == InventoryTag::ROOM) {
        auto user = authUser();
        const std::string room = user && !user->currentRoom().isNull() ? user->currentRoom().str() : std::string();
        // Asks whether the current room is the user's own, by the start of its name. For profile
        // 12 the prefix is "0-12-": "0-12-3" fits, and "0-123-1" does not, thanks to the closing
        // dash. Anywhere else, or in no room at all, the user is first taken to an own room.
        if (room.rfind("0-" + std::to_string(ownProfileId()) + "-", 0) != 0) return openLastOwnRoom();
        target = Text(std::string(contexts::WorldRoom) + room);
    } else if (tag == InventoryTag::AVATAR) {
        target = Text(contexts::AvatarShop);
    } else {
        target = Text(contexts::PetShop);
    }
    // A context that is already there can open its shop at once; otherwise it is resolved first
    // and openShopContext() follows as the callback.
    if (Contexts::has(target.view())) return openShopContext(target, petId);
    // A room is never loaded for a mark: the room's panel opens the shop when it starts there.
    if (tag == InventoryTag::ROOM) return;
    Contexts::resolve({target}, weakly(&Inventory::openShopContext, target, petId));
}

void Inventory::openShopContext(const Text& contextName, const Text& petId) {
    // Fetched by name at this point, since the method also runs as the callback of a resolve, and
    // the context may still be missing then.
    auto proxy = Contexts::available(contextName.view());
    if (!proxy) return;
    // Pets are opened by their id, so that the right one is shown; the other shops know whose
    // inventory they show.
    if (contextName.view() == contexts::PetShop)
        proxy->as<IPetShop>().openPetShopWithPetProfilIdInInventory(petId, true);
    else
        proxy->as<IShop>().openShopWithInventory(true);
}

void Inventory::openRoomShop() {
    Contexts::resolve({Text(contexts::WorldShopFactory)}, weakly(&Inventory::roomShopFactoryReady));
}

void Inventory::roomShopFactoryReady(const std::vector<Value>& proxies) {
    auto factory = proxies.empty() ? nullptr : proxies.front().as<CallProxy>();
    const auto& own = facade();
    // A room-template shop already open here keeps the mark: no second shop member.
    if (!factory || !own || own->retrieveMediator(Text(WORLD_SHOP))) return;
    auto shop = factory->as<IShopRoomFactory>().getRoomShopMediator();
    auto member = std::dynamic_pointer_cast<IControllerMediator>(shop);
    if (!member) return;
    // Registered before it opens, so the check above finds it on the next call and no second one
    // is made.
    own->registerMediator(member);
    if (auto opener = std::dynamic_pointer_cast<IShop>(shop)) opener->openShopWithInventory(true);
}

void Inventory::openLastOwnRoom() {
    auto rooms = remote<RoomManagementService>();
    // Without the room service, or when the listing fails, slot 0 is used, so the user still gets
    // to an own room.
    if (!rooms) return changeToOwnRoom(0);
    rooms->listUserRooms(makeResponder(weakly(&Inventory::lastOwnRoomListed), weakly(&Inventory::roomsNotListed)),
                         ownProfileId());
}

void Inventory::roomsNotListed(const Value&) {
    changeToOwnRoom(0);
}

void Inventory::lastOwnRoomListed(const Value& answer) {
    // Takes the highest slot among the listed rooms, read from the last part of the "isrn". Rooms
    // ending in 1, 4 and 2 give 4; an empty list leaves 0.
    uint32_t slot = 0;
    for (const Value& v : listItems(resultOf(answer))) {
        auto room = v.asObject();
        if (!room) continue;
        const std::string isrn = platform::coerceText(room->get("isrn")).str();
        const auto parts = split(isrn, '-');
        slot = std::max(slot, platform::toUint32(Value(Text(parts.back()))));
    }
    changeToOwnRoom(slot);
}

void Inventory::changeToOwnRoom(uint32_t slot) {
    auto bus = available<IWorldController>(contexts::WorldBus);
    if (!bus) return;
    // Profile 12 and slot 4 give the room "0-12-4", the same form that markLineItem() tests for.
    bus->requestRoomChange(Text("0-" + std::to_string(ownProfileId()) + "-" + std::to_string(slot)), true);
}

// --- what the own avatar wears

bool Inventory::wearsAll(AvatarConfigImpl& config, std::string_view skuList) {
    // Commas separate groups that must all be met, and bars separate choices of which one is
    // enough. For "A|B,C" an avatar wearing B and C passes, one wearing A and B does not, since
    // nothing meets the second group.
    for (const auto& group : split(skuList, ',')) {
        bool holds = false;
        for (const auto& sku : split(group, '|'))
            if (config.configContainsSku(Text(sku))) {
                holds = true;
                break;
            }
        if (!holds) return false;
    }
    return true;
}

void Inventory::avatarCurrentlyWears(Text maleSkuList, Text femaleSkuList, std::shared_ptr<Function> yes,
                                     std::shared_ptr<Function> no) {
    // One check runs at a time. A call made during another returns at once, and neither of its
    // callbacks is called.
    if (isLoadingAvatarConfig_) return;
    isLoadingAvatarConfig_ = true;
    // Makes the next read the first of a new check, so the description and the clothes are asked
    // for afresh.
    configAsked_ = false;
    checkWorn(maleSkuList, femaleSkuList, yes, no);
}

// Runs once or several times per check: when data is still on its way, it is called again from the
// top after the data has arrived. Anything that must happen once per check is therefore guarded by
// a flag that outlives the call.
void Inventory::checkWorn(const Text& maleSkuList, const Text& femaleSkuList, const std::shared_ptr<Function>& yes,
                          const std::shared_ptr<Function>& no) {
    if (!wornConfiguration_) {
        const int32_t profileId = ownProfileId();
        // Made once and kept for later checks, along with the loader and the two flags it
        // captures. The profile id is fixed when it is made.
        wornConfiguration_ = [profileId, loader = std::shared_ptr<AvatarDescriptionLoader>(), described = false,
                              refreshed = false](bool firstRead) mutable {
            if (!loader) loader = std::make_shared<AvatarDescriptionLoader>(profileId);
            if (firstRead) described = refreshed = false;
            // Once per check: an untrusted description is fetched anew on every ask, so the retry
            // after its fetch reads the description that fetch left in the profile.
            if (!described) {
                // Set before the call, because the call may leave by an exception, and the retry
                // must then go on instead of asking again.
                described = true;
                loader->getAvatarDescription();
            }
            auto style = loader->getCurrentlySelectedAvatarStyle();
            auto ref = style ? std::dynamic_pointer_cast<ObjectRefImpl>(style->avatarConfigRef()) : nullptr;
            if (!ref) throw Error("no avatar configuration");
            // Asked afresh once per check: the user may have changed clothes in another window.
            if (!refreshed) {
                // Also set first. If each retry invalidated the reference again, it would throw
                // away the data it had waited for, and the check would not come to an end.
                refreshed = true;
                ref->invalidate();
            }
            return std::dynamic_pointer_cast<AvatarConfigImpl>(ref->getData().asObject());
        };
    }
    std::shared_ptr<AvatarConfigImpl> config;
    try {
        const bool firstRead = !configAsked_;
        // Noted before the read, which may throw; otherwise the retry would pass for a first read
        // and reset both flags.
        configAsked_ = true;
        config = wornConfiguration_(firstRead);
    } catch (ItemPendingError& pending) {
        // The data is on its way, so this is no failure. isLoadingAvatarConfig_ stays set
        // meanwhile, and a fetch that fails answers no.
        pending.addResponder(makeResponder(weakly(&Inventory::checkWorn, maleSkuList, femaleSkuList, yes, no),
                                           weakly(&Inventory::wornAnswer, no)));
        return;
    } catch (const std::exception& e) {
        log().warn("avatarCurrentlyWears: the avatar configuration did not load: {0}", {Value(Text(e.what()))});
        // An avatar that cannot be read counts as not wearing the items, so the caller still gets
        // an answer.
        return wornAnswer(no);
    }
    if (!config) return wornAnswer(no);
    // An unknown sex is checked against the male list.
    const bool female = config->sex() && config->sex()->val().view() == "FEMALE";
    wornAnswer(wearsAll(*config, (female ? femaleSkuList : maleSkuList).view()) ? yes : no);
}

void Inventory::wornAnswer(const std::shared_ptr<Function>& callback) {
    // Cleared before the callback runs, so that the callback can start the next check itself.
    isLoadingAvatarConfig_ = false;
    if (callback) callback->call({});
}

}  // namespace kalvo
