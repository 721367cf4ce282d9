// Rock-paper-scissors on the round engine: the rule, the automatic move, the window's move
// buttons and hands, and whole games against a scripted opponent.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/games/events/MoveChoosenEvent.h"
#include "framework/games/model/GameResult.h"
#include "module/rockPaperScissors/HandAnimation.h"
#include "module/rockPaperScissors/KalvoModuleRockPaperScissors.h"
#include "module/rockPaperScissors/MoveButton.h"
#include "module/rockPaperScissors/RPSClips.h"
#include "module/rockPaperScissors/RockPaperScissorsMediator.h"
#include "module/rockPaperScissors/RockPaperScissorsMove.h"
#include "module/rockPaperScissors/RockPaperScissorsPanel.h"
#include "module/rockPaperScissors/RockPaperScissorsProxy.h"
#include "platform/display/MouseEvent.h"
#include "platform/loop/Random.h"
#include "support/games/GameWindowFixture.h"
#include "support/ui/Named.h"
#include "uikit/view/controls/CanvasSurroundedByAdverts.h"
#include "uikit/view/windows/StandardDialog.h"

namespace kalvo::rockPaperScissors {
namespace {

using gametest::GameWindowTest;
using M = RockPaperScissorsMove;
using W = GameWatcherEvent;

// The cases sit on both sides of each step: 0.39 × 2.5 = 0.975 gives 0, 0.4 × 2.5 = 1 gives 1,
// 0.79 × 2.5 = 1.975 still gives 1, and 0.8 × 2.5 = 2 gives 2. Scissors thus gets only the range
// from 0.8 up, half the share of either other move.
TEST(RockPaperScissorsRulesTest, TheAutomaticMoveIsFloorOfRTimesTwoAndAHalf) {
    const struct {
        double r;
        uint32_t move;
    } cases[] = {{0, M::ROCK},     {0.39, M::ROCK},    {0.4, M::PAPER},
                 {0.79, M::PAPER}, {0.8, M::SCISSORS}, {0.999, M::SCISSORS}};
    for (const auto& c : cases) EXPECT_EQ(RockPaperScissorsMediator::automaticMove(c.r), c.move) << c.r;
}

// All nine pairs are listed, and the result is told from the side of the first argument, the own
// move.
TEST(RockPaperScissorsRulesTest, TheOpponentsMoveDecidesByTheClassicRule) {
    const struct {
        uint32_t own, opponent;
        const char* result;
    } cases[] = {
        {M::ROCK, M::ROCK, GameResult::DRAW},         {M::PAPER, M::PAPER, GameResult::DRAW},
        {M::SCISSORS, M::SCISSORS, GameResult::DRAW}, {M::SCISSORS, M::ROCK, GameResult::LOST},
        {M::PAPER, M::ROCK, GameResult::WON},         {M::ROCK, M::PAPER, GameResult::LOST},
        {M::SCISSORS, M::PAPER, GameResult::WON},     {M::PAPER, M::SCISSORS, GameResult::LOST},
        {M::ROCK, M::SCISSORS, GameResult::WON},
    };
    // The results are C strings, so they are compared by their content and not by their address.
    for (const auto& c : cases)
        EXPECT_STREQ(RockPaperScissorsMediator::judge(c.own, c.opponent), c.result) << c.own << " " << c.opponent;
}

TEST(RockPaperScissorsRulesTest, TheModuleListsItsModelAndWindowMemberWithItsBundle) {
    std::vector<std::string> names;
    for (const ClassInfo* cls : KalvoModuleRockPaperScissors().getClassList()) names.emplace_back(cls->qualifiedName());
    // The whole list is compared, so the order counts too: the proxy comes before the mediator.
    EXPECT_EQ(names, (std::vector<std::string>{"com.kalvo.module.rockPaperScissors::RockPaperScissorsProxy",
                                               "com.kalvo.module.rockPaperScissors::RockPaperScissorsMediator"}));
    EXPECT_EQ(KalvoModuleRockPaperScissors().getResourceBundleDependencies(),
              (std::vector<Text>{Text("rockPaperScissors")}));
}

class RockPaperScissorsTest : public GameWindowTest {
protected:
    // Leaves each test with the window open and round 1 running. The game's name has to be set
    // before the controller and the game are started, and the frames in between let the window be
    // built before the running state reaches it.
    RockPaperScissorsTest() {
        game = "RockPaperScissors";
        startController();
        startGame(mediator);
        ui.runFrames(2);
        setState(W::STATE_RUNNING);
        ui.runFrames(1);
    }
    RockPaperScissorsPanel& panel() { return *mediator->panel(); }
    RockPaperScissorsProxy& proxy() { return *mediator->proxy(); }
    // Looks the button up by its name in the panel. Anything that is neither rock nor paper ends
    // at the scissors button, whose name there is "scissor".
    std::shared_ptr<MoveButton> button(uint32_t move) {
        return testing::named<rockPaperScissors::MoveButton>(panel(), move == M::ROCK    ? "rock"
                                                                      : move == M::PAPER ? "paper"
                                                                                         : "scissor");
    }
    void click(uint32_t move) {
        button(move)->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    }
    // One round: the opponent picks first, the own click answers with the result, then the
    // opponent's result arrives; the hands play out and the result shows for 3 s.
    void round(uint32_t own, uint32_t opponent) {
        receive("playerReady");
        // The opponent is ready already, so this click can send the own result without waiting for
        // a further message.
        click(own);
        receive("playerResult", Value(static_cast<int>(opponent)));
        // The round is counted only once the own hand has played out, so the frames have to run
        // before the clock is moved on.
        ui.runFrames(RPSHandClip::FRAMES + 1);
        // Carries the game past the result display into the next round. Without it, a following
        // click would fall into the old round, which takes only one pick.
        ui.loop().advance(3000);
    }
    // Created by its initializer, because the constructor body passes it to startGame.
    std::shared_ptr<RockPaperScissorsMediator> mediator = std::make_shared<RockPaperScissorsMediator>();
};

TEST_F(RockPaperScissorsTest, TheWindowOpensAsTheGameWindowWithItsSounds) {
    EXPECT_EQ(log->of("addWindow"), (std::vector<std::string>{"addWindow rockPaperScissorsWindow"}));
    EXPECT_DOUBLE_EQ(panel().width(), 500);
    EXPECT_DOUBLE_EQ(panel().height(), 400);
    EXPECT_TRUE(panel().isSticky());
    EXPECT_FALSE(panel().resizable());
    // The container the mediator hands out must be the very object that the panel shows.
    EXPECT_EQ(mediator->gameContainer(), panel().container());
    ASSERT_TRUE(panel().container()->banner());
    EXPECT_DOUBLE_EQ(panel().container()->banner()->refreshInterval(), 0);
    EXPECT_EQ(log->of("addSound").size(), 5u);
    EXPECT_NE(log->of("addSound")[0].find("rockPaperScissors/chooseMove.mp3"), std::string::npos);
    EXPECT_EQ(proxy().opponentName().str(), "Bobba");
    EXPECT_EQ(proxy().currentRound(), 1u);
    EXPECT_EQ(proxy().selfTimeLeft(), 10);
    EXPECT_TRUE(testing::named<platform::HBox>(panel(), "decisionCanvas")->visible());
}

TEST_F(RockPaperScissorsTest, TheMoveButtonsShowThePickAndTakeOnePickPerRound) {
    for (uint32_t m : {M::ROCK, M::PAPER, M::SCISSORS}) {
        EXPECT_DOUBLE_EQ(button(m)->imageScale(), MoveButton::SMALL);
        EXPECT_DOUBLE_EQ(button(m)->alpha(), 1);
    }
    // While nothing is chosen, the size just follows the pointer: full size on roll-over, small
    // again on roll-out.
    auto rock = button(M::ROCK);
    rock->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::ROLL_OVER), false));
    EXPECT_DOUBLE_EQ(rock->imageScale(), 1);
    rock->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::ROLL_OUT), false));
    EXPECT_DOUBLE_EQ(rock->imageScale(), MoveButton::SMALL);
    click(M::PAPER);
    // The frame lets the panel take over the pick before size and alpha are read.
    ui.runFrames(1);
    // Only the readiness goes out on the click. The move itself is not sent while nothing has been
    // heard from the opponent.
    EXPECT_EQ(controller->sent, (std::vector<std::string>{"playerReady round 1"}));
    EXPECT_EQ(log->of("playSound"), (std::vector<std::string>{"playSound rockPaperScissors/chooseMove.mp3 0"}));
    EXPECT_DOUBLE_EQ(button(M::PAPER)->imageScale(), 1);
    EXPECT_DOUBLE_EQ(button(M::PAPER)->alpha(), 1);
    EXPECT_DOUBLE_EQ(button(M::ROCK)->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(button(M::SCISSORS)->alpha(), 0.5);
    // The chosen one stays large when the pointer leaves it; a second click chooses nothing.
    auto paper = button(M::PAPER);
    paper->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::ROLL_OVER), false));
    paper->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::ROLL_OUT), false));
    EXPECT_DOUBLE_EQ(paper->imageScale(), 1);
    click(M::ROCK);
    // Still the one message from the first pick.
    EXPECT_EQ(controller->sent.size(), 1u);
}

TEST_F(RockPaperScissorsTest, BothHandsPlayAndTheOwnHandsEndShowsTheRoundForThreeSeconds) {
    // Counts the end events of the own hand alone; the round's result hangs on that hand.
    int finished = 0;
    auto listen = panel().myHand()->addEventListener(Text(HandAnimation::ANIMATION_FINISHED),
                                                     [&finished](Event&) { ++finished; });
    click(M::ROCK);
    // The click came first this time, so the opponent's result is what releases the own move, sent
    // as 0 for rock.
    receive("playerResult", Value(static_cast<int>(M::SCISSORS)));
    EXPECT_EQ(controller->sent, (std::vector<std::string>{"playerReady round 1", "playerResult 0 round 1"}));
    EXPECT_FALSE(proxy().showPossibleMoves());
    auto own = std::dynamic_pointer_cast<RPSHandClip>(panel().myHand()->clipInstance());
    auto other = std::dynamic_pointer_cast<RPSHandClip>(panel().opponentHand()->clipInstance());
    ASSERT_TRUE(own && other);
    EXPECT_EQ(own->move(), M::ROCK);
    EXPECT_EQ(other->move(), M::SCISSORS);
    // A horizontal scale of -1 mirrors the hand, so the same kind of clip serves both sides.
    EXPECT_DOUBLE_EQ(panel().opponentHand()->scaleX(), -1);
    // Nothing counts before the own hand has played out.
    EXPECT_EQ(proxy().won(), 0u);
    // Runs a little past the clip's last frame, so that the end event has certainly been handled;
    // the clip must then rest on that last frame.
    ui.runFrames(RPSHandClip::FRAMES + 2);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(own->currentFrame(), RPSHandClip::FRAMES);
    EXPECT_EQ(proxy().won(), 1u);
    EXPECT_TRUE(proxy().showingResult());
    EXPECT_TRUE(std::dynamic_pointer_cast<RPSStars>(panel().cloudStarAnimation()->clipInstance()));
    EXPECT_EQ(log->of("playSound").back(), "playSound rockPaperScissors/wonRound.mp3 0");
    ui.runFrames(1);
    // Marks are counted from zero: one won round lights mark 0 and leaves mark 1 off.
    EXPECT_EQ(panel().markColor(true, 0), RockPaperScissorsPanel::MARK_ON);
    EXPECT_EQ(panel().markColor(true, 1), RockPaperScissorsPanel::MARK_OFF);
    // The hand ended within the last three frames; the result shows for 3 s from then.
    ui.loop().advance(2800);
    EXPECT_EQ(proxy().currentRound(), 1u);
    // 2800 is short of the three seconds and 2800 + 400 = 3200 is beyond them, whichever of the
    // last frames ended the hand.
    ui.loop().advance(400);
    // The next round: the stars are gone, the hands still show the last moves.
    EXPECT_EQ(proxy().currentRound(), 2u);
    EXPECT_FALSE(proxy().showingResult());
    EXPECT_FALSE(panel().cloudStarAnimation()->clipInstance());
    // The very same clip object is still in place, so the new round has not built the hand anew.
    EXPECT_EQ(panel().myHand()->clipInstance(), own);
    EXPECT_EQ(proxy().selfTimeLeft(), 10);
}

TEST_F(RockPaperScissorsTest, ThreeWonRoundsToOneWinTheGameAndCountTheBadge) {
    // The rounds go win, loss, draw, win, win, which makes three to one with a draw that counts
    // for neither side.
    round(M::ROCK, M::SCISSORS);
    round(M::ROCK, M::PAPER);
    round(M::ROCK, M::ROCK);
    round(M::PAPER, M::ROCK);
    // After four rounds it stands at two wins, one loss and one draw, so the game is still open
    // and nothing may have been reported.
    EXPECT_TRUE(client.rpcCalls().calls.empty());
    round(M::SCISSORS, M::PAPER);
    EXPECT_EQ(proxy().won(), 3u);
    EXPECT_EQ(proxy().lost(), 1u);
    EXPECT_EQ(proxy().draw(), 1u);
    // The counter has moved on after the fifth round although the game is already decided.
    EXPECT_EQ(proxy().currentRound(), 6u);
    // The dialog is looked for only after one more frame has run.
    ui.runFrames(1);
    auto dialog = std::dynamic_pointer_cast<StandardDialog>(panel().container()->getChildByName("gameResult"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->headline()->resource.str(), "game_wonGameHeader");
    EXPECT_FALSE(dialog->dialogImageSource().isUndefined());
    EXPECT_EQ(log->of("playSound").back(), "playSound rockPaperScissors/wonGame.mp3 0");
    EXPECT_EQ(log->of("taskCompleted"), (std::vector<std::string>{"taskCompleted triggerWonAGame"}));
    EXPECT_EQ(posts(), (std::vector<std::string>{"postDualPlayerGameActivity RockPaperScissors 1002 WIN"}));
    // The badge's name has no final s, unlike the name of the game in the post above; the two
    // strings are not interchangeable.
    EXPECT_EQ(log->of("incrementBadge"), (std::vector<std::string>{"incrementBadge RockPaperScissor"}));
    EXPECT_EQ(log->count("finish"), 1u);
}

TEST_F(RockPaperScissorsTest, ThreeLostRoundsLoseTheGameWithoutTheTask) {
    // Loss, win, loss, loss: the one won round must not keep the third loss from ending the game.
    round(M::ROCK, M::PAPER);
    round(M::PAPER, M::ROCK);
    round(M::PAPER, M::SCISSORS);
    round(M::SCISSORS, M::ROCK);
    EXPECT_EQ(proxy().lost(), 3u);
    EXPECT_EQ(log->count("taskCompleted"), 0u);
    EXPECT_EQ(posts(), (std::vector<std::string>{"postDualPlayerGameActivity RockPaperScissors 1002 LOSE"}));
    // The badge goes up for a lost game as well; only the task is kept for a win.
    EXPECT_EQ(log->of("incrementBadge"), (std::vector<std::string>{"incrementBadge RockPaperScissor"}));
    EXPECT_EQ(log->of("playSound").back(), "playSound rockPaperScissors/looseGame.mp3 0");
    // The clouds of the last lost round are gone once its display time is over.
    EXPECT_TRUE(std::dynamic_pointer_cast<RPSClouds>(panel().cloudStarAnimation()->clipInstance()) == nullptr);
}

TEST_F(RockPaperScissorsTest, WithoutAClickTheGameChoosesAfterTenSecondsWithoutSound) {
    ui.loop().random().reseed(42);
    // A second generator with the same seed foretells the loop's next draw. This holds only as
    // long as nothing else draws from the loop's generator before the automatic move does.
    platform::Random same(42);
    const uint32_t expected = RockPaperScissorsMediator::automaticMove(same.next());
    // The round started a frame ago.
    ui.loop().advance(9900);
    EXPECT_TRUE(controller->sent.empty());
    // Together with the 9900 before it and the frame run in the constructor, this crosses the ten
    // seconds; 9900 and one frame alone do not.
    ui.loop().advance(100);
    EXPECT_EQ(controller->sent, (std::vector<std::string>{"playerReady round 1"}));
    EXPECT_EQ(static_cast<uint32_t>(platform::toInt32(proxy().currentSelection())), expected);
    EXPECT_EQ(log->count("playSound"), 0u);
}

TEST_F(RockPaperScissorsTest, AMoveOutsideTheGameIsDropped) {
    click(M::ROCK);
    // Too large, negative, fractional, a text and no value at all: none of them is one of the
    // numbers 0 to 2 that stand for a move. Even the text "1" is refused and not converted.
    for (const Value& move : {Value(7), Value(-1), Value(1.5), Value(Text("1")), Value()})
        receive("playerResult", move);
    // An accepted move would have sent the own result and set a hand in motion, so both are
    // checked to be absent.
    EXPECT_EQ(controller->sent, (std::vector<std::string>{"playerReady round 1"}));
    EXPECT_FALSE(panel().myHand()->clipInstance());
    // The dropped messages have not used up the round: a valid move that comes later is still
    // answered.
    receive("playerResult", Value(2));
    EXPECT_EQ(controller->sent.back(), "playerResult 0 round 1");
}

TEST_F(RockPaperScissorsTest, ACancelDuringTheHandsStillShowsTheRoundButStartsNoOther) {
    click(M::ROCK);
    receive("playerResult", Value(static_cast<int>(M::SCISSORS)));
    // The cancel arrives when both moves are known but the hands are still playing, before the
    // round has been counted.
    setState(W::STATE_CANCELED);
    ui.runFrames(RPSHandClip::FRAMES + 2);
    EXPECT_EQ(proxy().won(), 1u);
    EXPECT_TRUE(proxy().showingResult());
    // Well beyond the three seconds after which the next round would otherwise open.
    ui.loop().advance(5000);
    EXPECT_EQ(proxy().currentRound(), 1u);
    EXPECT_EQ(log->count("incrementBadge"), 0u);
    // A canceled game is not reported to the server, even though one round was won.
    EXPECT_TRUE(client.rpcCalls().calls.empty());
}

}  // namespace
}  // namespace kalvo::rockPaperScissors
