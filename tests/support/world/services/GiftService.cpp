/*
 * Answers the gift calls of a test world from one mutex-guarded state, shared by the registered
 * handlers and the accessors a test calls. The constructor registers marking as read and
 * accepting; sending is registered by enableSending, which also stores the two services that send
 * needs for the debit. A sent gift goes into the same map as one placed with setGift, so
 * acceptGift finds both by gift project id. send checks and books under the lock and fills a
 * notice, and its handler pushes the announcement once the lock is gone.
 */
#include "support/world/services/GiftService.h"

#include <algorithm>

#include "platform/remoting/AsyncMessage.h"
#include "platform/value/Coerce.h"
#include "support/world/WorldValues.h"
#include "support/world/services/AccountingService.h"
#include "support/world/services/NotificationService.h"
#include "support/world/services/PaymentService.h"

namespace kalvo::testing {

GiftService::GiftService(TestWorld& world) : world_(&world) {
    world.setHandler(destination, "markFiGiftAsRead", [state = state_](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        // A call without arguments is still recorded, under project 0, and answered as usual.
        const int32_t project = call.arguments.empty() ? 0 : platform::toInt32(call.arguments[0]);
        state->reads.push_back({project, call.loggedInUser});
        return WorldReply::ok();
    });
    world.setHandler(destination, "acceptGift", [state = state_](const WorldCall& call) {
        std::lock_guard lock(state->mutex);
        const int32_t project = call.arguments.empty() ? 0 : platform::toInt32(call.arguments[0]);
        // The tag is the third argument; with fewer than three it stays empty and the call goes
        // on.
        const std::string tag =
            call.arguments.size() > 2 ? platform::coerceText(call.arguments[2]).str() : std::string();
        // Recorded before the lookup, so accepted() also holds the calls refused below.
        state->accepted.push_back({project, tag});
        // The entry stays in the map after being accepted, so accepting the same gift again
        // answers the same item.
        auto gift = state->gifts.find(project);
        if (gift == state->gifts.end()) return WorldReply::failure("IllegalArgument.UnknownGift", "no such gift");
        // A gift that was sent is its receiver's alone.
        if (gift->second.receiver != 0 && gift->second.receiver != call.caller())
            return WorldReply::failure("IllegalArgument.UnknownGift", "not your gift");
        Value product = typedObject(
            "com.kalvo.domain.Product",
            {{"sku", Value(Text(gift->second.sku))},
             {"type2", typedObject("com.kalvo.domain.ProductType2", {{"val", Value(Text(gift->second.type2))}})}});
        Value key = typedObject("com.kalvo.domain.LineItemId",
                                {{"tag", Value(Text(tag))}, {"id", Value(gift->second.lineItemId)}});
        auto items = makeArray({typedObject("com.kalvo.domain.LineItem", {{"product", product}, {"itemId", key}})});
        return WorldReply::ok(Value(std::static_pointer_cast<Object>(items)));
    });
}

// Keeps plain pointers to both services, so they must outlive the sendGift calls handled later.
// They are stored before the handler is registered, so send finds them set.
void GiftService::enableSending(PaymentService& balances, AccountingService& accounting) {
    {
        std::lock_guard lock(state_->mutex);
        state_->balances = &balances;
        state_->accounting = &accounting;
    }
    world_->setHandler(destination, "sendGift", [state = state_, world = world_](const WorldCall& call) {
        Notice notice;
        WorldReply reply = send(*state, call, notice);
        // Pushed after the state is released: the push reaches the receiver's client at once.
        if (notice.giftProjectId != 0) {
            auto type = typedObject("com.kalvo.domain.ProductType2", {{"val", Value(Text(notice.type2))}});
            auto gift = typedObject("com.kalvo.domain.Gift", {{"giftProjectId", Value(notice.giftProjectId)},
                                                              {"senderProfileId", Value(notice.sender)},
                                                              {"type", type}});
            auto message = std::make_shared<platform::AsyncMessage>();
            message->setHeader("KalvoType", Value("com.kalvo.service.notification.UserNotificationMessage"));
            // For gift 700 sent to user 42 the envelope is named "GIFT_700" and the push goes out
            // on "user.42".
            message->body =
                NotificationService::envelope("GIFT_" + std::to_string(notice.giftProjectId), gift, world->clockMs());
            world->pushTo(notice.receiver, "userMessagingDestination", "user." + std::to_string(notice.receiver),
                          Value(std::move(message)));
        }
        return reply;
    });
}

void GiftService::announceToReceivers() {
    std::lock_guard lock(state_->mutex);
    state_->announce = true;
}

// The lock covers the whole call, so two sendGift calls can't both read the same balance before
// either debit. The checks run in the order message, receiver, product, price; the first that
// fails chooses the fault, and nothing is debited or numbered before all have passed.
WorldReply GiftService::send(State& state, const WorldCall& call, Notice& notice) {
    std::lock_guard lock(state.mutex);
    const Value form = call.arguments.empty() ? Value() : call.arguments[0];
    Sent gift{call.caller(), platform::toInt32(memberOf(form, "recipientProfileId")),
              textOf(memberOf(form, "petProfileId")), textOf(memberOf(form, "sku")),
              textOf(memberOf(form, "descriptionClient"))};
    // Stored with gift project id 0 before the checks, so a refused call leaves its record behind.
    state.sent.push_back(gift);
    // The length is counted in UTF-16 units, so a character outside the basic plane counts twice:
    // 250 units pass, 251 are refused.
    if (Text(gift.message).utf16Length() > 250) {
        WorldReply refused = WorldReply::failure("IllegalArgument.ConstraintViolation", "descriptionClient");
        auto violations = makeObject();
        violations->set(Text("descriptionClient"), typedObject("com.kalvo.domain.MaxLengthConstraintViolation", {}));
        refused.fault.extendedData = Value(violations);
        return refused;
    }
    int32_t receiver = gift.recipientProfileId;
    // A pet id takes precedence over the recipient: "42-9001" is cut at the dash and gives
    // receiver 42. Without a dash the whole text is read as the number.
    if (!gift.petProfileId.empty())
        receiver = platform::toInt32(Value(Text(gift.petProfileId.substr(0, gift.petProfileId.find('-')))));
    if (std::find(state.receivers.begin(), state.receivers.end(), receiver) == state.receivers.end())
        return WorldReply::failure("IllegalState.UserNotFound", "no user " + std::to_string(receiver));
    auto product = state.products.find(gift.sku);
    if (product == state.products.end()) return WorldReply::failure("IllegalArgument.UnknownProduct", gift.sku);
    const int32_t balance = state.balances->balance(gift.sender);
    // A balance equal to the price is enough: 100 coins for a gift of 100 leave 0.
    if (balance < product->second.first) return WorldReply::failure("IllegalState.InsufficientCredit", "too few coins");
    state.accounting->setCoins(gift.sender, balance - product->second.first);
    gift.giftProjectId = state.nextProject++;
    state.gifts[gift.giftProjectId] = {state.nextLineItem++, gift.sku, product->second.second, receiver};
    // Replaces the record added above with the one that has its project id; the lock still held
    // makes sure the last entry is this call's.
    state.sent.back() = gift;
    // A gift to a pet is booked for the owner but not announced: the notice keeps project id 0 and
    // the handler pushes nothing.
    if (state.announce && gift.petProfileId.empty())
        notice = {receiver, gift.sender, gift.giftProjectId, product->second.second};
    return WorldReply::ok();
}

// Setting a sku again changes later sendings only, because a gift already taken carries its own
// copy of type2.
void GiftService::setGiftProduct(const std::string& sku, int32_t coins, const std::string& type2) {
    std::lock_guard lock(state_->mutex);
    state_->products[sku] = {coins, type2};
}

void GiftService::addReceiver(int32_t profileId) {
    std::lock_guard lock(state_->mutex);
    state_->receivers.push_back(profileId);
}

std::vector<GiftService::Sent> GiftService::sent() const {
    std::lock_guard lock(state_->mutex);
    return state_->sent;
}

// The receiver stays 0, so any caller may accept the gift. An id used before is overwritten, and
// sent gifts are numbered into the same map from 700, so ids set here should keep clear of that
// range.
void GiftService::setGift(int32_t giftProjectId, int32_t lineItemId, std::string sku, std::string type2) {
    std::lock_guard lock(state_->mutex);
    state_->gifts[giftProjectId] = {lineItemId, std::move(sku), std::move(type2)};
}

std::vector<GiftService::Accepted> GiftService::accepted() const {
    std::lock_guard lock(state_->mutex);
    return state_->accepted;
}

std::vector<GiftService::Read> GiftService::readMarks() const {
    std::lock_guard lock(state_->mutex);
    return state_->reads;
}

}  // namespace kalvo::testing
