/*
 * Runs a DailyBonusMediator among recording neighbours and checks when it loads the wheels, opens
 * them, charges, spins and hands out prizes. A test usually calls prepared(), which creates the
 * context, enters a room to trigger the descriptions request and answers it; then it presses a
 * wheel's start and answers the spin with spinResult() or spinFault(). The replies go to the
 * responder of the latest recorded request, so that request must exist first. Neighbour calls land
 * in one shared log, server calls in the recording RPC manager, and time moves only when a test
 * advances the loop.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "core/features/FeatureHost.h"
#include "core/utils/TickProvider.h"
#include "domain/Shared.gen.h"
#include "module/dailyBonus/DailyBonusCanvas.h"
#include "module/dailyBonus/DailyBonusMediator.h"
#include "module/dailyBonus/DailyBonusToolbarItem.h"
#include "platform/display/MouseEvent.h"
#include "platform/loop/EventLoop.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "support/client/CasinoNeighbours.h"
#include "support/client/CoreTest.h"
#include "support/client/RecordingMember.h"

namespace kalvo {
namespace {

using testing::CasinoBus;
using testing::CasinoRpc;
using testing::CasinoUser;

constexpr const char* kContext = "com.kalvo.games::DailyBonus";

// Builds one wheel description as the server would send it. Without a given cool-down the wheel is
// ready at once.
std::shared_ptr<JackpotSpinDescription> wheel(const char* id, double price, std::vector<std::string> rewards,
                                              uint32_t cooldown = 0) {
    auto d = std::make_shared<JackpotSpinDescription>();
    d->setWheelId(Text(id));
    d->setPrice(price);
    auto list = makeArray();
    for (const auto& r : rewards) list->push(Value(Text(r)));
    d->setRewards(list);
    d->setCooldown(cooldown);
    return d;
}

// "com.kalvo::Billing": keeps the two callbacks of the last billing screen.
class Billing : public testing::LambdaMediator, public IBilling::Unbuilt {
public:
    Billing() : LambdaMediator(Text("Billing"), {&IBilling::desc}) {}
    // Neither callback is run here. A test calls charge or close itself, at the moment it chooses,
    // or leaves the screen unanswered.
    void showBillingScreen(std::shared_ptr<Function> onCharge, std::shared_ptr<Function> onClose) override {
        charge = std::move(onCharge);
        close = std::move(onClose);
        ++shown;
    }
    std::shared_ptr<Function> charge, close;
    int shown = 0;
};

// The wheels' context with the casino's neighbours (the user with 50 coins, in a second session),
// the tick provider, billing, adverts and app rating.
class DailyBonusTest : public testing::CasinoTest {
protected:
    // The balance of 50 is the figure the prices below are chosen around: 50 is just affordable,
    // 51 is one too many.
    DailyBonusTest() : CasinoTest(50) {
        // A second session makes the first room entry trigger the request. In a first session
        // prepared(), which enters one room, would have no request to answer.
        user->own->setSessionCount(2);
        addNeighbours();
        facade->createContext(contexts::TickProvider, Text(), {}, {std::make_shared<TickProvider>()});
        facade->createContext(contexts::Billing, Text(), {}, {billing});
        facade->createContext(contexts::AppRating, Text(), {}, {rating});
        facade->createContext(contexts::Adverts, Text(), {}, {adverts});
    }
    void start() { facade->createContext(Text(kContext), Text(), {}, {mediator}); }
    // Calls the wheels' own context directly instead of going through the bus, so the entry
    // arrives even after the mediator has dropped its interest there.
    void enterRoom() { Contexts::get(kContext)->as<IRoomChangeListener>().enterRoom(Text("1-3100-0")); }
    std::vector<testing::RecordingRPCManager::Call> asked() const { return rpc->of("getJackpotSpinDescriptions"); }
    // Answers the last descriptions request with the four wheels (the free one's cool-down given).
    void describe(uint32_t freeCooldown, double superPrice = 50) {
        // Of these wheels WHEEL_GIGA has no slot. It stands in the middle, so matching wheels to
        // slots by position instead of by id would go wrong.
        auto list =
            makeArray({Value(wheel("WHEEL_FREE", 0, {"1:a:coins", "2:b:coins"}, freeCooldown)),
                       Value(wheel("WHEEL_SUPER", superPrice, {"100:x:coins", "5:y:dimes", "3:z:energy"})),
                       Value(wheel("WHEEL_GIGA", 10, {"9:q:coins"})), Value(wheel("WHEEL_MEGA", 200, {"1:m:coins"})),
                       Value(wheel("WHEEL_ULTRA", 500, {"1:u:coins"}))});
        asked().back().responder->result(Value(std::make_shared<ResultEvent>(Value(list), nullptr, nullptr)));
    }
    // The order is fixed: the room entry sends the request that describe() answers, and the loop
    // then runs what is due without moving time on.
    void prepared(uint32_t freeCooldown = 3600, double superPrice = 50) {
        start();
        enterRoom();
        describe(freeCooldown, superPrice);
        loop->runOnce(0);
    }
    std::shared_ptr<platform::AsyncMessage> message(const char* type) {
        auto m = std::make_shared<platform::AsyncMessage>();
        m->setHeader("KalvoType", Value(Text(type)));
        return m;
    }
    // Answers the latest spin. The index picks the reward from the wheel's list, and -1 means that
    // the spin was refused. The piggybacked messages are those the mediator has to deliver, at
    // once or when the wheel stops.
    void spinResult(int32_t index, std::vector<std::shared_ptr<platform::AsyncMessage>> piggyback,
                    uint32_t cooldown = 0) {
        auto r = std::make_shared<JackpotSpinResult>();
        r->setRewardIndex(index);
        r->setCooldown(cooldown);
        auto list = makeArray();
        for (auto& m : piggyback) list->push(Value(std::static_pointer_cast<Object>(m)));
        r->setPiggyback(list);
        rpc->of("spinJackpot")
            .back()
            .responder->result(
                Value(std::make_shared<ResultEvent>(Value(std::static_pointer_cast<Object>(r)), nullptr, nullptr)));
    }
    // Fails the latest spin as a server fault, which brings neither an index nor messages.
    void spinFault() {
        rpc->of("spinJackpot")
            .back()
            .responder->fault(Value(std::make_shared<FaultEvent>(
                std::make_shared<Fault>(Text("Server.Processing"), Text("x")), nullptr, nullptr)));
    }
    // Asked from the mediator on every use, because some tests replace the mediator and with it
    // the view.
    std::shared_ptr<DailyBonusCanvas> view() const { return mediator->view(); }

    // Shares the fixture's log with the adverts member, so calls to either are counted in one
    // place.
    std::shared_ptr<testing::RecordingMember<IAppRating>> rating =
        std::make_shared<testing::RecordingMember<IAppRating>>("AppRating", log);
    std::shared_ptr<testing::RecordingMember<IRewardedVideosAdverts>> adverts =
        std::make_shared<testing::RecordingMember<IRewardedVideosAdverts>>("Adverts", log);
    std::shared_ptr<Billing> billing = std::make_shared<Billing>();
    std::shared_ptr<DailyBonusMediator> mediator = std::make_shared<DailyBonusMediator>();
};

TEST_F(DailyBonusTest, TheWheelsArePreparedAtTheFirstEntryOrAtTheThirdInTheFirstSession) {
    for (int32_t sessions : {2, 1}) {
        user->own->setSessionCount(sessions);
        // Each pass starts with a mediator that has seen no entries; the old one would bring its
        // state along.
        mediator = std::make_shared<DailyBonusMediator>();
        // The recorder outlives the context, so requests of the previous pass would otherwise be
        // counted again.
        rpc->calls->calls.clear();
        start();
        const std::size_t triggerEntry = sessions == 1 ? 3 : 1;
        for (std::size_t entry = 1; entry <= 5; ++entry) {
            enterRoom();
            // Five entries for one expected request: the count must turn to 1 at the trigger entry
            // and stay there.
            EXPECT_EQ(asked().size(), entry >= triggerEntry ? 1u : 0u) << sessions << " entry " << entry;
        }
        EXPECT_FALSE(bus->interested("enterRoom"));
        // Frees the context name for the next pass.
        facade->deleteContext(Text(kContext));
    }
}

TEST_F(DailyBonusTest, AReadyFreeWheelOpensByItselfAndACoolDownCountsInTheToolbar) {
    // A cool-down of 0 means that the free wheel is ready, which is what opens the dialog without
    // a click.
    prepared(0);
    EXPECT_EQ(log->of("addModalDialog").size(), 1u);
    EXPECT_EQ(log->count("addToolbarItem"), 1u);
    EXPECT_EQ(view()->price("slot1"), 50);
    EXPECT_EQ(view()->rewards("slot3")->length(), 1u);
    // The giga wheel is no wheel of the table: its rewards are not waited for.
    EXPECT_EQ(view()->viewState().str(), "load");
    // Pins the length of the load state: still "load" after 999 ms, "free" at exactly 1000.
    loop->advance(999);
    EXPECT_EQ(view()->viewState().str(), "load");
    loop->advance(1);
    EXPECT_EQ(view()->viewState().str(), "free");
}

TEST_F(DailyBonusTest, ACoolDownKeepsTheWheelsClosedAndCountsDown) {
    // An hour of cool-down: the toolbar item appears with the remaining time, but no dialog is
    // opened.
    prepared(3600);
    EXPECT_EQ(log->count("addModalDialog"), 0u);
    EXPECT_EQ(mediator->toolbarItem()->seconds(), 3600u);
    loop->advance(1000);
    EXPECT_EQ(mediator->toolbarItem()->seconds(), 3599u);
    EXPECT_EQ(DailyBonusToolbarItem::countdownText(3599), "0:59:59");
    loop->advance(1000);
    EXPECT_EQ(view()->viewState().str(), "pay");
    // The free wheel cannot start while it cools down.
    view()->pressStart("slot0");
    EXPECT_TRUE(rpc->of("spinJackpot").empty());
    // Two seconds have already passed, so this goes two seconds beyond the end. The remaining time
    // must stop at 0 and not run past it.
    loop->advance(3600 * 1000);
    EXPECT_EQ(mediator->remainingSeconds(), 0u);
    view()->pressStart("slot0");
    EXPECT_EQ(rpc->of("spinJackpot").size(), 1u);
    // The free wheel's price is 0, so its spin leaves the 50 coins alone.
    EXPECT_EQ(user->shownBalance(), 50);
}

TEST_F(DailyBonusTest, NotOnAPhone) {
    features::enable(features::mobile);
    // With a cool-down of 0 the dialog would open elsewhere, so here the phone feature alone keeps
    // it shut.
    prepared(0);
    EXPECT_EQ(log->count("addModalDialog"), 0u);
    EXPECT_EQ(rpc->userHandlers.size(), 1u);
}

TEST_F(DailyBonusTest, APriceEqualToTheBalanceSpinsAndAFailedOrRefusedSpinGivesItBack) {
    // Price and balance are both 50. The comparison has to admit equality, and the charge takes
    // the shown balance to 0.
    prepared(3600, 50);
    view()->pressStart("slot1");
    ASSERT_EQ(rpc->of("spinJackpot").size(), 1u);
    EXPECT_EQ(rpc->of("spinJackpot")[0].args.at(0).asText().str(), "WHEEL_SUPER");
    EXPECT_EQ(user->shownBalance(), 0);
    // A second start while it spins charges nothing more.
    view()->pressStart("slot1");
    EXPECT_EQ(rpc->of("spinJackpot").size(), 1u);
    // A fault returns the 50 coins and clears the chosen slot; without the latter the next start
    // would be taken for one during a spin.
    spinFault();
    EXPECT_EQ(user->shownBalance(), 50);
    EXPECT_TRUE(view()->rewardFor().isNull());

    view()->pressStart("slot1");
    EXPECT_EQ(user->shownBalance(), 0);
    // A refusal is a proper reply, so its message is still delivered, and at once, as there is no
    // prize to wait for. The coins come back and no rating is triggered.
    spinResult(-1, {message("a.Refused")});
    EXPECT_EQ(user->shownBalance(), 50);
    EXPECT_EQ(rpc->delivered.size(), 1u);
    EXPECT_EQ(log->count("triggerAppRating"), 0u);
    EXPECT_EQ(view()->viewState().str(), "pay");
}

TEST_F(DailyBonusTest, AWonSpinDeliversItsMessagesOnlyOnceTheWheelStoppedAndRatesThePrize) {
    prepared(0, 20);
    view()->pressStart("slot1");
    spinResult(0, {message("a.Prize"), message("b.Prize")});
    // The reply is in, but the wheel is still turning. Delivering now would reveal the prize
    // before the wheel shows it.
    EXPECT_TRUE(rpc->delivered.empty());
    EXPECT_EQ(view()->reward().str(), "100:x:coins");
    // Once the run-out time has passed the messages go out in the order received, and the rating
    // follows. The balance stays at 50 - 20 = 30, as a won spin is not refunded.
    loop->advance(DailyBonusCanvas::RUN_OUT_MS);
    ASSERT_EQ(rpc->delivered.size(), 2u);
    EXPECT_EQ(rpc->delivered[0]->header("KalvoType").asText().str(), "a.Prize");
    EXPECT_EQ(log->of("triggerAppRating").size(), 1u);
    EXPECT_EQ(user->shownBalance(), 30);

    // A reward equal to the second argument grades 2, another reward in coins 1, anything else 0.
    // A text without a currency field, such as "5", also grades 0.
    const std::tuple<const char*, const char*, int32_t> ratings[] = {{"100:x:coins", "100:x:coins", 2},
                                                                     {"5:y:coins", "100:x:coins", 1},
                                                                     {"5:y:dimes", "100:x:coins", 0},
                                                                     {"5", "100:x:coins", 0}};
    for (const auto& [reward, first, grade] : ratings) EXPECT_EQ(DailyBonusMediator::ratingFor(reward, first), grade);
}

TEST_F(DailyBonusTest, TooFewCoinsOpenTheBillingWhoseChargeSpinsAndWhoseCloseDoesNot) {
    // One coin more than the balance, the smallest price that must lead to the billing screen.
    prepared(3600, 51);
    view()->pressStart("slot1");
    ASSERT_EQ(billing->shown, 1);
    EXPECT_TRUE(rpc->of("spinJackpot").empty());
    billing->close->call(Args());
    // Closing without a charge has to free the slot, or the second start below would be ignored.
    EXPECT_TRUE(view()->rewardFor().isNull());
    EXPECT_TRUE(rpc->of("spinJackpot").empty());
    view()->pressStart("slot1");
    // The new balance is set before the charge callback runs, as that callback starts the spin.
    // The charge then shows 100 - 51 = 49.
    user->record->setBalance(100);
    billing->charge->call(Args());
    EXPECT_EQ(rpc->of("spinJackpot").size(), 1u);
    EXPECT_EQ(user->shownBalance(), 49);
}

// A start the billing screen never answers (billing off, the payment wall, a billing context
// that fails to load) leaves every wheel spinnable, and a late answer to it spins nothing.
TEST_F(DailyBonusTest, AnUnansweredBillingScreenLeavesTheWheelsSpinnable) {
    for (const bool billingOn : {false, true}) {
        SCOPED_TRACE(billingOn ? "billing on" : "billing off");
        if (billingOn)
            features::enable(features::billing);
        else
            features::disable(features::billing);
        // Each pass needs its own mediator, an empty call record and a screen count of 0, since
        // all three outlive the context that is deleted at the end of the pass.
        mediator = std::make_shared<DailyBonusMediator>();
        rpc->calls->calls.clear();
        billing->shown = 0;
        prepared(0, 51);
        view()->pressStart("slot1");
        EXPECT_EQ(billing->shown, billingOn ? 1 : 0);
        EXPECT_TRUE(rpc->of("spinJackpot").empty());
        // The start of slot1 is still unanswered here. If it held the wheels, this start would
        // send nothing.
        view()->pressStart("slot0");
        ASSERT_EQ(rpc->of("spinJackpot").size(), 1u);
        EXPECT_EQ(rpc->of("spinJackpot")[0].args.at(0).asText().str(), "WHEEL_FREE");
        if (billingOn) {
            // The first start's billing screen closes with a charge only now: no second spin.
            user->record->setBalance(100);
            // The balance of 100 would now cover the 51 coins, so it is not a lack of coins that
            // stops the second spin: the late answer belongs to a start that has been superseded.
            billing->charge->call(Args());
            billing->close->call(Args());
            EXPECT_EQ(rpc->of("spinJackpot").size(), 1u);
            // The late close must not clear the slot either, as the spin of slot0 is still waiting
            // for its reply.
            EXPECT_EQ(view()->rewardFor().str(), "slot0");
        }
        facade->deleteContext(Text(kContext));
    }
}

// The reply of a spin whose wheel a toolbar click stopped still delivers its prize and cool-down,
// and the wheels spin again afterwards.
TEST_F(DailyBonusTest, AToolbarClickBeforeTheSpinsReplyDeliversTheReplyWhenItComes) {
    prepared(0, 20);
    view()->pressStart("slot0");
    mediator->toolbarItem()->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    // The click stops the wheel although the server has not answered yet, so no turning wheel is
    // left to time the delivery.
    EXPECT_FALSE(view()->spinning());
    spinResult(1, {message("a.Prize")}, 7200);
    // Delivered without any advance of the loop, because there is no run-out to wait for.
    EXPECT_EQ(rpc->delivered.size(), 1u);
    EXPECT_EQ(mediator->remainingSeconds(), 7200u);
    EXPECT_FALSE(mediator->hasPendingResult());
    EXPECT_TRUE(view()->rewardFor().isNull());
    // Describes the wheels with the cool-down the spin's reply brought. Waiting out the load time
    // then makes the start of slot1 possible; it is the second spin after the free one.
    describe(7200, 20);
    loop->advance(DailyBonusMediator::LEAVE_LOAD_MS);
    view()->pressStart("slot1");
    EXPECT_EQ(rpc->of("spinJackpot").size(), 2u);
}

TEST_F(DailyBonusTest, AToolbarClickDuringASpinCompletesItFirst) {
    prepared(0, 20);
    view()->pressStart("slot0");
    // Here the reply comes before the click, so the prize is held back for the wheel to stop. The
    // click has to release it at once, without the run-out time.
    spinResult(1, {message("a.Prize")}, 7200);
    mediator->toolbarItem()->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    EXPECT_EQ(rpc->delivered.size(), 1u);
    EXPECT_EQ(mediator->remainingSeconds(), 7200u);
    // The click also asks for fresh descriptions, the second request after that of the room entry,
    // and the view returns to "load" until they arrive.
    EXPECT_EQ(asked().size(), 2u);
    EXPECT_EQ(view()->viewState().str(), "load");
}

TEST_F(DailyBonusTest, ADescriptionsFaultRemovesTheWheelsAndTheToolbarItem) {
    start();
    enterRoom();
    // Answers the first request with a fault. Without descriptions there is nothing to show, so
    // the whole context goes and takes its toolbar item with it.
    asked().back().responder->fault(Value(
        std::make_shared<FaultEvent>(std::make_shared<Fault>(Text("Server.Processing"), Text("x")), nullptr, nullptr)));
    EXPECT_FALSE(Contexts::available(kContext));
    EXPECT_EQ(log->count("removeToolbarItem"), 1u);
}

}  // namespace
}  // namespace kalvo
