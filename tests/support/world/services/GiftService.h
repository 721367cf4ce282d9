#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

// The gift service as far as the notification centre uses it: "markFiGiftAsRead" (gift project
// id) answers nothing and is recorded with its caller. "acceptGift" (gift project id, gift type,
// inventory tag) is recorded and answers, for a gift set with setGift, the list of the one
// LineItem made of it {itemId {tag, id}, product {sku, type2}}, under the tag asked for; a gift not
// set is refused with "IllegalArgument.UnknownGift". The handlers keep the records alive, so the
// world may outlive this object.
class AccountingService;
class PaymentService;

// Sending gifts ("sendGift", after enableSending): the one argument is a gift form, to a user
// (recipientProfileId) or to a pet (petProfileId, the owner's id "-" the pet's line item id),
// with sku and message (descriptionClient). A message over 250 characters fails as a violation
// of descriptionClient ("IllegalArgument.ConstraintViolation"); a receiver not added here
// (addReceiver; a pet counts by its owner) as "IllegalState.UserNotFound"; a sender whose coins
// do not cover the gift's price as "IllegalState.InsufficientCredit". Otherwise the price is
// debited (the sender's client hears of the new balance), the gift is kept for the receiver's
// acceptGift under the next gift project id (from 700) and line item id (from 9700), and the
// answer is null; anyone else's acceptGift of it is refused as an unknown gift. Every call is
// recorded, refused ones too; a script of the world may hold or drop the answer after the gift
// was taken.
class GiftService {
public:
    static constexpr const char* destination = "GiftService";

    explicit GiftService(TestWorld& world);

    struct Read {
        int32_t giftProjectId = 0;
        std::string caller;  // the session's login
    };
    // The functional gifts marked read, in order of arrival.
    std::vector<Read> readMarks() const;

    struct Accepted {
        int32_t giftProjectId = 0;
        std::string tag;
        bool operator==(const Accepted&) const = default;
    };
    // The item a gift becomes when accepted.
    void setGift(int32_t giftProjectId, int32_t lineItemId, std::string sku, std::string type2);
    std::vector<Accepted> accepted() const;

    // --- sending
    void enableSending(PaymentService& balances, AccountingService& accounting);
    // From now on a gift taken for a user is announced to the receiver as the server does: a
    // "com.kalvo.service.notification.UserNotificationMessage" on "user." + the receiver's id,
    // whose envelope "GIFT_" + the gift project id holds the Gift {giftProjectId, senderProfileId,
    // type} and carries the world's time.
    void announceToReceivers();
    // What a gift product costs and what it becomes when accepted.
    void setGiftProduct(const std::string& sku, int32_t coins, const std::string& type2);
    void addReceiver(int32_t profileId);
    struct Sent {
        int32_t sender = 0;
        int32_t recipientProfileId = 0;
        std::string petProfileId;
        std::string sku;
        std::string message;
        int32_t giftProjectId = 0;  // 0: refused
        bool operator==(const Sent&) const = default;
    };
    std::vector<Sent> sent() const;

private:
    struct Item {
        int32_t lineItemId = 0;
        std::string sku, type2;
        int32_t receiver = 0;  // 0: whoever asks (gifts set with setGift)
    };
    struct State {
        mutable std::mutex mutex;
        std::vector<Read> reads;
        std::map<int32_t, Item> gifts;
        std::vector<Accepted> accepted;
        PaymentService* balances = nullptr;
        AccountingService* accounting = nullptr;
        std::map<std::string, std::pair<int32_t, std::string>> products;  // sku: price, type2
        std::vector<int32_t> receivers;
        std::vector<Sent> sent;
        int32_t nextProject = 700;
        int32_t nextLineItem = 9700;
        bool announce = false;
    };
    // A gift taken, as its receiver is told of it (giftProjectId 0: nothing to tell).
    struct Notice {
        int32_t receiver = 0, sender = 0, giftProjectId = 0;
        std::string type2;
    };
    static WorldReply send(State& state, const WorldCall& call, Notice& notice);
    TestWorld* world_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace kalvo::testing
