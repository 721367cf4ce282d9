// The penalty shoot-out on the round engine: the roles, the judging of a shot, the automatic
// move, the goal sequence, the window's rows and counter, and whole games against a scripted
// opponent.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "framework/games/model/GameResult.h"
#include "framework/games/view/GameStatusOverlayBase.h"
#include "module/penaltyGame/KalvoModulePenaltyGame.h"
#include "module/penaltyGame/PenaltyGame.texts.h"
#include "module/penaltyGame/PenaltyGameClips.h"
#include "module/penaltyGame/PenaltyGameMediator.h"
#include "module/penaltyGame/PenaltyGameMove.h"
#include "module/penaltyGame/PenaltyGameParts.h"
#include "module/penaltyGame/PenaltyGameProxy.h"
#include "module/penaltyGame/PenaltyGameUI.h"
#include "platform/display/MouseEvent.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/loop/Random.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "support/games/GameWindowFixture.h"
#include "support/ui/Named.h"
#include "uikit/view/controls/CanvasSurroundedByAdverts.h"
#include "uikit/view/windows/StandardDialog.h"

namespace kalvo::penaltyGame {
namespace {

using gametest::GameWindowTest;
using M = PenaltyGameMove;
using W = GameWatcherEvent;

TEST(PenaltyGameRulesTest, TheAutomaticMoveRoundsRTimesTwoHalvesUpInTheOwnRole) {
    const struct {
        double r;
        const char* shot;
        const char* save;
    } cases[] = {{0, M::SHOOT_LEFT, M::CATCH_LEFT},        {0.2499, M::SHOOT_LEFT, M::CATCH_LEFT},
                 {0.25, M::SHOOT_MIDDLE, M::CATCH_MIDDLE}, {0.7499, M::SHOOT_MIDDLE, M::CATCH_MIDDLE},
                 {0.75, M::SHOOT_RIGHT, M::CATCH_RIGHT},   {0.9999, M::SHOOT_RIGHT, M::CATCH_RIGHT}};
    for (const auto& c : cases) {
        // The flag tells whether the user shoots, so the same draw becomes a shot or a catch on
        // the same side. EXPECT_STREQ compares the letters, not the pointers.
        EXPECT_STREQ(PenaltyGameMediator::automaticMove(c.r, true), c.shot) << c.r;
        EXPECT_STREQ(PenaltyGameMediator::automaticMove(c.r, false), c.save) << c.r;
    }
    // Over many draws left, middle and right come 1 : 2 : 1.
    platform::Random random(7);
    // The fixed seed makes the draws the same in every run. With 40000 of them the shares have a
    // standard deviation of at most 0.0025, so 0.01 leaves ample room.
    int counts[3] = {};
    for (int i = 0; i < 40000; ++i) {
        const std::string_view side = M::side(PenaltyGameMediator::automaticMove(random.next(), true));
        ++counts[side == "Left" ? 0 : side == "Middle" ? 1 : 2];
    }
    EXPECT_NEAR(counts[0] / 40000.0, 0.25, 0.01);
    EXPECT_NEAR(counts[1] / 40000.0, 0.5, 0.01);
    EXPECT_NEAR(counts[2] / 40000.0, 0.25, 0.01);
}

// Goes through all nine pairs and judges each from both ends. The two clients work out the result
// on their own, so their answers must be opposite for the same pair or the scores would drift
// apart.
TEST(PenaltyGameRulesTest, ASaveIsOnlyACatchOnTheSideOfTheShot) {
    const char* shots[] = {M::SHOOT_LEFT, M::SHOOT_MIDDLE, M::SHOOT_RIGHT};
    const char* catches[] = {M::CATCH_LEFT, M::CATCH_MIDDLE, M::CATCH_RIGHT};
    for (int s = 0; s < 3; ++s)
        for (int c = 0; c < 3; ++c) {
            const bool saved = s == c;
            // The shooter wins a goal, the keeper a save; both sides see the same pair.
            EXPECT_STREQ(PenaltyGameMediator::judge(shots[s], catches[c], true),
                         saved ? GameResult::LOST : GameResult::WON)
                << shots[s] << catches[c];
            // The own move comes first and the flag says whether it is the shot, so here the
            // arguments swap and the expected result turns round.
            EXPECT_STREQ(PenaltyGameMediator::judge(catches[c], shots[s], false),
                         saved ? GameResult::WON : GameResult::LOST)
                << shots[s] << catches[c];
        }
}

TEST(PenaltyGameRulesTest, TheInviterShootsInRoundsOneAndThree) {
    const struct {
        uint32_t round;
        bool inviter;
        bool invited;
    } cases[] = {{1, true, false}, {2, false, true}, {3, true, false}, {4, false, true}, {5, true, false}};
    // Runs the same five rounds for both users with a new proxy each, since the role is carried
    // over from round to round.
    for (bool beginner : {true, false}) {
        PenaltyGameProxy proxy;
        // The role must be set before round 1, because that round keeps it and the later ones flip
        // it.
        proxy.setUserIsBeginner(beginner);
        proxy.setUserIsShooting(beginner);
        std::vector<std::string> changes;
        auto listen = proxy.addEventListener(Text("propertyChange"), [&changes](platform::Event& e) {
            if (auto* c = dynamic_cast<platform::PropertyChangeEvent*>(&e)) changes.push_back(c->property().str());
        });
        for (const auto& c : cases) {
            proxy.setCurrentRound(c.round);
            EXPECT_EQ(proxy.userIsShooting(), beginner ? c.inviter : c.invited) << c.round;
        }
        // The role flips at every round; the first round keeps the role set at the start.
        EXPECT_EQ(std::count(changes.begin(), changes.end(), "userIsShooting"), 4);
        // Each of the five rounds is announced, the first included, while the role changes on
        // entering rounds 2 to 5 and so is announced four times.
        EXPECT_EQ(std::count(changes.begin(), changes.end(), "currentRound"), 5);
    }
}

TEST(PenaltyGameRulesTest, TheModuleListsItsModelAndWindowMemberWithItsBundle) {
    std::vector<std::string> names;
    for (const ClassInfo* cls : KalvoModulePenaltyGame().getClassList()) names.emplace_back(cls->qualifiedName());
    // The vectors are compared in order, so the proxy has to stay listed before the mediator.
    EXPECT_EQ(names, (std::vector<std::string>{"com.kalvo.module.penaltyGame::PenaltyGameProxy",
                                               "com.kalvo.module.penaltyGame::PenaltyGameMediator"}));
    EXPECT_EQ(KalvoModulePenaltyGame().getResourceBundleDependencies(), (std::vector<Text>{Text("penaltyGame")}));
}

TEST(PenaltyGameRulesTest, TheCounterTurnsRedBelowFourAndWhiteAtTen) {
    MessageDisplayContainer panel;
    // One panel goes through all the steps because the colour depends on what came before. 5 is
    // still red after 0, although 4 was white after 10: below 4 it turns red, and not until 10
    // does it turn white again.
    const struct {
        int32_t value;
        uint32_t color;
    } steps[] = {{8, MessageDisplayContainer::WHITE}, {10, MessageDisplayContainer::WHITE},
                 {4, MessageDisplayContainer::WHITE}, {3, MessageDisplayContainer::RED},
                 {0, MessageDisplayContainer::RED},   {5, MessageDisplayContainer::RED},
                 {10, MessageDisplayContainer::WHITE}};
    for (const auto& s : steps) {
        panel.setTimeLeft(s.value);
        EXPECT_EQ(panel.timeLeftColor(), s.color) << s.value;
    }
}

// Fixture for a shoot-out whose opponent is scripted. A test plays with clicks on the real buttons
// and queued results, and reads the outcome from the proxy, the window, controller->sent and the
// log.
class PenaltyGameTest : public GameWindowTest {
protected:
    // True makes this user the inviter, who shoots in round 1. This is the opposite default to the
    // memory fixture, where the user is invited.
    explicit PenaltyGameTest(bool iInitiated = true) {
        auto texts = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("penaltyGame"));
        for (const auto& [key, text] : std::vector<std::pair<const char*, const char*>>{
                 {"windowTitle", "Soccer"},
                 {"shootingExplanationText", "Where would you like to shoot the ball from?"},
                 {"goalKeepingExplanationText", "Where do you want to protect the goal?"},
                 {"timeOutAutomaticMoveText", "Direction was chosen automatically"},
                 {"resultTextShotGool", "Goal!"},
                 {"resultTextShotNoGool", "Unfortunately, the goalie saved the ball."},
                 {"resultTextCatched", "Caught!"},
                 {"resultTextNotCatched", "Unfortunately, a goal was scored."},
                 {"adUrl", "%{ads.06_football_468x60}"}})
            texts->set(Text(key), Value(Text(text)));
        platform::ResourceManager::getInstance().addResourceBundle(texts);
        // The profile is named and attached to the client's user before the game starts, as the
        // window shows this name next to the own score.
        ownProfile->setName(Text("Kalle"));
        record->setProfile(ownProfile);
        client.user(std::make_shared<UserData>(record));
        game = "PenaltyGame";
        startController();
        startGame(mediator, iInitiated);
        ui.runFrames(2);
    }
    void run() {
        setState(W::STATE_RUNNING);
        ui.runFrames(1);
    }
    PenaltyGameUI& window() { return *mediator->window(); }
    PenaltyGameProxy& proxy() { return *mediator->proxy(); }
    // The two rows are different classes, so each is cast to their common base for the conditional
    // to have one type.
    PenaltyButtonsRow& row(bool shooting) {
        return shooting ? static_cast<PenaltyButtonsRow&>(
                              *testing::named<penaltyGame::ShooterButtonsUI>(window(), "shooterButtons"))
                        : static_cast<PenaltyButtonsRow&>(
                              *testing::named<penaltyGame::KeeperButtonsUI>(window(), "keeperButtons"));
    }
    // The move itself decides the row, not the current role. A test can therefore click a button
    // of the hidden row or one that is already disabled, and the game has to cope with it.
    void click(const char* move) {
        auto button = row(M::isShot(move)).button(move);
        ASSERT_TRUE(button);
        button->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    }
    // Plays the shot clip and, after a goal, the goal message to their ends.
    void playOut() { ui.runFrames(PenaltyGameClip::SHOT_FRAMES + PenaltyGameClip::GOAL_FRAMES + 4); }
    // One round: the opponent announces, the own click answers with the result, the opponent's
    // result arrives; the clips play out and the result shows for 3 s.
    void round(const char* own, const char* opponent) {
        // The opponent's announcement must come first. With it the click is sent straight away as
        // the result; without it the click sends just "playerReady" and keeps the move back.
        receive("playerReady");
        click(own);
        receive("playerResult", Value(Text(opponent)));
        playOut();
        // The result text stands for 3 s before the next round begins or, after the fourth, the
        // game ends.
        ui.loop().advance(3000);
        ui.runFrames(1);
    }
    // These members are built before the constructor body runs, which uses all three.
    std::shared_ptr<PenaltyGameMediator> mediator = std::make_shared<PenaltyGameMediator>();
    std::shared_ptr<MyProfileInfoImpl> ownProfile = std::make_shared<MyProfileInfoImpl>();
    std::shared_ptr<ProtectedUserData> record = std::make_shared<ProtectedUserData>();
};

TEST_F(PenaltyGameTest, TheWindowOpensWithTheRoleOfRoundOneAndTheCounterAtEight) {
    EXPECT_EQ(log->of("addWindow"), (std::vector<std::string>{"addWindow PenaltyGameWindow"}));
    EXPECT_DOUBLE_EQ(window().width(), 500);
    EXPECT_DOUBLE_EQ(window().height(), 400);
    EXPECT_TRUE(window().isSticky());
    EXPECT_FALSE(window().resizable());
    EXPECT_EQ(window().title().str(), "Soccer");
    EXPECT_EQ(mediator->gameContainer(), window().container());
    ASSERT_TRUE(window().container()->banner());
    EXPECT_EQ(window().container()->banner()->toolboxUrl().str(), "%{ads.06_football_468x60}");
    EXPECT_EQ(log->of("addSound").size(), 5u);
    EXPECT_EQ(proxy().opponentName().str(), "Bobba");
    EXPECT_EQ(window().opponentName()->text().str(), "Bobba");
    EXPECT_EQ(window().ownName()->text().str(), "Kalle");
    // Waiting: the inviter's shot row and explanation under the overlay, the counter at 8.
    EXPECT_TRUE(proxy().userIsBeginner());
    EXPECT_TRUE(proxy().userIsShooting());
    EXPECT_TRUE(testing::named<penaltyGame::ShooterButtonsUI>(window(), "shooterButtons")->visible());
    EXPECT_FALSE(testing::named<penaltyGame::KeeperButtonsUI>(window(), "keeperButtons")->visible());
    EXPECT_EQ(testing::named<penaltyGame::MessageDisplayContainer>(window(), "messagePanel")->message().str(),
              "Where would you like to shoot the ball from?");
    EXPECT_EQ(testing::named<penaltyGame::MessageDisplayContainer>(window(), "messagePanel")->timeLeft(), 8);
    EXPECT_TRUE(mediator->gameWaitPanel());
    // The score is a clip whose frame is one more than the goals: frame 1 shows 0, and a first
    // goal moves it to frame 2.
    EXPECT_EQ(window().ownScore()->currentFrame(), 1);
    EXPECT_EQ(window().opponentScore()->currentFrame(), 1);
    run();
    EXPECT_EQ(proxy().currentRound(), 1u);
    // The counter rests at 8 while waiting and starts each round at 10.
    EXPECT_EQ(testing::named<penaltyGame::MessageDisplayContainer>(window(), "messagePanel")->timeLeft(), 10);
    EXPECT_EQ(testing::named<penaltyGame::MessageDisplayContainer>(window(), "messagePanel")->timeLeftColor(),
              MessageDisplayContainer::WHITE);
}

// The game's texts may arrive after its window opened: the role's explanation, set while the
// bundle was missing, shows once the bundle comes, not only from the next round on.
TEST_F(PenaltyGameTest, TheExplanationSetBeforeTheTextsArrivedShowsOnceTheyDo) {
    auto& resources = platform::ResourceManager::getInstance();
    // Brings about the state of a late bundle: the fixture has already loaded it, so it is taken
    // away again and the manager is told to update.
    resources.removeResourceBundle(Text("en_US"), Text("penaltyGame"));
    resources.update();
    auto panel = testing::named<penaltyGame::MessageDisplayContainer>(window(), "messagePanel");
    // Passes the resource and not a finished text. That is what allows the panel to look it up
    // again when the bundle arrives.
    panel->setMessage(texts::penaltyGame::shootingExplanationText);
    ui.runFrames(1);
    // Checks just that the text is not there yet, without fixing what a missing resource looks
    // like.
    EXPECT_NE(panel->messageText()->text().str(), "Where would you like to shoot the ball from?");
    auto texts = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("penaltyGame"));
    texts->set(Text("shootingExplanationText"), Value(Text("Where would you like to shoot the ball from?")));
    resources.addResourceBundle(texts);
    resources.update();
    ui.runFrames(1);
    // The label on screen and the panel's message must both follow, since either could keep the
    // old lookup.
    EXPECT_EQ(panel->messageText()->text().str(), "Where would you like to shoot the ball from?");
    EXPECT_EQ(panel->message().str(), "Where would you like to shoot the ball from?");
}

// Before the game runs the waiting overlay lies over the buttons: a pointer there reaches the
// overlay, not a move that the first round's start would throw away.
TEST_F(PenaltyGameTest, WhileWaitingTheOverlayCoversTheButtonsAndTheRoundUncoversThem) {
    // Takes the topmost object under the middle of a button and climbs its parents until it meets
    // the button or the overlay. The climb is needed because a hit may land on a child such as a
    // picture or a label.
    const auto reached = [&](const char* move) {
        auto button = row(true).button(move);
        // Hit tests work in stage coordinates, so the centre, half the width and half the height,
        // is converted from the button's own.
        const auto centre = button->localToGlobal(platform::Point{button->width() / 2, button->height() / 2});
        for (std::shared_ptr<platform::DisplayObject> at = ui.stage().hitTarget(centre.x, centre.y); at;
             at = at->parent()) {
            if (at.get() == button.get()) return std::string("button");
            if (at.get() == static_cast<platform::DisplayObject*>(mediator->gameWaitPanel().get()))
                return std::string("overlay");
        }
        return std::string("nothing");
    };
    ASSERT_TRUE(mediator->gameWaitPanel());
    for (const char* move : {M::SHOOT_LEFT, M::SHOOT_MIDDLE, M::SHOOT_RIGHT})
        EXPECT_EQ(reached(move), "overlay") << move;
    run();
    // The overlay slides out (half a second in, half out) before the buttons are free.
    ui.loop().advance(1100);
    // The loop has passed the second that the slide in and out takes; the frames then bring the
    // window up to date before the hit tests.
    ui.runFrames(2);
    for (const char* move : {M::SHOOT_LEFT, M::SHOOT_MIDDLE, M::SHOOT_RIGHT})
        EXPECT_EQ(reached(move), "button") << move;
}

TEST_F(PenaltyGameTest, TheCatchRowMarksThePickAndTheShotRowOnlyDisablesTheOthers) {
    run();
    click(M::SHOOT_RIGHT);
    // The opponent has not announced itself, so the click sends word that a move was made but not
    // which one.
    EXPECT_EQ(controller->sent, (std::vector<std::string>{"playerReady round 1"}));
    EXPECT_EQ(log->of("playSound"), (std::vector<std::string>{"playSound penalty/chooseMove.mp3 0"}));
    auto& shots = row(true);
    EXPECT_FALSE(shots.button(M::SHOOT_RIGHT)->selected());
    EXPECT_EQ(std::string(shots.button(M::SHOOT_LEFT)->shownPicture()), "normal");
    EXPECT_FALSE(shots.button(M::SHOOT_LEFT)->enabled());
    EXPECT_FALSE(shots.takesClicks());
    // The row is disabled after the first pick, yet the event still reaches the button. The second
    // click must add no line to what was sent.
    click(M::SHOOT_RIGHT);
    EXPECT_EQ(controller->sent.size(), 1u) << "one pick per round";

    auto& catches = row(false);
    // Makes the keeper's row usable although the user shoots in this round. This part tests the
    // looks of the row, not the course of the game.
    catches.resetButtons();
    click(M::CATCH_LEFT);
    // A catch keeps its pick highlighted as "over" and greys the others, while the shot row above
    // leaves the pictures as they were.
    EXPECT_TRUE(catches.button(M::CATCH_LEFT)->selected());
    EXPECT_EQ(std::string(catches.button(M::CATCH_LEFT)->shownPicture()), "over");
    EXPECT_EQ(std::string(catches.button(M::CATCH_MIDDLE)->shownPicture()), "inactive");
    EXPECT_EQ(std::string(catches.button(M::CATCH_RIGHT)->shownPicture()), "inactive");
    EXPECT_FALSE(catches.takesClicks());
}

TEST_F(PenaltyGameTest, ASaveShowsTheShotThenTheResultWithoutGoalMessage) {
    run();
    click(M::SHOOT_LEFT);
    receive("playerResult", Value(Text(M::CATCH_LEFT)));
    // The arrival of the opponent's result releases the own move: first the announcement, then the
    // result with the shot chosen earlier.
    EXPECT_EQ(controller->sent, (std::vector<std::string>{"playerReady round 1", "playerResult ShootLeft round 1"}));
    ASSERT_TRUE(window().shotAnimation());
    // The clip's name is made of the shot followed by the catch, so both clients play the same
    // scene whoever shoots.
    EXPECT_EQ(window().shotAnimation()->name().str(), "PenaltyGameShootLeftCatchLeft");
    EXPECT_FALSE(testing::named<penaltyGame::MessageDisplayContainer>(window(), "messagePanel")->visible());
    EXPECT_FALSE(testing::named<Bitmap>(window(), "PenaltyGameIdleKeeper")->visible());
    // Two frames beyond the clip's length let it end and the result come up. The clip then stays
    // on its last frame instead of starting over.
    ui.runFrames(PenaltyGameClip::SHOT_FRAMES + 2);
    EXPECT_FALSE(window().goalMessage()) << "a save plays no goal message";
    EXPECT_EQ(window().shotAnimation()->currentFrame(), PenaltyGameClip::SHOT_FRAMES);
    EXPECT_FALSE(window().shotAnimation()->isPlaying());
    EXPECT_EQ(proxy().lastResultText().str(), "Unfortunately, the goalie saved the ball.");
    ASSERT_TRUE(window().messageWindow());
    EXPECT_TRUE(window().messageWindow()->parent());
    EXPECT_EQ(proxy().won(), 0u);
    // The result shows for 3 s from the shot's end, within the last two frames.
    ui.loop().advance(2800);
    // At most two frames of the 3 s had passed before, so after 2800 ms the result still stands.
    // Another 400 ms make at least 3200 and the next round has begun.
    EXPECT_EQ(proxy().currentRound(), 1u);
    ui.loop().advance(400);
    ui.runFrames(1);
    // Round 2: the inviter keeps goal; the result and the shot are gone, the counter is back.
    EXPECT_EQ(proxy().currentRound(), 2u);
    EXPECT_FALSE(proxy().userIsShooting());
    EXPECT_FALSE(window().shotAnimation());
    // The message window is taken off the display but kept, while the shot animation is dropped
    // altogether.
    EXPECT_FALSE(window().messageWindow()->parent());
    EXPECT_TRUE(testing::named<penaltyGame::KeeperButtonsUI>(window(), "keeperButtons")->visible());
    EXPECT_FALSE(testing::named<penaltyGame::ShooterButtonsUI>(window(), "shooterButtons")->visible());
    EXPECT_TRUE(testing::named<Bitmap>(window(), "PenaltyGameIdleKeeper")->visible());
    EXPECT_EQ(testing::named<penaltyGame::MessageDisplayContainer>(window(), "messagePanel")->message().str(),
              "Where do you want to protect the goal?");
    EXPECT_EQ(testing::named<penaltyGame::MessageDisplayContainer>(window(), "messagePanel")->timeLeft(), 10);
}

TEST_F(PenaltyGameTest, AGoalPlaysTheGoalMessageBeforeTheScoreAndTheText) {
    run();
    click(M::SHOOT_LEFT);
    receive("playerResult", Value(Text(M::CATCH_MIDDLE)));
    ui.runFrames(PenaltyGameClip::SHOT_FRAMES + 2);
    ASSERT_TRUE(window().goalMessage());
    EXPECT_TRUE(window().goalMessage()->parent()) << "the goal message plays";
    // The order protects the surprise: were the score raised at the end of the shot, it would give
    // the goal away before its message has played.
    EXPECT_EQ(proxy().won(), 0u) << "the score changes only with the result text";
    EXPECT_FALSE(window().messageWindow());
    ui.runFrames(PenaltyGameClip::GOAL_FRAMES + 2);
    // As with the result window, the goal message object still exists afterwards and has just lost
    // its parent.
    EXPECT_FALSE(window().goalMessage()->parent());
    EXPECT_EQ(proxy().won(), 1u);
    EXPECT_EQ(window().ownScore()->currentFrame(), 2);
    EXPECT_EQ(proxy().lastResultText().str(), "Goal!");
}

TEST_F(PenaltyGameTest, WithoutAClickTheTimeoutTextComesAndTheMoveASecondLater) {
    // The loop's generator and a second one get the same seed, so the first number of the copy
    // foretells the automatic move. This holds as long as nothing else draws from the loop's
    // generator before the timeout.
    ui.loop().random().reseed(42);
    platform::Random same(42);
    const std::string expected = PenaltyGameMediator::automaticMove(same.next(), true);
    run();
    // With the frames already run this reaches the end of the ten seconds. The text and the hidden
    // buttons come first, the move follows a second later.
    ui.loop().advance(9950);
    ui.runFrames(1);
    EXPECT_EQ(testing::named<penaltyGame::MessageDisplayContainer>(window(), "messagePanel")->timeLeft(), 0);
    EXPECT_EQ(testing::named<penaltyGame::MessageDisplayContainer>(window(), "messagePanel")->timeLeftColor(),
              MessageDisplayContainer::RED);
    EXPECT_EQ(testing::named<penaltyGame::MessageDisplayContainer>(window(), "messagePanel")->message().str(),
              "Direction was chosen automatically");
    EXPECT_FALSE(testing::named<penaltyGame::ShooterButtonsUI>(window(), "shooterButtons")->visible());
    EXPECT_TRUE(controller->sent.empty());
    // 900 ms are still inside that second and the next 200 ms go past it, which brackets the
    // moment of sending.
    ui.loop().advance(900);
    EXPECT_TRUE(controller->sent.empty());
    ui.loop().advance(200);
    // The opponent was not ready, so the automatic move is announced like a clicked one and its
    // direction stays back.
    EXPECT_EQ(controller->sent, (std::vector<std::string>{"playerReady round 1"}));
    EXPECT_EQ(platform::toDisplayText(proxy().currentSelection()).str(), expected);
    // The click sound belongs to a real pick and is not played for an automatic one.
    EXPECT_EQ(log->count("playSound"), 0u);
    EXPECT_EQ(log->count("timeout"), 0u);
}

// The opponent was ready, so the automatic move went out as the round's result; a click that
// still reaches a button in that round is not sent as a second result of the round.
TEST_F(PenaltyGameTest, AClickAfterTheAutomaticMoveSendsNoSecondResult) {
    run();
    receive("playerReady");
    // Ten seconds of countdown and one second of delay, with 100 ms to spare.
    ui.loop().advance(11100);
    ASSERT_EQ(controller->sent.size(), 1u);
    const std::string automatic = controller->sent.front();
    const std::string chosen = platform::toDisplayText(proxy().currentSelection()).str();
    // Clicks a direction that differs from the automatic one, so a wrongly accepted click would
    // show in the stored selection as well as in the sent lines.
    click(chosen == M::SHOOT_LEFT ? M::SHOOT_RIGHT : M::SHOOT_LEFT);
    EXPECT_EQ(controller->sent, (std::vector<std::string>{automatic}));
    EXPECT_EQ(platform::toDisplayText(proxy().currentSelection()).str(), chosen);
}

TEST_F(PenaltyGameTest, ACancelAfterTheCountdownSendsNoAutomaticMove) {
    run();
    // Lands in the second between the end of the countdown and the automatic move, when the move
    // is already scheduled. The 2 s after the cancel go well past the time it was due.
    ui.loop().advance(10050);
    setState(W::STATE_CANCELED);
    ui.loop().advance(2000);
    EXPECT_TRUE(controller->sent.empty());
    EXPECT_EQ(proxy().currentRound(), 1u);
    ui.runFrames(1);
    // The cancel puts a notice into the window; the cast gives null if it is missing or not a
    // dialog.
    auto notice = std::dynamic_pointer_cast<StandardDialog>(window().container()->getChildByName("gameNotice"));
    ASSERT_TRUE(notice);
}

TEST_F(PenaltyGameTest, AMoveOfTheOwnRoleOrOutsideTheGameIsDropped) {
    run();
    click(M::SHOOT_LEFT);
    // The user shoots, so another shot cannot answer it. "CatchUp" starts like a catch but is no
    // move, and the last two values are not text. None may start the clip or give the own shot
    // away.
    for (const Value& move : {Value(Text(M::SHOOT_MIDDLE)), Value(Text("CatchUp")), Value(1), Value()})
        receive("playerResult", move);
    EXPECT_EQ(controller->sent, (std::vector<std::string>{"playerReady round 1"}));
    EXPECT_FALSE(window().shotAnimation());
    // The refused messages must not use up the round: a proper catch is still taken and answered.
    receive("playerResult", Value(Text(M::CATCH_RIGHT)));
    EXPECT_EQ(controller->sent.back(), "playerResult ShootLeft round 1");
}

// The game lasts four rounds, two in each role. Here each side scores once and each saves once,
// which makes 1 : 1.
TEST_F(PenaltyGameTest, FourRoundsAtOneGoalEachAreADrawWithTheBadge) {
    run();
    round(M::SHOOT_LEFT, M::CATCH_RIGHT);   // own goal
    round(M::CATCH_LEFT, M::SHOOT_MIDDLE);  // goal against
    round(M::SHOOT_MIDDLE, M::CATCH_MIDDLE);
    EXPECT_TRUE(client.rpcCalls().calls.empty()) << "no game ends before the fourth round";
    round(M::CATCH_RIGHT, M::SHOOT_RIGHT);
    EXPECT_EQ(proxy().won(), 1u);
    EXPECT_EQ(proxy().lost(), 1u);
    // The counter still moves to 5 when the fourth round ends, though no fifth round is played.
    // That step flips the role again after the controls have been removed.
    EXPECT_EQ(proxy().currentRound(), 5u);
    ui.runFrames(1);
    auto dialog = std::dynamic_pointer_cast<StandardDialog>(window().container()->getChildByName("gameResult"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->headline()->resource.str(), "game_drawGameHeader");
    // A draw has its own headline but shares the sound of a lost game.
    EXPECT_EQ(log->of("playSound").back(), "playSound penalty/looseGame.mp3 0");
    EXPECT_EQ(posts(), (std::vector<std::string>{"postDualPlayerGameActivity PenaltyGame 1002 DRAW"}));
    // The badge is called "Football", unlike the game's name in the post, and it is given without
    // a win.
    EXPECT_EQ(log->of("incrementBadge"), (std::vector<std::string>{"incrementBadge Football"}));
    EXPECT_EQ(log->count("taskCompleted"), 0u);
    EXPECT_EQ(log->count("finish"), 1u);
    // The role flipped once more, with no controls to show for it.
    EXPECT_TRUE(testing::allNamed(window(), "shooterButtons").empty());
    EXPECT_TRUE(testing::allNamed(window(), "keeperButtons").empty());
    EXPECT_TRUE(testing::allNamed(window(), "messagePanel").empty());
    EXPECT_TRUE(testing::allNamed(window(), "PenaltyGameIdleKeeper").empty());
}

class InvitedPenaltyGameTest : public PenaltyGameTest {
protected:
    // False turns the roles round: this user keeps goal in rounds 1 and 3 and shoots in rounds 2
    // and 4.
    InvitedPenaltyGameTest() : PenaltyGameTest(false) {}
};

TEST_F(InvitedPenaltyGameTest, TheInvitedUserKeepsFirstAndWinsTwoToNothing) {
    EXPECT_FALSE(proxy().userIsShooting());
    run();
    // Both of the opponent's shots are caught and both own shots go to a side the keeper does not
    // cover. Saves add nothing to the score, so four good rounds give 2 : 0 and not 4 : 0.
    round(M::CATCH_LEFT, M::SHOOT_LEFT);
    round(M::SHOOT_LEFT, M::CATCH_RIGHT);
    round(M::CATCH_MIDDLE, M::SHOOT_MIDDLE);
    round(M::SHOOT_RIGHT, M::CATCH_LEFT);
    EXPECT_EQ(proxy().won(), 2u);
    EXPECT_EQ(proxy().lost(), 0u);
    EXPECT_EQ(posts(), (std::vector<std::string>{"postDualPlayerGameActivity PenaltyGame 1002 WIN"}));
    // A win completes the task, which the draw above does not.
    EXPECT_EQ(log->of("taskCompleted"), (std::vector<std::string>{"taskCompleted triggerWonAGame"}));
    EXPECT_EQ(log->of("playSound").back(), "playSound penalty/wonGame.mp3 0");
}

}  // namespace
}  // namespace kalvo::penaltyGame
