/*
 * Exercises the slot machine from a single reel up to a full spin against recorded remote calls.
 * Reel cases call step() by hand so frame numbers are exact, while window and mediator cases let
 * the event loop supply the frames. In a mediator case a press of spin records a lever request,
 * the test answers or faults it by index, and the reply's balance stays pending until the reels
 * rest, the window is off the screen or the context goes. Pending results, transaction ids and the
 * fade times of the buttons therefore decide the order of the steps in those cases.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "domain/Messages.gen.h"
#include "domain/Shared.gen.h"
#include "module/slotMachine/SlotMachineButton.h"
#include "module/slotMachine/SlotMachineCoinsDisplay.h"
#include "module/slotMachine/SlotMachineMediator.h"
#include "module/slotMachine/SlotMachineObjectMediator.h"
#include "module/slotMachine/SlotMachineRow.h"
#include "module/slotMachine/SlotMachineWindow.h"
#include "module/slotMachine/SlotWinningEffect.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Sprite.h"
#include "platform/loop/EventLoop.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "support/client/CasinoNeighbours.h"
#include "support/client/CoreTest.h"
#include "support/client/RecordingMember.h"
#include "support/ui/Named.h"
#include "uikit/view/images/FadeableButtonImage.h"
#include "uikit/view/windows/StandardDialog.h"

namespace kalvo {
namespace {

using testing::CasinoBus;
using testing::CasinoRpc;
using testing::CasinoUser;

// Builds a lever reply with its nested balance. The balance is the absolute amount to show after
// the spin, not a difference, and tid orders it against earlier balances, so a test that expects a
// commit needs a tid higher than the one committed before.
std::shared_ptr<CherryRedResult> result(const char* left, const char* middle, const char* right, double payout,
                                        int32_t balance, double tid) {
    auto r = std::make_shared<CherryRedResult>();
    r->setLeftSymbol(std::make_shared<CherryRedSymbol>(Text(left)));
    r->setMiddleSymbol(std::make_shared<CherryRedSymbol>(Text(middle)));
    r->setRightSymbol(std::make_shared<CherryRedSymbol>(Text(right)));
    r->setPayout(payout);
    auto b = std::make_shared<TransientBalance>();
    b->setBalance(balance);
    b->setTid(tid);
    r->setTransientBalance(b);
    return r;
}

// The casino case with the user holding 100 coins; the mediator's cases add its neighbours.
class SlotLoopTest : public testing::CasinoTest {
protected:
    SlotLoopTest() : CasinoTest(100) {}
};

// --- the reels

class SlotReelTest : public SlotLoopTest {
protected:
    // A reel as the window makes it, given its target before the first frame.
    std::shared_ptr<SlotMachineRow> reel(uint32_t start, int32_t turns) {
        auto r = std::make_shared<SlotMachineRow>();
        r->numTurns = turns;
        r->setStartIndex(start);
        // The listener adds to a counter that making a reel does not clear, so a test that makes
        // several reels must zero done itself. The single subscription member is overwritten with
        // each new reel, so only the latest one's completion is meant to be counted.
        completes = r->addEventListener(Text(SlotMachineRow::SPIN_COMPLETE), [this](platform::Event&) { ++done; });
        return r;
    }
    int done = 0;
    Subscription completes;
};

// Frame numbers count calls to step() after rollNow(), starting at 1. Two moments are told apart:
// the frame on which the reel no longer turns, and the later one on which it lies on its target
// and reports completion.
TEST_F(SlotReelTest, EachReelStopsTurningAndRestsOnTheFramesOfItsTable) {
    struct Case {
        uint32_t start;
        int32_t turns;
        int32_t target;
        int stopFrame;
        int restFrame;
    };
    // With the same start and turns, target 5 stops nine frames later than target 0 (50 against
    // 41) but needs only four frames to run out instead of six (54 - 50 against 47 - 41). Any
    // change to acceleration, top speed or run-out step shifts these numbers.
    const Case cases[] = {{0, 3, 0, 41, 47}, {4, 4, 0, 45, 51}, {5, 5, 0, 55, 61},
                          {0, 3, 5, 50, 54}, {4, 4, 5, 54, 58}, {5, 5, 5, 64, 68}};
    for (const auto& c : cases) {
        done = 0;
        auto r = reel(c.start, c.turns);
        r->setResultIndex(c.target);
        r->rollNow();
        // Zero means "not seen yet", which works because the frames count from 1. The limit of 100
        // ends the loop for a reel that never completes, leaving rested at 0 so that the
        // comparison fails instead of hanging.
        int stopped = 0, rested = 0;
        for (int frame = 1; frame <= 100 && !rested; ++frame) {
            r->step();
            if (!stopped && !r->isTurning()) stopped = frame;
            if (done) rested = frame;
        }
        EXPECT_EQ(stopped, c.stopFrame) << "start " << c.start << " target " << c.target;
        EXPECT_EQ(rested, c.restFrame) << "start " << c.start << " target " << c.target;
        EXPECT_EQ(r->position(), c.target * SlotMachineRow::SYMBOL_HEIGHT);
        // Coming to rest consumes the target: the index goes back to -1, so the next roll needs a
        // new one. The stop sound must have been counted once for the whole roll, not once per
        // frame of the run-out.
        EXPECT_EQ(r->endIndex(), -1);
        EXPECT_EQ(r->stopSoundCount(), 1);
    }
}

TEST_F(SlotReelTest, TheLeftReelAcceleratesWrapsAndSettlesThroughItsPositions) {
    auto r = reel(0, 3);
    r->setResult(std::make_shared<CherryRedSymbol>(Text("BAR")));
    r->rollNow();
    std::vector<double> positions;
    for (int frame = 1; frame <= 47; ++frame) {
        r->step();
        positions.push_back(r->position());
    }
    // The step grows by 5 each frame: 5, then 10, 15, 20, 25 and 30, which add up to 105 after six
    // frames.
    EXPECT_EQ(std::vector<double>(positions.begin(), positions.begin() + 6),
              (std::vector<double>{5, 15, 30, 50, 75, 105}));
    EXPECT_EQ(positions[15], 45);  // frame 16: the first wrap
    // Index 40 is frame 41, where the reel has stopped turning at 65. It then moves back by 15 a
    // frame through 50, 35, 20 and 5, overshoots to -10 on frame 46 and is set exactly on 0 on
    // frame 47.
    EXPECT_EQ(std::vector<double>(positions.begin() + 40, positions.end()),
              (std::vector<double>{65, 50, 35, 20, 5, -10, 0}));
    EXPECT_EQ(done, 1);
}

// A reel has to keep spinning for as long as the reply takes. The turn count is held at 2 or less
// while there is no target, so a late reply still finds turns left to make before the stop.
TEST_F(SlotReelTest, WithoutATargetNoReelPassesItsThirdTurnUntilOneComes) {
    for (auto [start, turns] : {std::pair<uint32_t, int32_t>{0, 3}, {4, 4}, {5, 5}}) {
        done = 0;
        auto r = reel(start, turns);
        r->rollNow();
        for (int frame = 0; frame < 500; ++frame) {
            r->step();
            // Checked after each of the 500 frames, because the count must not pass 2 even for a
            // moment. ASSERT ends the test at the first breach rather than reporting it again on
            // the remaining frames.
            ASSERT_LE(r->turns(), 2);
        }
        EXPECT_TRUE(r->isTurning());
        EXPECT_EQ(done, 0);
        // The late target: the reel makes its remaining turns, then runs out and rests on it.
        r->setResultIndex(2);
        int frames = 0;
        while (!done && frames < 400) {
            r->step();
            ++frames;
        }
        EXPECT_EQ(done, 1);
        EXPECT_EQ(r->position(), 2 * SlotMachineRow::SYMBOL_HEIGHT);
        // A lower bound rather than an exact count, since the reel may be anywhere in its turn
        // when the target arrives. It grows with the turns left beyond two: more than 12 frames
        // for a reel of 3 turns, more than 36 for one of 5.
        EXPECT_GT(frames, 12 * (turns - 2));
    }
}

TEST_F(SlotReelTest, ResetStopsAtTheRestPositionWithoutCompletingAndAStrangeSymbolKeepsTheTarget) {
    auto r = reel(4, 4);
    r->setResultIndex(1);
    // A symbol the reel does not know leaves the index set just before it untouched, so endIndex()
    // still reads 1.
    r->setResult(std::make_shared<CherryRedSymbol>(Text("DIAMOND")));
    EXPECT_EQ(r->endIndex(), 1);
    r->rollNow();
    for (int frame = 0; frame < 30; ++frame) r->step();
    r->reset();
    // These further steps show that reset() ends the roll for good: the reel stays at its start
    // index of 4, has lost its target and sends no completion that could be taken for a finished
    // spin.
    for (int frame = 0; frame < 100; ++frame) r->step();
    EXPECT_EQ(r->position(), 4 * SlotMachineRow::SYMBOL_HEIGHT);
    EXPECT_EQ(r->endIndex(), -1);
    EXPECT_FALSE(r->isTurning());
    EXPECT_EQ(done, 0);
}

TEST_F(SlotReelTest, TheLoopsFrameTickDrivesARolledReel) {
    auto r = reel(0, 3);
    r->setResultIndex(0);
    r->rollNow();
    // No step() call here: the reel gets its frames from the loop once it is rolled. 47 is the
    // rest frame of start 0, 3 turns and target 0, so one frame fewer would leave done at 0.
    loop->runFrames(47);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(r->position(), 0);
}

// --- displays, bets and the effect

TEST(SlotMachineCoinsDisplayTest, PadsOnTheLeftAndKeepsTheLastCells) {
    struct Case {
        int32_t cells;
        int32_t amount;
        const char* shown;
    };
    // Short amounts are filled with zeros up to the cell count, and long ones lose their leading
    // digits: 1234567 in six cells shows 234567, and 12345 in four shows 2345.
    const Case cases[] = {{6, 1234567, "234567"}, {2, 3, "03"}, {4, 12345, "2345"}, {4, 7, "0007"}, {4, 0, "0000"}};
    for (const auto& c : cases) EXPECT_EQ(SlotMachineCoinsDisplay::shownText(c.amount, c.cells), c.shown) << c.amount;
}

class SlotWindowTest : public SlotLoopTest {
protected:
    // The balance is set before the window is validated and gets its first frame, so the bet and
    // the buttons start out from it. Windows from earlier calls in the same test stay under root.
    std::shared_ptr<SlotMachineWindow> shown(int32_t balance) {
        auto w = std::make_shared<SlotMachineWindow>();
        w->setCurrentBalance(balance);
        root->addChild(w);
        w->validateNow();
        loop->runFrames(1);  // its creation completes
        return w;
    }
    std::shared_ptr<platform::Sprite> root = std::make_shared<platform::Sprite>();
};

TEST_F(SlotWindowTest, BetOneAndBetMaxFollowTheBalance) {
    struct Case {
        int32_t balance;
        std::vector<double> betOne;  // the bet after each press of BET ONE
        double betMax;
    };
    // The highest bet is the smaller of 3 and the balance, and BET ONE goes back to 1 after it.
    // From a starting bet of 1, a balance of 50 gives 2, 3, 1, 2; a balance of 2 gives 2, 1, 2; a
    // balance of 1 stays at 1.
    const Case cases[] = {{50, {2, 3, 1, 2}, 3}, {3, {2, 3, 1}, 3}, {2, {2, 1, 2}, 2}, {1, {1, 1}, 1}};
    for (const auto& c : cases) {
        auto w = shown(c.balance);
        std::vector<double> bets;
        for (std::size_t i = 0; i < c.betOne.size(); ++i) {
            w->pressBetOne();
            bets.push_back(w->bet());
        }
        EXPECT_EQ(bets, c.betOne) << c.balance;
        w->pressBetMax();
        EXPECT_EQ(w->bet(), c.betMax) << c.balance;
        EXPECT_EQ(testing::named<SlotMachineCoinsDisplay>(*w, "betCoinsDisplay")->shown(),
                  "0" + std::to_string(static_cast<int>(c.betMax)));
    }
}

// An empty purse forces the bet to 0 and blocks whatever would spend coins, while the pay table
// and the exit stay usable. When coins arrive the bet returns to 1 by itself.
TEST_F(SlotWindowTest, NoMoneyGreysBetsAndSpinUntilTheBalanceRises) {
    auto w = shown(0);
    EXPECT_EQ(w->bet(), 0);
    EXPECT_FALSE(testing::named<SlotMachineButton>(*w, "betOneButton")->usable());
    EXPECT_FALSE(testing::named<SlotMachineButton>(*w, "betMaxButton")->usable());
    EXPECT_TRUE(testing::named<FadeableButtonImage>(*w, "spinButtonImage")->isGrey());
    EXPECT_TRUE(testing::named<SlotMachineButton>(*w, "payTableButton")->usable());
    EXPECT_TRUE(testing::named<SlotMachineButton>(*w, "exitButton")->usable());

    w->setCurrentBalance(50);
    EXPECT_EQ(w->bet(), 1);
    EXPECT_FALSE(testing::named<FadeableButtonImage>(*w, "spinButtonImage")->isGrey());
    // Usable again only once the fade back has run.
    EXPECT_FALSE(testing::named<SlotMachineButton>(*w, "betOneButton")->usable());
    // Time has to pass as well as frames: the clock moves on by 300 first, and the two frames
    // after it let the buttons take up the finished fade.
    loop->advance(300);
    loop->runFrames(2);
    EXPECT_TRUE(testing::named<SlotMachineButton>(*w, "betOneButton")->usable());
    EXPECT_EQ(testing::named<SlotMachineButton>(*w, "betOneButton")->saturation(), 1);

    // A bet of 3 above a falling balance follows it.
    w->pressBetMax();
    w->setCurrentBalance(2);
    EXPECT_EQ(w->bet(), 2);
    EXPECT_EQ(testing::named<SlotMachineCoinsDisplay>(*w, "userCoinsDisplay")->shown(), "000002");
}

TEST_F(SlotWindowTest, ColoursChooseTheSpinButtonAndPayTableToggles) {
    auto w = shown(10);
    const std::pair<const char*, const char*> cases[] = {
        {"Red", "SpinButtonRed"}, {"Green", "SpinButtonRed"}, {"Yellow", "SpinButtonLila"}, {"Blue", "SpinButtonBlue"}};
    // The cases share one window, so each colour has to replace the picture left by the one
    // before. Red and Green use the same picture. Pink, which is not among the four, is set after
    // Blue and shows the blue one.
    for (auto [colour, picture] : cases) {
        w->setSlotMachineColor(Text(colour));
        EXPECT_EQ(w->spinButtonPicture().str(), picture) << colour;
    }
    w->setSlotMachineColor(Text("Pink"));
    EXPECT_EQ(w->spinButtonPicture().str(), "SpinButtonBlue");
    w->pressPayTable();
    EXPECT_EQ(w->viewState().str(), SlotMachineWindow::PAY_TABLE_STATE);
    w->pressPayTable();
    EXPECT_TRUE(w->viewState().empty());
}

TEST_F(SlotWindowTest, TheWinningEffectHoldsThenFadesAndTheButtonsWaitForAllThree) {
    for (bool mobile : {false, true}) {
        auto effectPtr = std::make_shared<SlotWinningEffect>(mobile);
        auto& effect = *effectPtr;
        // The mobile variant holds for 5 steps and fades by 0.2, the other for 50 steps and by
        // 0.1. A change to either pair in the effect must be repeated here.
        const int hold = mobile ? 5 : 50;
        const double fade = mobile ? 0.2 : 0.1;
        effect.start();
        std::vector<double> alphas;
        while (effect.running() && alphas.size() < 200) {
            effect.step();
            alphas.push_back(effect.alpha());
        }
        const int fades = static_cast<int>(std::lround(1 / fade));
        // The length is the hold, one more step at full alpha, then the fade: 50 + 1 + 10 = 61
        // steps, or 5 + 1 + 5 = 11 on mobile. Index hold is therefore still 1, and the next entry
        // is the first one dimmed.
        ASSERT_EQ(alphas.size(), static_cast<std::size_t>(hold + 1 + fades)) << mobile;
        EXPECT_EQ(alphas[static_cast<std::size_t>(hold)], 1) << mobile;
        EXPECT_NEAR(alphas[static_cast<std::size_t>(hold + 1)], 1 - fade, 1e-9) << mobile;
        EXPECT_EQ(effect.numChildren(), 0) << mobile;
    }

    auto w = shown(10);
    int finished = 0;
    auto sub =
        w->addEventListener(Text(SlotMachineWindow::WINNING_ANIMATION_FINISHED), [&](platform::Event&) { ++finished; });
    w->pressSpin();
    w->showWinningAnimation();
    // The spin is ended while the effects run, which leaves the winning animation as the reason
    // the buttons stay blocked below.
    w->setIsSpinning(false);
    ASSERT_EQ(w->effects().size(), 3u);
    EXPECT_EQ(w->effects()[0]->holdFrames(), 50);
    loop->runFrames(1);
    EXPECT_EQ(w->effects()[0]->frameCounter(), 1);
    // 55 frames in all is past the hold and inside the fade of the 61-step effect, so all three
    // effects must still exist. The ten frames that follow bring the total to 65, beyond the end,
    // and the finished event must come once for the three together.
    loop->runFrames(54);
    EXPECT_EQ(w->effects().size(), 3u);
    EXPECT_EQ(w->effects()[0]->frameCounter(), 55);
    EXPECT_FALSE(testing::named<SlotMachineButton>(*w, "betOneButton")->usable());
    EXPECT_TRUE(testing::named<FadeableButtonImage>(*w, "spinButtonImage")->isGrey());
    loop->runFrames(10);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(testing::named<FadeableButtonImage>(*w, "spinButtonImage")->isGrey());
}

// --- the mediator

// The slot machine's context with its neighbours: the user (balance 100 unless a test says
// otherwise, in the start room), the GUI manager, the world bus and the remote-call manager.
class SlotMachineMediatorTest : public SlotLoopTest {
protected:
    // The room is set before the context is created; its id later forms the subtopic of the win
    // announcement. The mediator already exists at this point, because member initializers run
    // before the constructor body.
    SlotMachineMediatorTest() {
        user->record->setCurrentRoom(Text("1-3100-0"));
        addNeighbours();
        facade->createContext(Text("com.kalvo.games::SlotMachine"), Text(), {}, {mediator});
    }
    void open(const char* colour = "Red") {
        Contexts::get("com.kalvo.games::SlotMachine")->as<ISlotMachine>().openSlotMachine(Text(colour));
        // The modal stack shows it.
        root->addChild(mediator->window());
        mediator->window()->validateNow();
        loop->runFrames(1);
    }
    // Replies to one recorded lever request, counted from 0 in the order they were sent. The
    // result travels as the value inside a ResultEvent, cast to the base Object first.
    void answer(std::size_t index, const std::shared_ptr<CherryRedResult>& r) {
        rpc->of("pullCherryRedLever")
            .at(index)
            .responder->result(
                Value(std::make_shared<ResultEvent>(Value(std::static_pointer_cast<Object>(r)), nullptr, nullptr)));
    }
    void fail(std::size_t index, const char* code) {
        rpc->of("pullCherryRedLever")
            .at(index)
            .responder->fault(
                Value(std::make_shared<FaultEvent>(std::make_shared<Fault>(Text(code), Text("no")), nullptr, nullptr)));
    }
    // Frames until the window asks for the commit (or a limit).
    int framesToCommit() {
        // Returns 0 when nothing is pending. The limit of 200 keeps a spin that never commits from
        // hanging the test.
        int frames = 0;
        while (mediator->pendingResult() && frames < 200) {
            loop->runFrames(1);
            ++frames;
        }
        return frames;
    }

    std::shared_ptr<SlotMachineMediator> mediator = std::make_shared<SlotMachineMediator>();
    std::shared_ptr<platform::Sprite> root = std::make_shared<platform::Sprite>();
};

TEST_F(SlotMachineMediatorTest, OpeningShowsTheMachineOnceInAKnownColourAndMarksTheAvatar) {
    // An empty colour falls back to Red. The second open reuses the machine already shown, so the
    // colour changes and the avatar is marked again, but the modal dialog is added only once.
    open("");
    EXPECT_EQ(mediator->window()->slotMachineColor().str(), "Red");
    open("Blue");
    EXPECT_EQ(mediator->window()->slotMachineColor().str(), "Blue");
    EXPECT_EQ(log->count("addModalDialog"), 1u);
    EXPECT_EQ(bus->games, (std::vector<std::string>{"slotMachine", "slotMachine"}));
    EXPECT_EQ(testing::named<SlotMachineCoinsDisplay>(*mediator->window(), "userCoinsDisplay")->shown(), "000100");
}

TEST_F(SlotMachineMediatorTest, TheBalanceChangesOnlyWhenTheThirdReelRests) {
    open();
    mediator->window()->pressBetMax();
    mediator->window()->pressSpin();
    ASSERT_EQ(rpc->of("pullCherryRedLever").size(), 1u);
    EXPECT_EQ(platform::toInt32(rpc->of("pullCherryRedLever")[0].args.at(0)), 3);
    // A second request while the first is outstanding goes nowhere.
    mediator->window()->pressSpin();
    EXPECT_EQ(rpc->of("pullCherryRedLever").size(), 1u);
    loop->runFrames(20);
    // The reply arrives in the middle of the spin, and the balance must still read 100 right after
    // it. The loss becomes visible at the commit, together with the window's own coin display: 100
    // - 3 = 97.
    answer(0, result("BAR", "SEVEN", "BELL", 0, 97, 5));
    EXPECT_EQ(user->shownBalance(), 100);
    const int frames = framesToCommit();
    EXPECT_GT(frames, 30);
    EXPECT_EQ(user->shownBalance(), 97);
    EXPECT_EQ(testing::named<SlotMachineCoinsDisplay>(*mediator->window(), "userCoinsDisplay")->shown(), "000097");
    EXPECT_EQ(mediator->window()->lastWin(), 0);
    EXPECT_FALSE(mediator->window()->isSpinning());
    EXPECT_TRUE(rpc->sent.empty());

    // A commit of an older transaction changes nothing.
    mediator->window()->pressSpin();
    loop->advance(300);
    // Transaction 4 is older than the committed 5, so its balance of 500 is dropped although the
    // spin itself runs to its end.
    answer(1, result("BAR", "BAR", "BAR", 0, 500, 4));
    framesToCommit();
    EXPECT_EQ(user->shownBalance(), 97);
}

TEST_F(SlotMachineMediatorTest, WinsAboveFourCoinsAreAnnouncedInTheRoom) {
    struct Case {
        double payout;
        bool announced;
    };
    for (const auto& c : {Case{4, false}, Case{5, true}}) {
        rpc->sent.clear();
        open();
        mediator->window()->pressSpin();
        // The requests of both cases pile up, so the last one is answered. The payout also serves
        // as the transaction id, which makes the second case (5) newer than the first (4).
        answer(rpc->of("pullCherryRedLever").size() - 1, result("BELL", "BELL", "BELL", c.payout, 104, c.payout));
        framesToCommit();
        EXPECT_EQ(mediator->window()->lastWin(), c.payout);
        EXPECT_TRUE(mediator->window()->winningEffectRunning());
        // The limit lies between the two cases: a payout of 4 sends nothing, 5 sends one message
        // to the public chat of the user's room.
        ASSERT_EQ(rpc->sent.size(), c.announced ? 1u : 0u) << c.payout;
        if (c.announced) {
            EXPECT_EQ(rpc->sent[0].subtopic, "publicChat.1-3100-0");
            EXPECT_EQ(rpc->sent[0].message->header("KalvoType").asText().str(), SlotMachineMediator::WON_MESSAGE_TYPE);
            auto body = rpc->sent[0].message->body.as<SlotMachineWonMessage>();
            ASSERT_TRUE(body);
            EXPECT_EQ(body->senderId(), 42);
            EXPECT_EQ(body->sender().str(), "Smalla");
            EXPECT_EQ(body->lastWin(), 5);
        }
        // 70 frames outlast the 61 steps of the effect, after which the winning sound must have
        // ended too.
        loop->runFrames(70);
        EXPECT_FALSE(mediator->window()->winningEffectRunning());
        EXPECT_FALSE(mediator->wonSoundPlaying());
    }
}

TEST_F(SlotMachineMediatorTest, OnlyMissingCoinsShowTheNoMoneyDialogAndEveryFaultResetsTheMachine) {
    open();
    mediator->window()->pressSpin();
    loop->runFrames(10);
    // A fault other than missing coins stops the reels at their start positions and leaves the
    // balance alone, without a dialog. The bet reads 3 afterwards, although no bet button was
    // pressed.
    fail(0, "Server.Processing");
    EXPECT_FALSE(mediator->noMoneyDialog());
    EXPECT_EQ(mediator->window()->rows()[0]->position(), 0);
    EXPECT_FALSE(mediator->window()->rows()[0]->isTurning());
    EXPECT_EQ(mediator->window()->bet(), 3);
    EXPECT_EQ(user->shownBalance(), 100);

    mediator->window()->pressSpin();
    fail(1, SlotMachineMediator::INSUFFICIENT_CREDIT);
    ASSERT_TRUE(mediator->noMoneyDialog());
    EXPECT_EQ(mediator->noMoneyDialog()->parent().get(), mediator->window().get());
    mediator->noMoneyDialog()->dispatchEvent(
        std::make_shared<platform::Event>(Text(StandardDialog::DIALOG_BUTTON_CLICKED)));
    // The click only asks for the dialog to close; it is gone after the loop has run once.
    loop->runOnce(0);
    EXPECT_FALSE(mediator->noMoneyDialog());
}

TEST_F(SlotMachineMediatorTest, AReplyWithoutAResultEndsTheSpinAsAFailedOne) {
    open();
    // Three replies that carry no lever result: null, a plain text and an object of another kind.
    // Each must free the machine completely, since the next pass presses spin again and expects
    // its own request at index i.
    const Value replies[] = {Value::null(), Value(Text("ok")), Value(makeObject())};
    for (std::size_t i = 0; i < std::size(replies); ++i) {
        SCOPED_TRACE(i);
        mediator->window()->pressSpin();
        loop->runFrames(10);
        ASSERT_TRUE(mediator->window()->rows()[0]->isTurning());
        rpc->of("pullCherryRedLever")
            .at(i)
            .responder->result(Value(std::make_shared<ResultEvent>(replies[i], nullptr, nullptr)));
        loop->advance(500);  // the buttons' fades back
        loop->runFrames(2);
        for (const auto& row : mediator->window()->rows()) {
            EXPECT_FALSE(row->isTurning());
            EXPECT_EQ(row->position(), static_cast<double>(row->startIndex() * SlotMachineRow::SYMBOL_HEIGHT));
        }
        EXPECT_FALSE(mediator->window()->isSpinning());
        EXPECT_FALSE(mediator->spinningSoundPlaying());
        EXPECT_FALSE(testing::named<FadeableButtonImage>(*mediator->window(), "spinButtonImage")->isGrey());
        EXPECT_TRUE(testing::named<SlotMachineButton>(*mediator->window(), "betOneButton")->usable());
        EXPECT_EQ(mediator->window()->bet(), 3);
        EXPECT_FALSE(mediator->noMoneyDialog()) << "coins were not missing";
        EXPECT_FALSE(mediator->pendingResult());
        EXPECT_EQ(user->shownBalance(), 100);
    }
    // The machine takes the next spin.
    mediator->window()->pressSpin();
    EXPECT_EQ(rpc->of("pullCherryRedLever").size(), std::size(replies) + 1);
}

TEST_F(SlotMachineMediatorTest, AReplyOffTheScreenOrAfterExitIsCommittedOnArrival) {
    // Covered by another dialog: committed at once, and the reels stand still again.
    open();
    mediator->window()->pressSpin();
    root->removeChild(mediator->window());
    // With the window off the stage the reels get no chance to rest, so waiting for them would
    // hold the balance back. The commit happens inside the reply itself, with no frame run in
    // between.
    answer(0, result("BAR", "BAR", "BAR", 2, 99, 7));
    EXPECT_EQ(user->shownBalance(), 99);
    EXPECT_FALSE(mediator->pendingResult());
    EXPECT_FALSE(mediator->window()->rows()[2]->isTurning());
    EXPECT_FALSE(mediator->window()->isSpinning());

    // EXIT before the reply: the context goes, the reply still commits its balance.
    root->addChild(mediator->window());
    mediator->window()->pressSpin();
    mediator->window()->pressExit();
    // Leaving is deferred to the next run of the loop, which is why the context is checked only
    // after it. The request outlives the context, and its newer transaction 8 still replaces the
    // balance of 99.
    loop->runOnce(0);
    EXPECT_FALSE(Contexts::available("com.kalvo.games::SlotMachine"));
    EXPECT_EQ(bus->games.back(), "none");
    answer(1, result("BAR", "BAR", "BAR", 0, 96, 8));
    EXPECT_EQ(user->shownBalance(), 96);
}

TEST_F(SlotMachineMediatorTest, ExitAfterTheReplyCommitsAtDisposal) {
    open();
    mediator->window()->pressSpin();
    answer(0, result("PLUM", "PLUM", "PLUM", 0, 98, 9));
    // Ten frames are too few for the reels to rest, so the result is still pending at the exit.
    // Disposal has to commit it, or the user would go on seeing 100.
    loop->runFrames(10);
    mediator->window()->pressExit();
    loop->runOnce(0);
    EXPECT_EQ(user->shownBalance(), 98);
}

TEST_F(SlotLoopTest, AClickOnTheMachineInTheRoomOpensTheSlotMachine) {
    auto log = std::make_shared<CallLog>();
    // A recording member takes the place of the slot machine, so the test sees only the call that
    // the click in the room causes, with Red as the colour passed along.
    facade->createContext(Text(SlotMachineObjectMediator::SLOT_MACHINE_CONTEXT), Text(), {},
                          {std::make_shared<testing::RecordingMember<ISlotMachine>>("SlotMachine", log)});
    facade->createContext(Text("com.kalvo.world2::Room1::M2_S"), Text(), {},
                          {std::make_shared<SlotMachineObjectMediator>()});
    Contexts::get("com.kalvo.world2::Room1::M2_S")
        ->facade()
        ->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    loop->runOnce(0);
    EXPECT_EQ(log->of("openSlotMachine"), (std::vector<std::string>{"openSlotMachine Red"}));
}

}  // namespace
}  // namespace kalvo
