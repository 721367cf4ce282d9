// The game window base, the status overlays and the simultaneous-choice round engine, with a
// small test game: picks 0 to 2, the higher pick wins a round, two won rounds win the game.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "framework/games/KalvoModuleDualPlayerGameLib.h"
#include "framework/games/controller/BaseGameMediator.h"
#include "framework/games/controller/ThreeChoicesGameBaseMediator.h"
#include "framework/games/events/MoveChoosenEvent.h"
#include "framework/games/model/GameResult.h"
#include "framework/games/model/ThreeChoicesGameBaseProxy.h"
#include "framework/games/view/GameResultOverlay.h"
#include "framework/games/view/GameStatusOverlayBase.h"
#include "platform/display/MouseEvent.h"
#include "platform/loop/Timer.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/containers/Panel.h"
#include "platform/ui/controls/Button.h"
#include "support/games/GameWindowFixture.h"
#include "uikit/view/windows/StandardDialog.h"

namespace kalvo::gametest {
namespace {

using W = GameWatcherEvent;

// A game window reduced to one canvas that fills it. The game's overlays and dialogs land in that
// canvas, so the tests look them up through `container`.
class TestWindow : public KalvoWindow {
public:
    // The automation name is what the log prints for the window, as in "addWindow testGameWindow".
    TestWindow() {
        setAutomationName(Text("testGameWindow"));
        setWidth(500);
        setHeight(400);
        setShowCloseButton(true);
    }

protected:
    // `container` stays null until the window builds its children, which takes frames after the
    // start. A test that reads it must run frames first, as open() does.
    void createChildren() override {
        KalvoWindow::createChildren();
        container = std::make_shared<Canvas>();
        container->setName(Text("container"));
        container->setPercentWidth(100);
        container->setPercentHeight(100);
        addChild(container);
    }

public:
    std::shared_ptr<Canvas> container;
};

// The smallest complete game on the engine. calculateWinner() keeps the score in the base proxy
// and getFinishedCondition() reads it back from there, while pick() plays the part of the player's
// click.
class TestGame : public ThreeChoicesGameBaseMediator {
public:
    // The five names differ so that the log tells which sound was played, and they account for the
    // five addSound calls the tests count.
    TestGame() {
        baseProxy = std::make_shared<ThreeChoicesGameBaseProxy>();
        wonGameSoundName = Text("test/wonGame.mp3");
        looseGameSoundName = Text("test/looseGame.mp3");
        chooseMoveSoundName = Text("test/chooseMove.mp3");
        wonRoundSoundName = Text("test/wonRound.mp3");
        looseRoundSoundName = Text("test/looseRound.mp3");
    }
    Text getMediatorName() const override { return Text("TestGameMediator"); }
    // The window is set before the base class initialises, so the base finds it in place when its
    // own set-up runs.
    void initialize() override {
        window = std::make_shared<TestWindow>();
        setWindow(window);
        ThreeChoicesGameBaseMediator::initialize();
    }
    // Hands the move straight to the decision handler, with no button in between. It takes any
    // number, and the engine decides whether that leads to a ready message, a result or nothing.
    void pick(int move) {
        MoveChoosenEvent event(Text(MoveChoosenEvent::MOVE_CHOOSEN), Value(move), true);
        handleMoveDecision(event);
    }
    // One "own:opponent's" entry for each call of calculateWinner(), so a round judged twice would
    // show up as an extra entry.
    std::vector<std::string> judged;
    std::shared_ptr<TestWindow> window;
    // Takes the place of a random number from 0 up to but not including 1, which makes the
    // automatic pick predictable.
    double random = 0.5;

protected:
    // Draws do not count towards the end, so a game with equal picks can take more than three
    // rounds.
    bool getFinishedCondition() override { return baseProxy->won() == 2 || baseProxy->lost() == 2; }
    // Scores one round. The own pick is read from the proxy, so it must be stored there before
    // this runs. Exactly one of the three counters goes up, for example 2 against 1 raises won.
    // The next round is then scheduled 3000 ms later, which is the wait the tests step through.
    void calculateWinner(const Value& opponentMove) override {
        ThreeChoicesGameBaseMediator::calculateWinner(opponentMove);
        const int own = platform::toInt32(baseProxy->currentSelection());
        const int other = platform::toInt32(opponentMove);
        judged.push_back(std::to_string(own) + ":" + std::to_string(other));
        if (own > other) baseProxy->setWon(baseProxy->won() + 1);
        if (own < other) baseProxy->setLost(baseProxy->lost() + 1);
        if (own == other) baseProxy->setDraw(baseProxy->draw() + 1);
        baseProxy->setShowingResult(true);
        startNextRoundAfter(3000);
    }
    // Spreads the random value over the three moves: 0.5 gives floor(1.5) = 1 and 0.7 gives
    // floor(2.1) = 2.
    Value doRandomSelection() override { return Value(static_cast<int>(std::floor(random * 3))); }
    // The type is checked before the value is read, so a text such as "x" fails without being
    // converted. A number must equal 0, 1 or 2 exactly, so 7 or 1.5 fails too.
    bool isValidMove(const Value& move) const override {
        return move.isNumber() && (move.asNumber() == 0 || move.asNumber() == 1 || move.asNumber() == 2);
    }
};

// Drives one game through three stages: constructed, opened by open(), and in its first round
// after run(). The controller is started in the constructor, so it is there before any game
// starts.
class RoundEngineTest : public GameWindowTest {
protected:
    RoundEngineTest() { startController(); }
    // The two frames let the window build its children and the wait overlay appear. A test that
    // needs the moment before that calls startGame() on its own.
    void open() {
        startGame(mediator);
        ui.runFrames(2);
    }
    void run() {
        open();
        setState(W::STATE_RUNNING);
        ui.runFrames(1);
    }
    // Tests that loop over cases put a new game here for each one, because score, round and
    // selection live in the mediator's proxy.
    std::shared_ptr<TestGame> mediator = std::make_shared<TestGame>();
};

TEST_F(RoundEngineTest, TheWindowOpensWithTheWaitOverlayWhichSlidesOutWhenTheGameRuns) {
    open();
    EXPECT_EQ(log->of("addWindow"), (std::vector<std::string>{"addWindow testGameWindow"}));
    EXPECT_EQ(log->count("moveWindowIfCloseButtonHidden"), 1u);
    EXPECT_TRUE(mediator->window->isModalOnPopupFocus());
    // The local pointer keeps the panel alive after the mediator lets go of it, so its slide-out
    // can still be watched below.
    auto panel = mediator->gameWaitPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->parent(), mediator->window->container);
    EXPECT_EQ(panel->resourceName().str(), "game_waitForOpponent");
    // The opponent's name came from the profile cache; the five sounds are registered once each.
    EXPECT_EQ(mediator->baseProxy->opponentName().str(), "Bobba");
    EXPECT_EQ(log->count("addSound"), 5u);
    EXPECT_EQ(mediator->baseProxy->selfTimeLeft(), 8);
    // Running starts round 1 and fills the countdown to the ten seconds of a round, whatever it
    // showed before.
    setState(W::STATE_RUNNING);
    // The mediator forgets the overlay at once, although the overlay stays in the container until
    // it has slid out.
    EXPECT_FALSE(mediator->gameWaitPanel());
    EXPECT_EQ(mediator->baseProxy->selfTimeLeft(), 10);
    EXPECT_EQ(mediator->baseProxy->currentRound(), 1u);
    EXPECT_TRUE(mediator->baseProxy->showPossibleMoves());
    // Slide-in and slide-out take about half a second each, so 1100 ms covers both, one after the
    // other.
    ui.loop().advance(1100);
    EXPECT_EQ(panel->parent(), nullptr);
}

// Each row: what happens in one round, in order ("pick N" the own click, "ready" and "result N"
// the opponent's messages, "batch" a "playerResult 1" and the next round's "playerReady" in one
// delivery), what the own client sends and which picks it judged (own:opponent's).
TEST_F(RoundEngineTest, TheExchangeSendsOneReadyAndOneResultPerSideAndJudgesOnce) {
    struct Case {
        const char* name;
        std::vector<std::string> steps;
        std::vector<std::string> sent;
        std::vector<std::string> judged;
    };
    // In the first row the opponent is not ready when the own pick comes, so only a ready goes
    // out. The opponent's result then counts as its readiness too: the own result 2 is sent and
    // 2:1 is judged. In the second row the opponent is ready already, so the pick goes out
    // directly as the result and no ready is needed.
    const Case cases[] = {
        {"own pick first", {"pick 2", "result 1"}, {"playerReady round 1", "playerResult 2 round 1"}, {"2:1"}},
        {"opponent first", {"ready", "pick 2", "result 1"}, {"playerResult 2 round 1"}, {"2:1"}},
        {"both at once", {"pick 0", "ready", "result 1"}, {"playerReady round 1", "playerResult 0 round 1"}, {"0:1"}},
        // A result before the own pick waits for the pick and is judged with it.
        {"result before the own pick", {"result 1", "pick 2"}, {"playerResult 2 round 1"}, {"2:1"}},
        // A move that is none of the game's is dropped: the round waits on.
        {"foreign move", {"pick 2", "result 7"}, {"playerReady round 1"}, {}},
        {"text move", {"pick 2", "result x"}, {"playerReady round 1"}, {}},
        {"unknown sub-type", {"pick 2", "other"}, {"playerReady round 1"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mediator = std::make_shared<TestGame>();
        // Cleared before the game starts, so a message sent merely by opening it would fail the
        // comparison below.
        controller->sent.clear();
        run();
        for (const std::string& step : c.steps) {
            // rfind with position 0 tests whether the step starts with the word, and substr(5)
            // then skips "pick " to reach the number.
            if (step.rfind("pick ", 0) == 0) mediator->pick(std::stoi(step.substr(5)));
            if (step == "ready") receive("playerReady");
            if (step == "other") receive("somethingElse", Value(1));
            if (step.rfind("result ", 0) == 0) {
                const std::string move = step.substr(7);
                // The "x" step sends a text where the others send a number. Each of these results
                // names round 1, so only the move itself can be the reason for a drop.
                receive("playerResult", move == "x" ? Value(Text("x")) : Value(std::stoi(move)), Value(1));
            }
        }
        EXPECT_EQ(controller->sent, c.sent);
        EXPECT_EQ(mediator->judged, c.judged);
        // Ends this case's game, so the next run() starts without a context left from this one.
        client.facade().deleteContext(Text(kGameContext));
    }
}

TEST_F(RoundEngineTest, MessagesWaitWhileAResultIsShownAndTheNextRoundTakesThem) {
    run();
    mediator->pick(2);
    // The opponent's result and its ready of the next round arrive in one delivery.
    auto result = std::make_shared<platform::AsyncMessage>();
    // The two messages are built by hand because receive() would deliver them one at a time. The
    // result carries no round and is therefore taken for the current one.
    result->setHeader("gameMessageSubType", Value(Text("playerResult")));
    auto body = makeObject();
    body->set(Text("opponentMove"), Value(1));
    result->body = Value(body);
    auto ready = std::make_shared<platform::AsyncMessage>();
    ready->setHeader("gameMessageSubType", Value(Text("playerReady")));
    ready->body = Value(makeObject());
    // Both messages are in the queue before handling starts. The first one is judged and stops the
    // handling, so the second must stay queued instead of being lost or counted for round 1.
    watcher->restoreMessages({result, ready});
    mediator->handleGameMessages();
    EXPECT_EQ(mediator->judged, (std::vector<std::string>{"2:1"}));
    EXPECT_TRUE(mediator->waitForHandleNewMessages());
    EXPECT_EQ(watcher->queuedMessages(), 1u);
    // More messages during the result display stay queued as well.
    receive("playerReady");
    EXPECT_EQ(watcher->queuedMessages(), 2u);
    EXPECT_TRUE(mediator->baseProxy->showingResult());
    // 2999 ms and then one more pin the round change to exactly 3000 ms after the judgement.
    ui.loop().advance(2999);
    EXPECT_EQ(mediator->baseProxy->currentRound(), 1u);
    ui.loop().advance(1);
    // Round 2: the queued readiness counts, so the own pick goes out as the result at once.
    EXPECT_EQ(mediator->baseProxy->currentRound(), 2u);
    EXPECT_FALSE(mediator->baseProxy->showingResult());
    // Both waiting ready messages are used up by the new round. The second changes nothing, as the
    // opponent counts as ready already.
    EXPECT_EQ(watcher->queuedMessages(), 0u);
    EXPECT_TRUE(mediator->baseProxy->opponentReady());
    controller->sent.clear();
    mediator->pick(1);
    EXPECT_EQ(controller->sent, (std::vector<std::string>{"playerResult 1 round 2"}));
}

// A pick counts only in its own round: the copy of round 1's that arrives again is not round 2's
// move, nor is one of a later round; a pick without a round is taken.
TEST_F(RoundEngineTest, APickOfAnotherRoundIsDroppedAndOneWithoutARoundTaken) {
    run();
    mediator->pick(2);
    receive("playerResult", Value(1), Value(1));
    // This copy arrives while the result is shown, so it waits in the queue. Its round number is
    // compared only when round 2 takes it out.
    receive("playerResult", Value(1), Value(1));
    EXPECT_EQ(mediator->judged, (std::vector<std::string>{"2:1"}));
    ui.loop().advance(3000);
    ASSERT_EQ(mediator->baseProxy->currentRound(), 2u);
    EXPECT_EQ(watcher->queuedMessages(), 0u);
    EXPECT_FALSE(mediator->baseProxy->opponentReady()) << "the copy made nobody ready";
    // A pick for round 3 during round 2 must not make the opponent ready either, otherwise the
    // next own pick would go out as a result too early.
    receive("playerResult", Value(0), Value(3));
    EXPECT_FALSE(mediator->baseProxy->opponentReady());
    controller->sent.clear();
    mediator->pick(2);
    // A ready and not a result shows that neither dropped message counted as the opponent's
    // readiness.
    EXPECT_EQ(controller->sent, (std::vector<std::string>{"playerReady round 2"}));
    EXPECT_EQ(mediator->judged, (std::vector<std::string>{"2:1"}));
    // An undefined round passes the check, so the move 0 meets the stored own pick 2 and round 2
    // is judged as 2:0.
    receive("playerResult", Value(0), Value());
    EXPECT_EQ(mediator->judged, (std::vector<std::string>{"2:1", "2:0"}));
}

TEST_F(RoundEngineTest, TheCountdownPicksForThePlayerAfterTenSecondsWithoutTheSound) {
    run();
    // Set before the countdown runs out, since the value is read only when the automatic pick is
    // made: floor(0.7 * 3) = 2.
    mediator->random = 0.7;
    ui.loop().advance(1000);
    EXPECT_EQ(mediator->baseProxy->selfTimeLeft(), 9);
    ui.loop().advance(8000);
    EXPECT_EQ(mediator->baseProxy->selfTimeLeft(), 1);
    EXPECT_TRUE(controller->sent.empty());
    // Emptied just before the last second, so the sound count below covers the automatic pick
    // alone.
    log->clear();
    ui.loop().advance(1000);
    EXPECT_EQ(mediator->baseProxy->selfTimeLeft(), 0);
    EXPECT_EQ(controller->sent, (std::vector<std::string>{"playerReady round 1"}));
    EXPECT_EQ(platform::toInt32(mediator->baseProxy->currentSelection()), 2);
    EXPECT_EQ(log->count("playSound"), 0u);
    // A click plays the pick sound.
    mediator->pick(1);
    EXPECT_EQ(log->of("playSound"), (std::vector<std::string>{"playSound test/chooseMove.mp3 0"}));
}

TEST_F(RoundEngineTest, TheGameEndsAtTheRoundStartAfterTheDecidingResult) {
    struct Case {
        // Entry i of both lists belongs to round i + 1. The first case wins 2:1 and 2:0. The
        // second loses 0:1, draws 1:1 and loses 0:2, so it needs a third round to reach two
        // losses.
        std::vector<int> own, other;
        const char* result;
        const char* sound;
        const char* outcome;
        bool task;
    };
    const Case cases[] = {
        {{2, 2}, {1, 0}, GameResult::WON, "test/wonGame.mp3", "WIN", true},
        {{0, 1, 0}, {1, 1, 2}, GameResult::LOST, "test/looseGame.mp3", "LOSE", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        mediator = std::make_shared<TestGame>();
        log->clear();
        client.rpcCalls().calls.clear();
        run();
        for (std::size_t i = 0; i < c.own.size(); ++i) {
            // With the opponent ready first, the own pick goes out at once as the result, and the
            // opponent's result then completes the round.
            receive("playerReady");
            mediator->pick(c.own[i]);
            receive("playerResult", Value(c.other[i]), Value(static_cast<int>(i) + 1));
            // The end is decided when the next round would start, so the 3000 ms display must pass
            // after the deciding round as well.
            ui.loop().advance(3000);
        }
        ui.runFrames(1);
        // n rounds played: the pass that ended the game counted as well.
        EXPECT_EQ(mediator->baseProxy->currentRound(), c.own.size() + 1);
        auto dialog =
            std::dynamic_pointer_cast<StandardDialog>(mediator->window->container->getChildByName("gameResult"));
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->headline()->resource.str(), std::string("game_") + c.result + "Header");
        EXPECT_EQ(dialog->copyText()->resource.str(), std::string("game_") + c.result + "Text");
        // Only the won game completes a task and has an image in its dialog. The lost game leaves
        // the image source undefined.
        EXPECT_EQ(dialog->dialogImageSource().isUndefined(), !c.task);
        EXPECT_EQ(log->of("playSound").back(), std::string("playSound ") + c.sound + " 0");
        EXPECT_EQ(log->count("taskCompleted"), c.task ? 1u : 0u);
        // One single entry shows that the outcome is posted once for the whole game and not for
        // each round.
        EXPECT_EQ(posts(),
                  (std::vector<std::string>{std::string("postDualPlayerGameActivity TestGame 1002 ") + c.outcome}));
        EXPECT_EQ(log->count("finish"), 1u);
        EXPECT_EQ(watcher->state().str(), W::STATE_FINISHED);
        EXPECT_TRUE(mediator->gameFinished());
        // The dialog's button closes the window; a finished game sends no cancel.
        dialog->dispatchEvent(std::make_shared<Event>(Text(StandardDialog::DIALOG_BUTTON_CLICKED)));
        EXPECT_EQ(log->count("cancel"), 0u);
        EXPECT_EQ(log->count("removeWindow"), 1u);
        EXPECT_FALSE(gameContextExists());
    }
}

TEST_F(RoundEngineTest, EqualRoundsGiveTheDrawWithTheLostSound) {
    // A game that ends after one round, whatever its result.
    class OneRound : public TestGame {
    protected:
        // The condition is asked before the round start counts up. At the first start the round is
        // not yet 1, so the game goes on. After round 1 it still reads 1, and the game ends there.
        bool getFinishedCondition() override { return baseProxy->currentRound() == 1; }
    };
    mediator = std::make_shared<OneRound>();
    run();
    mediator->pick(1);
    // Equal picks leave won and lost both at 0, so neither side is ahead when the game ends.
    receive("playerResult", Value(1));
    ui.loop().advance(3000);
    EXPECT_EQ(log->of("playSound").back(), "playSound test/looseGame.mp3 0");
    EXPECT_EQ(posts(), (std::vector<std::string>{"postDualPlayerGameActivity TestGame 1002 DRAW"}));
    EXPECT_EQ(log->count("taskCompleted"), 0u);
}

TEST_F(RoundEngineTest, EarlyEndStatesShowTheirNoticeAndStopTheGame) {
    struct Case {
        const char* state;
        const char* key;
    };
    // Each state has its own text key, so a mix-up between two of them would show in the notice.
    const Case cases[] = {
        {W::STATE_CANCELED, "game_opponentCanceledGame"},
        {W::STATE_OPPONENTLEFT, "game_opponentLeftRoom"},
        {W::STATE_SELFLEFT, "game_selfLeftRoom"},
        {W::STATE_TIMEOUT, "game_opponentTimedOut"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        mediator = std::make_shared<TestGame>();
        controller->sent.clear();
        log->clear();
        run();
        // The game shows its own notice: the state event is marked handled.
        EXPECT_TRUE(watcher->setState(Text(c.state)));
        EXPECT_TRUE(mediator->gameCanceled());
        auto notice = std::dynamic_pointer_cast<StandardDialog>(mediator->errorPanel());
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->copyText()->resource.str(), c.key);
        EXPECT_EQ(notice->buttonLabelProvider()->resource.str(), "game_okayAfterGameButton");
        // The countdown stopped: no automatic pick, and a click sends nothing.
        ui.loop().advance(11000);
        mediator->pick(1);
        EXPECT_TRUE(controller->sent.empty());
        notice->dispatchEvent(std::make_shared<Event>(Text(StandardDialog::DIALOG_BUTTON_CLICKED)));
        // The game is over before the button is pressed, so closing the window must not cancel it
        // a second time.
        EXPECT_EQ(log->count("cancel"), 0u);
        EXPECT_FALSE(gameContextExists());
    }
}

TEST_F(RoundEngineTest, ACancelDuringTheResultDisplayStartsNoFurtherRound) {
    run();
    mediator->pick(2);
    receive("playerResult", Value(1));
    // The cancel falls into the pause between the judgement and the next round, while a round
    // start is already scheduled.
    setState(W::STATE_CANCELED);
    EXPECT_FALSE(mediator->gameTimer()->running());
    ui.loop().advance(3000);
    EXPECT_EQ(mediator->baseProxy->currentRound(), 1u);
    // A round start that still comes only stops the timer.
    mediator->startNextRound();
    EXPECT_EQ(mediator->baseProxy->currentRound(), 1u);
    EXPECT_FALSE(mediator->baseProxy->showPossibleMoves());
    EXPECT_FALSE(mediator->gameTimer()->running());
}

TEST_F(RoundEngineTest, ClosingARunningGameCancelsItOnceAndDeletesTheContext) {
    run();
    // The same event the window's close button leads to. The game is neither finished nor
    // cancelled here, so closing it has to tell the other side, and only once.
    mediator->window->dispatchEvent(std::make_shared<Event>(Text(platform::TitleWindow::CLOSE)));
    EXPECT_EQ(log->count("cancel"), 1u);
    EXPECT_EQ(log->count("removeWindow"), 1u);
    EXPECT_FALSE(gameContextExists());
}

TEST_F(RoundEngineTest, TheEndButtonSitsInTheCornerAndClosesTheFinishedGame) {
    run();
    // The finished state comes first, so the click below closes the game without a cancel.
    setState(W::STATE_FINISHED);
    mediator->addGameEndButton();
    ui.runFrames(1);
    auto button = mediator->gameEndButton();
    ASSERT_TRUE(button);
    // The distances from the right and bottom edges hold the button in the corner, whatever the
    // size of the window.
    EXPECT_EQ(platform::toInt32(button->getStyle("right")), 10);
    EXPECT_EQ(platform::toInt32(button->getStyle("bottom")), 10);
    button->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    EXPECT_EQ(log->count("cancel"), 0u);
    EXPECT_EQ(log->count("removeWindow"), 1u);
    EXPECT_FALSE(gameContextExists());
}

TEST_F(RoundEngineTest, WithoutAGameControllerTheWindowOpensReportsAndStillCloses) {
    // The controller's context is removed before the game starts, so the mediator meets its
    // absence while opening. It must report that once and still leave a window the player can
    // close.
    client.facade().deleteContext(Text(contexts::GameController));
    open();
    EXPECT_EQ(log->of("showErrorText").size(), 1u);
    EXPECT_NE(log->of("showErrorText")[0].find("500 DAS SOLLTE NICHT SO SEIN Buhuhuu"), std::string::npos);
    EXPECT_EQ(log->count("addWindow"), 1u);
    mediator->window->dispatchEvent(std::make_shared<Event>(Text(platform::TitleWindow::CLOSE)));
    EXPECT_EQ(log->count("removeWindow"), 1u);
    EXPECT_FALSE(gameContextExists());
}

TEST_F(RoundEngineTest, RunningBeforeTheWindowIsBuiltShowsNoOverlayAndOnlyTheLastNoticeWaits) {
    // No frame runs between the start and the state change, so the round begins while the window
    // has no container yet.
    startGame(mediator);
    setState(W::STATE_RUNNING);
    EXPECT_EQ(mediator->baseProxy->currentRound(), 1u);
    // Two notices before the window is built: the second one shows once it is.
    mediator->addErrorPanel(Text("world"), Text("first"), false);
    mediator->addErrorPanel(Text("world"), Text("second"), false);
    // Without a container there is nowhere to show a notice, so the request is only remembered,
    // and a later one replaces an earlier one.
    EXPECT_FALSE(mediator->errorPanel());
    ui.runFrames(2);
    // The game was running before an overlay could be shown, so building the window must not bring
    // up the wait overlay afterwards.
    EXPECT_FALSE(mediator->gameWaitPanel());
    EXPECT_FALSE(mediator->window->container->getChildByName("gameWaitPanel"));
    auto notice = std::dynamic_pointer_cast<StandardDialog>(mediator->errorPanel());
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->copyText()->resource.str(), "second");
    // Without closesWindow the button does nothing; the game removes the notice itself.
    notice->dispatchEvent(std::make_shared<Event>(Text(StandardDialog::DIALOG_BUTTON_CLICKED)));
    EXPECT_TRUE(gameContextExists());
    mediator->removeErrorPanel();
    EXPECT_EQ(notice->parent(), nullptr);
}

TEST_F(RoundEngineTest, AProfileStillLoadingNamesTheOpponentWhenItArrives) {
    // Set before opening, so the profile request made at the start stays unanswered until
    // arrive(). The name remains null until then, and the game opens without it.
    profiles->pending = std::make_shared<PendingState>();
    open();
    EXPECT_TRUE(mediator->baseProxy->opponentName().isNull());
    profiles->arrive();
    EXPECT_EQ(mediator->baseProxy->opponentName().str(), "Bobba");
}

TEST_F(RoundEngineTest, AKnownSoundIsNotRegisteredAgain) {
    // With hasSound answering true, the game still asks for each of its five sounds but adds none.
    log->answer("hasSound", Value(true));
    open();
    EXPECT_EQ(log->count("hasSound"), 5u);
    EXPECT_EQ(log->count("addSound"), 0u);
}

// --- the status overlay

class StatusOverlayTest : public ::testing::Test {
protected:
    // The single frame runs the overlay's first property pass, which starts the slide-in. The
    // caller gets it at the beginning of that movement.
    std::shared_ptr<GameStatusOverlayBase> shown(double width) {
        auto overlay = std::make_shared<GameStatusOverlayBase>(width);
        area->addChild(overlay);
        ui.runFrames(1);
        return overlay;
    }
    // `ui` is declared before `area` because members are initialised in this order and `area` is
    // created through it.
    testing::UITestStage ui{800, 600};
    std::shared_ptr<Canvas> area = ui.add(std::make_shared<Canvas>());
};

TEST_F(StatusOverlayTest, TheTextSlidesInFromTheRightToTheCentreInHalfASecond) {
    const struct {
        double width;
        int offset;
    } cases[] = {{500, 50}, {401, 0}, {300, -50}, {255, -72}};
    // The offsets follow (width - 400) / 2 with the fraction cut off: 401 gives 0.5 and so 0, and
    // 255 gives -72.5 and so -72, where rounding down would give -73.
    for (const auto& c : cases) {
        auto overlay = shown(c.width);
        EXPECT_EQ(overlay->offset(), c.offset);
        EXPECT_TRUE(overlay->slidingIn());
        EXPECT_GT(overlay->statusText()->x(), c.offset);
        ui.loop().advance(600);
        EXPECT_FALSE(overlay->slidingIn());
        EXPECT_DOUBLE_EQ(overlay->statusText()->x(), c.offset);
    }
}

TEST_F(StatusOverlayTest, ARemovalDuringTheSlideInWaitsAndASecondRemovalDoesNothing) {
    auto overlay = shown(500);
    // 200 ms is well inside the half second of the slide-in, so both removals meet a moving
    // overlay.
    ui.loop().advance(200);
    overlay->removeFromParent();
    overlay->removeFromParent();
    EXPECT_TRUE(overlay->slidingIn());
    // 550 ms in total completes the slide-in, and only then does the waiting removal begin its
    // slide-out. The overlay keeps its parent until that movement ends.
    ui.loop().advance(350);
    ui.runFrames(1);
    EXPECT_TRUE(overlay->slidingOut());
    EXPECT_TRUE(overlay->parent());
    ui.loop().advance(600);
    EXPECT_EQ(overlay->parent(), nullptr);
    // The text ends one overlay width to the left of its resting place: 50 - 500 = -450.
    EXPECT_DOUBLE_EQ(overlay->statusText()->x(), 50 - 500);
    // Never added: nothing happens.
    auto loose = std::make_shared<GameStatusOverlayBase>(500);
    loose->removeFromParent();
    EXPECT_FALSE(loose->slidingOut());
}

// The game runs as its window opens: the wait overlay is removed before its first property pass.
// It goes at once, no slide-in follows, and a press on the game under it reaches the game.
TEST_F(StatusOverlayTest, ARemovalBeforeTheSlideInTakesTheOverlayAwayAtOnce) {
    area->setWidth(500);
    area->setHeight(400);
    auto pick = std::make_shared<platform::Button>();
    pick->setLabel(Text("rock"));
    // The button covers 200 to 300 across and 180 to 220 down, so the click at 250, 200 hits its
    // centre. The overlay is added after it and would lie on top if it stayed.
    pick->move(200, 180);
    pick->setWidth(100);
    pick->setHeight(40);
    area->addChild(pick);
    int picks = 0;
    auto clicks = pick->addEventListener(Text(platform::MouseEvent::CLICK), [&](platform::Event&) { ++picks; });
    auto overlay = std::make_shared<GameStatusOverlayBase>(500);
    area->addChild(overlay);
    overlay->removeFromParent();
    EXPECT_EQ(overlay->parent(), nullptr);
    ui.runFrames(1);
    // Long enough for a slide-in and a slide-out, so an animation started late by mistake would
    // show here.
    ui.loop().advance(1100);
    ui.runFrames(1);
    EXPECT_EQ(overlay->parent(), nullptr);
    EXPECT_FALSE(overlay->slidingIn());
    ui.click(250, 200);
    EXPECT_EQ(picks, 1) << "the press reaches the game";
    // Shown once the pass has run, a removal slides out as usual.
    auto later = shown(500);
    ui.loop().advance(600);
    later->removeFromParent();
    EXPECT_TRUE(later->slidingOut());
    ui.loop().advance(600);
    EXPECT_EQ(later->parent(), nullptr);
}

TEST_F(StatusOverlayTest, TheBeginnerTextFollowsIsBeginnerWithoutANewSlide) {
    auto overlay = std::make_shared<BeginnerIsGameStatusOverlay>(500);
    overlay->setResourceBundleName(Text("world"));
    overlay->setIsBeginner(true);
    area->addChild(overlay);
    ui.runFrames(1);
    EXPECT_EQ(overlay->resourceName().str(), "game_playerBegins");
    ui.loop().advance(600);
    // Changed after the slide-in has finished. Only the text key may follow, and the text has to
    // stay at its resting place of 50.
    overlay->setIsBeginner(false);
    ui.runFrames(1);
    EXPECT_EQ(overlay->resourceName().str(), "game_opponentBegins");
    EXPECT_FALSE(overlay->slidingIn());
    EXPECT_DOUBLE_EQ(overlay->statusText()->x(), 50);
}

TEST_F(StatusOverlayTest, TheResultPanelShowsTheCupOnlyForAWonGame) {
    auto panel = ui.add(std::make_shared<GameResultOverlay>());
    // One panel goes through all the results with the won one first, so the cup must also
    // disappear again when the result changes.
    for (const char* result : {GameResult::WON, GameResult::LOST, GameResult::DRAW}) {
        SCOPED_TRACE(result);
        panel->setGameResult(Text(result));
        ui.runFrames(1);
        EXPECT_EQ(panel->wonImage()->visible(), result == std::string(GameResult::WON));
    }
    EXPECT_DOUBLE_EQ(panel->width(), GameResultOverlay::PANEL_WIDTH);
}

TEST(KalvoModuleDualPlayerGameLibTest, ListsTheLibraryClassesInItsOrder) {
    std::vector<std::string> names;
    for (const ClassInfo* cls : KalvoModuleDualPlayerGameLib().getClassList()) names.emplace_back(cls->qualifiedName());
    // BaseGameMediator stands in the list twice, so the whole sequence is compared. A set or a
    // sorted list would hide a change in order or a missing repeat.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "com.kalvo.games::BaseGameMediator", "com.kalvo.games::ThreeChoicesGameBaseMediator",
                         "com.kalvo.games::ThreeChoicesGameBaseProxy", "com.kalvo.games::GameResult",
                         "com.kalvo.games::GameStatusOverlayBase", "com.kalvo.games::GameResultOverlay",
                         "com.kalvo.games::MoveChoosenEvent", "com.kalvo.games::BaseGameMediator",
                         "com.kalvo.games::BeginnerIsGameStatusOverlay"}));
    EXPECT_TRUE(KalvoModuleDualPlayerGameLib().getResourceBundleDependencies().empty());
    EXPECT_EQ(KalvoModuleDualPlayerGameLib().getRevision().str(), "0");
}

}  // namespace
}  // namespace kalvo::gametest
