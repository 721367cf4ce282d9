/*
 * Checks the order of the tests a sender runs before it sends an interaction, and the waiting time
 * it keeps per pair of sender and recipient. The fake context answers the sender's questions and
 * records the calls that reach the shop together with their fault callbacks, which a test can run
 * later to play a failing service. Time comes from a manual clock and moves only when a test
 * advances it. The sender keeps references to both, so they have to outlive its use.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/InteractionSender.h"
#include "domain/room/Geometry.gen.h"
#include "platform/loop/ManualClock.h"
#include "platform/value/Error.h"

namespace kalvo {
namespace {

// Its defaults let a send succeed: VIP status, a room and no thrown errors. A test changes just
// the answer it is about.
class FakeContext : public InteractionSendContext {
public:
    bool senderHasPrivilege(std::string_view privilege) override {
        return privileges.count(std::string(privilege)) > 0;
    }
    Text senderVipStatus() override { return vip; }
    void openVipMembershipDialog() override { ++vipDialogs; }
    bool hasRoomContext() override {
        // The error comes out of the room question itself, so it tests a failure in the middle of
        // the checks and not a plain "no".
        if (throwInRoom) throw Error("room context gone");
        return room;
    }
    std::shared_ptr<P2D> avatarPosition(int32_t profileId) override {
        auto it = positions.find(profileId);
        // An id that is not in the map gives null, which stands for an avatar that is not placed
        // in the room.
        return it == positions.end() ? nullptr : it->second;
    }
    void buyAndSendInteraction(const Text& sku, int32_t recipientId, std::shared_ptr<P2D> senderPosition,
                               std::shared_ptr<P2D> recipientPosition, std::function<void()> onFault) override {
        // Throwing before anything is recorded keeps calls free of attempts that failed.
        if (throwInCall) throw Error("channel down");
        calls.push_back({sku.str(), recipientId, senderPosition, recipientPosition});
        // Callbacks are stored in step with calls, so faults.at(n) belongs to calls[n]. They run
        // only when a test invokes them.
        faults.push_back(std::move(onFault));
    }

    struct Call {
        std::string sku;
        int32_t recipient;
        std::shared_ptr<P2D> from, to;
    };
    std::set<std::string> privileges;
    Text vip = Text("VIP");
    bool room = true;
    bool throwInRoom = false;
    bool throwInCall = false;
    int vipDialogs = 0;
    std::map<int32_t, std::shared_ptr<P2D>> positions;
    std::vector<Call> calls;
    std::vector<std::function<void()>> faults;
};

constexpr int32_t kSender = 1, kRecipient = 2, kOther = 3;

class InteractionSenderTest : public ::testing::Test {
protected:
    InteractionSenderTest() {
        product.setSku(Text("kiss"));
        // Each avatar gets a position object of its own, so swapped or mixed-up positions can be
        // told apart by pointer.
        for (int32_t id : {kSender, kRecipient, kOther}) {
            auto p = std::make_shared<P2D>();
            p->setX(id * 10);
            context.positions[id] = p;
        }
    }
    std::string send(int32_t recipient = kRecipient) { return sender.send(&product, kSender, recipient)->val().str(); }

    ManualClock clock;
    FakeContext context;
    // Members are initialised in the order of their declaration, so clock and context must stand
    // before the sender that is built from them.
    InteractionSender sender{clock, context};
    ClientInteractionProduct product;
};

TEST_F(InteractionSenderTest, TheChecksComeInTheirOrder) {
    struct Case {
        const char* name;
        std::function<void(FakeContext&, ClientInteractionProduct&)> setUp;
        const char* result;
        int vipDialogs;
    };
    // Rows that break two conditions at once fix the order, because only the first fault may be
    // reported: trash or hidden, then VIP, then the room. EDIT_OBJECTS lifts the hidden and VIP
    // checks but not trash. A null or "unset" VIP status counts as no VIP, while "HIDDEN" counts
    // as VIP. The dialog opens just in the rows that end in the VIP fault.
    const std::vector<Case> cases = {
        {"trashed, even for editors", [](auto& c, auto& p) { p.setTrash(true), c.privileges = {"EDIT_OBJECTS"}; },
         "FAULT_PRODUCT_IS_HIDDEN_OR_TRASH", 0},
        {"hidden", [](auto&, auto& p) { p.setHidden(true); }, "FAULT_PRODUCT_IS_HIDDEN_OR_TRASH", 0},
        {"hidden, for an editor", [](auto& c, auto& p) { p.setHidden(true), c.privileges = {"EDIT_OBJECTS"}; },
         "SUCCESS", 0},
        {"trash before VIP", [](auto& c, auto& p) { p.setTrash(true), p.setIsVip(true), c.vip = Text("NONE"); },
         "FAULT_PRODUCT_IS_HIDDEN_OR_TRASH", 0},
        {"VIP product, no VIP", [](auto& c, auto& p) { p.setIsVip(true), c.vip = Text("NONE"); },
         "FAULT_SENDER_NEEDS_VIP", 1},
        {"VIP product, status unknown", [](auto& c, auto& p) { p.setIsVip(true), c.vip = Text(); },
         "FAULT_SENDER_NEEDS_VIP", 1},
        {"VIP product, status unset", [](auto& c, auto& p) { p.setIsVip(true), c.vip = Text("unset"); },
         "FAULT_SENDER_NEEDS_VIP", 1},
        {"VIP product, gold VIP", [](auto& c, auto& p) { p.setIsVip(true), c.vip = Text("GOLD_VIP"); }, "SUCCESS", 0},
        {"VIP product, hidden VIP", [](auto& c, auto& p) { p.setIsVip(true), c.vip = Text("HIDDEN"); }, "SUCCESS", 0},
        {"VIP product, no VIP, editor",
         [](auto& c, auto& p) { p.setIsVip(true), c.vip = Text("NONE"), c.privileges = {"EDIT_OBJECTS"}; }, "SUCCESS",
         0},
        {"VIP before room", [](auto& c, auto& p) { p.setIsVip(true), c.vip = Text("NONE"), c.room = false; },
         "FAULT_SENDER_NEEDS_VIP", 1},
        {"no room context", [](auto& c, auto&) { c.room = false; }, "FAULT", 0},
        {"sender not placed", [](auto& c, auto&) { c.positions.erase(kSender); }, "FAULT", 0},
        {"recipient not placed", [](auto& c, auto&) { c.positions.erase(kRecipient); }, "FAULT", 0},
        {"error in the room check", [](auto& c, auto&) { c.throwInRoom = true; }, "FAULT_EXCEPTION", 0},
        {"error in the call", [](auto& c, auto&) { c.throwInCall = true; }, "FAULT_EXCEPTION", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These locals hide the fixture's members. A new sender per row is needed because a
        // successful send would otherwise put the same pair into its waiting time and spoil the
        // rows after it.
        ManualClock clock;
        FakeContext context;
        context.positions = this->context.positions;
        ClientInteractionProduct product;
        product.setSku(Text("kiss"));
        c.setUp(context, product);
        InteractionSender sender(clock, context);
        EXPECT_EQ(sender.send(&product, kSender, kRecipient)->val(), c.result);
        EXPECT_EQ(context.vipDialogs, c.vipDialogs);
        // The shop must be called exactly once on success and not at all after a fault.
        EXPECT_EQ(context.calls.size(), std::string(c.result) == "SUCCESS" ? 1u : 0u);
    }
    // A null product is answered with a plain fault before it is used, without an exception.
    EXPECT_EQ(sender.send(nullptr, kSender, kRecipient), ClientInteractionSendResult::FAULT);  // unknown sku
}

TEST_F(InteractionSenderTest, CallsTheShopWithTheSkuRecipientAndBothPositions) {
    EXPECT_EQ(send(), "SUCCESS");
    ASSERT_EQ(context.calls.size(), 1u);
    EXPECT_EQ(context.calls[0].sku, "kiss");
    EXPECT_EQ(context.calls[0].recipient, kRecipient);
    // The position objects from the context are handed on as they are, sender first and recipient
    // second.
    EXPECT_EQ(context.calls[0].from, context.positions[kSender]);
    EXPECT_EQ(context.calls[0].to, context.positions[kRecipient]);
}

TEST_F(InteractionSenderTest, OneSenderWaitsFifteenSecondsPerRecipient) {
    EXPECT_EQ(send(), "SUCCESS");
    // One millisecond short of the full wait.
    clock.advance(14999);
    EXPECT_EQ(send(), "FAULT_RECEIVER_IN_COOLDOWN");
    EXPECT_EQ(send(kOther), "SUCCESS");  // another recipient is not held back
    // Neither the refused attempt nor the send to kOther restarts the wait, so it ends 15 000 ms
    // after the first send.
    clock.advance(1);
    EXPECT_EQ(send(), "SUCCESS");  // 15 000 ms after the first
    EXPECT_EQ(send(), "FAULT_RECEIVER_IN_COOLDOWN");
    // The recipient sending back is another pair.
    EXPECT_EQ(sender.send(&product, kRecipient, kSender)->val(), "SUCCESS");
    // Four sends went through: two to the recipient, one to the other avatar and one back. The two
    // refused attempts did not reach the shop.
    EXPECT_EQ(context.calls.size(), 4u);
}

TEST_F(InteractionSenderTest, AFailedCallClearsOnlyTheWaitItSet) {
    // The wait is already set when the call is made, not when the service answers. The fault
    // callback is what takes it away again.
    EXPECT_EQ(send(), "SUCCESS");
    context.faults.at(0)();  // the service answers with a fault
    EXPECT_EQ(send(), "SUCCESS");
    // Moves past the second send's wait, so the third send replaces it with one of its own before
    // the second send's fault arrives.
    clock.advance(15000);
    EXPECT_EQ(send(), "SUCCESS");
    // Index 1 is the second send. If its callback simply erased the pair's entry, the third send
    // would lose its wait and the next line would succeed.
    context.faults.at(1)();  // a late fault of the second send keeps the third send's wait
    EXPECT_EQ(send(), "FAULT_RECEIVER_IN_COOLDOWN");

    // A call that throws sets no wait either.
    context.throwInCall = true;
    EXPECT_EQ(send(kOther), "FAULT_EXCEPTION");
    context.throwInCall = false;
    // The retry succeeds without advancing the clock, which shows that the failed attempt left no
    // wait behind.
    EXPECT_EQ(send(kOther), "SUCCESS");
}

TEST_F(InteractionSenderTest, AFaultAfterTheSenderIsGoneIsHarmless) {
    std::function<void()> fault;
    {
        InteractionSender shortLived(clock, context);
        EXPECT_EQ(shortLived.send(&product, kSender, kRecipient)->val(), "SUCCESS");
        // The callback is copied out so that it outlives the sender, as it would in a service that
        // is still waiting for an answer.
        fault = context.faults.back();
    }
    // There is nothing to compare here: the callback has to return quietly although the sender
    // that created it has been destroyed.
    fault();
}

}  // namespace
}  // namespace kalvo
