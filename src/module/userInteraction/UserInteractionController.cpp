/*
 * Keeps the list of interaction products, decides whether one may be sent, and asks the shop
 * service to buy and send it. The list is loaded on first demand: until it is there,
 * getInteractionProducts leaves by throwing a pending error, and productsArrived or productsFailed
 * later settles the responders waiting on it. A send reads the same list, then passes the product,
 * VIP, room position and cooldown checks in that order before the shop is called. A failed
 * purchase comes back later through sendFailed, not through the value the caller got.
 */
#include "module/userInteraction/UserInteractionController.h"

#include <exception>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/features/FeatureHost.h"
#include "domain/Shared.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ShopQueries.gen.h"
#include "domain/content/DictionaryCollection.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/VipMembership.h"
#include "domain/services/ShopService.gen.h"
#include "platform/log/Log.h"
#include "platform/log/Swallow.h"
#include "platform/loop/EventLoop.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Error.h"
#include "runtime/context/Contexts.h"
#include "runtime/proxy/ObjectPoolManager.h"

namespace kalvo {

namespace {

// Holders of this privilege may send hidden products, and VIP products without being VIP
// themselves.
constexpr std::string_view kEditObjects = "EDIT_OBJECTS";
// Both codes are compared whole with the fault code in sendFailed; a fault with another code gets
// no reaction there.
constexpr std::string_view kInsufficientCredit = "IllegalState.InsufficientCredit";
constexpr std::string_view kInsufficientDimes = "IllegalState.InsufficientDimes";

// Takes either form of list. A value that is neither gives an empty list, so an unexpected answer
// ends as no products and not as a failure.
ValueList itemsOf(const Value& list) {
    if (auto collection = list.as<ArrayCollection>()) return collection->items();
    if (auto array = list.as<Array>()) return array->items();
    return {};
}

}  // namespace

UserInteractionController::UserInteractionController() = default;
UserInteractionController::~UserInteractionController() = default;

void UserInteractionController::initialize() {
    shopService_ = remote<ShopService>();
}

void UserInteractionController::dispose() {
    shopService_.reset();
    // A load still under way is dropped without calling its responders. Should its answer still
    // come, productsArrived finds no pending error and returns after storing the list.
    if (pending_) {
        ObjectPoolManager::releaseItemPendingError(*pending_);
        pending_.reset();
    }
}

// --- the products

std::shared_ptr<DictionaryCollection> UserInteractionController::getInteractionProducts() {
    // The test is on the pointer, not on the content: an answer with no products also counts as
    // loaded and is not asked for again.
    if (products_) return products_;
    // One load at a time: every caller meanwhile waits on the same error.
    if (!pending_) {
        // Set before the request goes out, so a second caller finds it and starts no second load.
        pending_ = ObjectPoolManager::getItemPendingError(Text(PENDING_MESSAGE));
        auto sort = std::make_shared<SortCriteria>();
        sort->setType(SortType::PRICE);
        sort->setOrder(SortOrder::ASCENDING);
        if (shopService_)
            shopService_->getInteractions(
                responder(&UserInteractionController::productsArrived, &UserInteractionController::productsFailed),
                sort);
    }
    // Reached on each call without a list, including the one that started the load, so callers
    // must be ready for the exception.
    throw *pending_;
}

void UserInteractionController::productsArrived(const Value& answer) {
    auto products = std::make_shared<DictionaryCollection>(Text("sku"));
    for (const Value& item : itemsOf(platform::resultOf(answer)))
        // A second product of one sku is not listed twice.
        if (item.as<ClientInteractionProduct>()) products->addItemCheckForDuplicate(item);
    // Stored before the responders run: one that calls getInteractionProducts again must get the
    // list and not another pending error.
    products_ = products;
    if (!pending_) return;
    ItemPendingError held = *pending_;
    pending_.reset();
    // A copy of the responders, so that the loop does not depend on the error's own list while
    // foreign code runs.
    const auto responders = held.responders();
    for (const auto& r : responders)
        if (r) r->result(answer);
    ObjectPoolManager::releaseItemPendingError(held);
}

// A failure is not remembered. The list stays null and the pending error is cleared before the
// responders run, so the next request for the products, even from within a responder, starts a new
// load.
void UserInteractionController::productsFailed(const Value& fault) {
    if (!pending_) return;
    ItemPendingError held = *pending_;
    pending_.reset();
    const auto responders = held.responders();
    for (const auto& r : responders)
        if (r) r->fault(fault);
    ObjectPoolManager::releaseItemPendingError(held);
}

// No user host or no authenticated user counts as not having the privilege.
bool UserInteractionController::hasPrivilege(std::string_view privilege) {
    auto host = available<IUserHost>(contexts::User);
    auto user = host ? host->authUser() : nullptr;
    return user && user->hasPrivilege(Text(privilege));
}

// An unknown id and a trashed product are refused for everyone; a hidden one is open to holders of
// the edit privilege. Trash is tested first, so a product both hidden and trashed stays refused
// even for them.
bool UserInteractionController::isSendable(const std::shared_ptr<DictionaryCollection>& products, const Text& id) {
    auto product = products ? products->itemByKey(Value(id)).as<ClientInteractionProduct>() : nullptr;
    if (!product || product->trash()) return false;
    if (product->hidden() && !hasPrivilege(kEditObjects)) return false;
    return true;
}

// Throws the pending error while the list is loading. True speaks for the product alone: VIP,
// positions and cooldown are checked only in buyAndSendInteraction.
bool UserInteractionController::interactionIsBuyAndSendable(Text interactionId) {
    return isSendable(getInteractionProducts(), interactionId);
}

// --- sending

std::shared_ptr<ClientInteractionSendResult> UserInteractionController::buyAndSendInteraction(
    Text interactionId, int32_t recipientProfileId) {
    // Both the product list and the own compact profile must be there; either pending is the
    // caller's to wait for, and nothing is sent.
    auto products = getInteractionProducts();
    auto host = available<IUserHost>(contexts::User);
    auto user = host ? host->authUser() : nullptr;
    // Without a user the id is 0, but such a send cannot get past the current room check below.
    const int32_t senderId = user ? user->profileId() : 0;
    std::shared_ptr<IBaseProfileInfo> sender;
    if (auto profiles = available<IProfileHost>(contexts::ProfileManager))
        sender = profiles->getBaseProfileInfo(senderId);
    // May be null here; isSendable refuses that case on the next line, before the product is
    // dereferenced.
    auto product = products->itemByKey(Value(interactionId)).as<ClientInteractionProduct>();
    if (!isSendable(products, interactionId)) return ClientInteractionSendResult::FAULT_PRODUCT_IS_HIDDEN_OR_TRASH;
    // This return comes before the cooldown is recorded, so a sender who lacks VIP can try again
    // at once after joining.
    if (product->isVip() && !VipMembership::isVip(sender ? sender->vipStatus() : nullptr) &&
        !hasPrivilege(kEditObjects)) {
        openVipOffer();
        return ClientInteractionSendResult::FAULT_SENDER_NEEDS_VIP;
    }
    // The product and profile lookups stay outside this block, so their pending errors reach the
    // caller instead of turning into FAULT_EXCEPTION.
    try {
        const Text roomId = user ? user->currentRoom() : Text();
        if (roomId.isNull() || roomId.view().empty()) throw Error(Text("no current room"));
        auto room = Contexts::available(std::string(contexts::WorldRoom) + roomId.str());
        if (!room) throw Error("no room context for " + roomId);
        IAvatarController::Stub avatars(room);
        auto senderPosition = avatars.getAvatarPosition(static_cast<uint32_t>(senderId));
        auto recipientPosition = avatars.getAvatarPosition(static_cast<uint32_t>(recipientProfileId));
        if (!senderPosition || !recipientPosition) return ClientInteractionSendResult::FAULT;
        // The key has a direction and leaves out the product: 7 to 9 gives "7-9" and 9 to 7 gives
        // "9-7", while two different products from 7 to 9 share one pause.
        const std::string pair = std::to_string(senderId) + "-" + std::to_string(recipientProfileId);
        const int64_t now = loop().clock().nowMs();
        // With a last send at 100000, a try at 114999 is refused (14999 is below 15000) and one at
        // 115000 goes through.
        if (auto it = proceededInteractions_.find(pair);
            it != proceededInteractions_.end() && now - it->second < COOLDOWN_MS)
            return ClientInteractionSendResult::FAULT_RECEIVER_IN_COOLDOWN;
        if (!shopService_) throw Error(Text("no shop service"));
        // Recorded when the request goes out, whatever the server answers: the pause runs on.
        proceededInteractions_[pair] = now;
        shopService_->buyAndSendInteraction(
            responder(&UserInteractionController::sendArrived, &UserInteractionController::sendFailed), interactionId,
            recipientProfileId, senderPosition, recipientPosition);
        // Means that the request was handed to the shop service, not that the purchase was made.
        return ClientInteractionSendResult::SUCCESS;
    } catch (const Error& e) {
        // Caught ahead of the general case because this type also carries a stack trace to log.
        log().debug(std::string(e.what()) + "\n" + e.stackTrace());
        return ClientInteractionSendResult::FAULT_EXCEPTION;
    } catch (const std::exception& e) {
        log().debug(e.what());
        return ClientInteractionSendResult::FAULT_EXCEPTION;
    }
}

// The page view is tracked before the dialog's context is resolved, so it counts even if no dialog
// can be opened.
void UserInteractionController::openVipOffer() {
    if (auto analytics = available<IAnalytics>(contexts::Analytics)) analytics->trackPage(Text(VIP_OFFER_PAGE));
    Contexts::resolve({Text(contexts::PremiumMembership)}, [](const std::vector<Value>& proxies) {
        if (proxies.empty()) return;
        if (auto proxy = proxies.front().as<CallProxy>()) IPremiumMembership::Stub(proxy).openPremiumMembershipDialog();
    });
}

void UserInteractionController::sendArrived(const Value&) {
    // The effect reaches the room and the recipient by their own messages.
}

void UserInteractionController::sendFailed(const Value& fault) {
    // The buy may or may not have been made: the server's later messages tell. Only a shortfall
    // is the user's to act on.
    const Text code = faultCodeOf(fault);
    if (code.view() == kInsufficientCredit) {
        // With billing switched off, a credit shortfall ends here without a screen. The dimes
        // branch below has no such switch.
        if (!features::on(features::billing)) return;
        Contexts::resolve({Text(contexts::Billing)}, [](const std::vector<Value>& proxies) {
            if (proxies.empty()) return;
            if (auto proxy = proxies.front().as<CallProxy>()) IBilling::Stub(proxy).showBillingScreen();
        });
        return;
    }
    if (code.view() == kInsufficientDimes) {
        Contexts::resolve({Text(contexts::DimesManager)}, [](const std::vector<Value>& proxies) {
            if (proxies.empty()) return;
            auto proxy = proxies.front().as<CallProxy>();
            if (!proxy) return;
            try {
                IDimesManager::Stub(proxy).aquireDimes();
            } catch (const std::exception&) {
                swallow("com.kalvo.userInteraction.UserInteractionController",
                        "the dimes exchange could not open; the shortfall stays the server's answer");
            }
        });
    }
}

}  // namespace kalvo
