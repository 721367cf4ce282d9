// A game of four in a row in its window against a scripted opponent: who begins, the own clicks
// and the received moves with their falls, the automatic move, the moves that are dropped, and
// the end with its glow, result, post, task and badge.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "framework/games/view/GameStatusOverlayBase.h"
#include "module/fourWins/FourWinsMediator.h"
#include "module/fourWins/FourWinsPanel.h"
#include "module/fourWins/FourWinsParts.h"
#include "module/fourWins/FourWinsProxy.h"
#include "platform/ui/containers/Panel.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "support/games/GameWindowFixture.h"
#include "support/ui/Named.h"
#include "uikit/view/controls/CanvasSurroundedByAdverts.h"
#include "uikit/view/windows/StandardDialog.h"

namespace kalvo::fourWins {
namespace {

using gametest::GameWindowTest;
using W = GameWatcherEvent;

// The constructor opens the window but does not start play; run() does that, and pastBeginner()
// then ends the announcement. A turn is a clickColumn() or receiveMove() followed by settle(),
// which lets the stone land and the turn pass on.
class FourWinsGameTest : public GameWindowTest {
protected:
    explicit FourWinsGameTest(bool iInitiated = true) {
        auto texts = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("fourWins"));
        texts->set(Text("windowTitle"), Value(Text("Four in a row ")));
        texts->set(Text("automaticMoveChoosen"), Value(Text("Your move was made for you.")));
        platform::ResourceManager::getInstance().addResourceBundle(texts);
        game = "FourWins";
        startController();
        startGame(mediator, iInitiated);
        ui.runFrames(2);
    }
    // Runs the game with a draw below (or not below) a half on the inviting side.
    void run(bool inviterBegins = true) {
        // The draw must be in place before the state turns to running, which triggers it. It is
        // set on the class and not on one mediator, so each run() sets it anew; the lambda copies
        // its flag because it outlives this call.
        FourWinsMediator::setBeginnerDraw([inviterBegins] { return inviterBegins ? 0.3 : 0.7; });
        setState(W::STATE_RUNNING);
        ui.runFrames(1);
    }
    void pastBeginner() {
        // Received moves are held while the announcement shows, so tests call this before they
        // expect a move to take effect.
        ui.loop().advance(FourWinsMediator::BEGINNER_MS);
        ui.runFrames(1);
    }
    // Lets a drop play: the hand clip, then the fall.
    void settle() { ui.runFrames(40); }
    FourWinsPanel& panel() { return *mediator->panel(); }
    FourWinsProxy& board() { return *mediator->proxy(); }
    // Puts the phantom on the column before the click, so the selected column and the clicked one
    // agree.
    void clickColumn(int32_t column) {
        panel().setPhantomStone(column);
        panel().handleClick(column);
    }
    void receiveMove(int32_t row, int32_t column) { receiveMove(Value(row), Value(column)); }
    // Row comes before column, the same order as in the sent "playerMove 2,0". Taking Values lets
    // a test send fractions and numbers that no int can hold; the int overload is for ordinary
    // moves.
    void receiveMove(const Value& row, const Value& column) {
        auto message = std::make_shared<platform::AsyncMessage>();
        message->setHeader("gameMessageSubType", Value(Text("playerMove")));
        auto body = makeObject();
        body->set(Text("move"), Value(makeArray({row, column})));
        message->body = Value(std::move(body));
        watcher->addMessage(message);
    }
    // Row 0 is the top and row 5 the bottom, where the first stone of a column lands. The cell has
    // to exist, since the result is dereferenced at once.
    int32_t at(int32_t row, int32_t column) { return board().at(row, column)->data(); }
    // Gives an empty string while no result dialog is up or it has no headline, so a test can
    // check that the result is not shown yet.
    std::string headline() {
        auto dialog = std::dynamic_pointer_cast<StandardDialog>(panel().container()->getChildByName("gameResult"));
        return dialog && dialog->headline() ? dialog->headline()->resource.str() : std::string();
    }

    std::shared_ptr<FourWinsMediator> mediator = std::make_shared<FourWinsMediator>();
};

TEST_F(FourWinsGameTest, TheInviterBeginsBelowAHalfWithThePhantomInTheMiddle) {
    EXPECT_EQ(log->of("addWindow"), (std::vector<std::string>{"addWindow fourWinsWindow"}));
    EXPECT_DOUBLE_EQ(panel().width(), 500);
    EXPECT_EQ(log->count("addSound"), 3u);
    run(true);
    // The message is worded from the receiver's view: the inviter begins, so the invited side is
    // told "opponent".
    EXPECT_EQ(controller->sent, (std::vector<std::string>{"getBeginner opponent"}));
    auto overlay =
        std::dynamic_pointer_cast<BeginnerIsGameStatusOverlay>(panel().container()->getChildByName("beginnerPanel"));
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->resourceName().str(), "game_playerBegins");
    // Row 5 is the lowest free cell and column 3 the middle of columns 0 to 6.
    EXPECT_EQ(board().phantomCell(), (Cell{5, 3}));
    EXPECT_TRUE(mediator->displayingSomething());
    // A move that arrives during the announcement waits for its end; out of turn, it is dropped.
    receiveMove(5, 0);
    ui.runFrames(1);
    // The cell (5, 0) is a legal target, so only the announcement and later the wrong turn keep it
    // empty.
    EXPECT_EQ(at(5, 0), FieldStatus::EMPTY);
    pastBeginner();
    EXPECT_FALSE(mediator->displayingSomething());
    EXPECT_EQ(board().currentPlayer().str(), CurrentPlayer::SELF);
    EXPECT_EQ(panel().loadingBarColor(), FourWinsPanel::SELF_COLOR);
    settle();
    EXPECT_EQ(at(5, 0), FieldStatus::EMPTY) << "the opponent moved in the own turn";
}

TEST_F(FourWinsGameTest, DownColumnZeroWinsWithTheGlowTheTrophyAndTheTask) {
    run(true);
    pastBeginner();
    for (int i = 0; i < 3; ++i) {
        clickColumn(0);
        // Between the click and the landing the turn belongs to nobody, which keeps a second stone
        // from being played while the first falls.
        EXPECT_EQ(board().currentPlayer().str(), CurrentPlayer::PENDING);
        settle();
        EXPECT_EQ(board().currentPlayer().str(), CurrentPlayer::OPPONENT);
        EXPECT_EQ(panel().loadingBarColor(), FourWinsPanel::OPPONENT_COLOR);
        // The opponent's stones go to rows 5, 4 and 3 of column 1, each the lowest free cell at
        // that time, and never make a line of four.
        receiveMove(5 - i, 1);
        settle();
        EXPECT_EQ(at(5 - i, 1), FieldStatus::OPPONENT_STONE);
        EXPECT_EQ(board().currentPlayer().str(), CurrentPlayer::SELF);
    }
    clickColumn(0);
    settle();
    // The fourth own stone in column 0 lands on row 2, above those on rows 5, 4 and 3.
    EXPECT_EQ(controller->sent.back(), "playerMove 2,0");
    EXPECT_EQ(mediator->gameResult().str(), "wonGame");
    // Stops the test if the row is short, because the first item is read by index below.
    ASSERT_EQ(mediator->winningRow().size(), 4u);
    std::vector<int32_t> distances;
    for (const auto& item : mediator->winningRow()) distances.push_back(item->fieldStatus()->distance());
    // Distance counts from the stone that completed the line: the one on row 2 has 0 and the one
    // on row 5 has 3.
    EXPECT_EQ(distances, (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_TRUE(mediator->winningRow()[0]->glowing()) << "the glow starts at the last stone";
    EXPECT_EQ(board().currentPlayer().str(), CurrentPlayer::NONE);
    EXPECT_EQ(testing::named<platform::Canvas>(panel(), "clickGrid")->numChildren(), 0) << "no column takes a click";
    EXPECT_FALSE(panel().dropStoneAnimation()->visible());
    // Finish, badge and sound come with the landing; only the dialog is put off.
    EXPECT_EQ(log->count("finish"), 1u);
    EXPECT_EQ(log->of("incrementBadge"), (std::vector<std::string>{"incrementBadge 4inaRow"}));
    EXPECT_EQ(log->of("playSound").back(), "playSound fourWins/fourInARow.mp3 0");
    EXPECT_EQ(headline(), "") << "the result waits 3000 ms";
    ui.loop().advance(3000);
    ui.runFrames(1);
    EXPECT_EQ(headline(), "game_wonGameHeader");
    EXPECT_EQ(log->of("taskCompleted"), (std::vector<std::string>{"taskCompleted triggerWonAGame"}));
    EXPECT_EQ(posts(), (std::vector<std::string>{"postDualPlayerGameActivity FourWins 1002 WIN"}));
}

// The window closed a second after the winning stone, before the result dialog: the game still
// counts once, with its post and its task.
TEST_F(FourWinsGameTest, AWinWhoseWindowClosesBeforeTheResultDialogIsPostedOnce) {
    run(true);
    pastBeginner();
    for (int i = 0; i < 3; ++i) {
        clickColumn(0);
        settle();
        receiveMove(5 - i, 1);
        settle();
    }
    clickColumn(0);
    settle();
    ASSERT_EQ(mediator->gameResult().str(), "wonGame");
    // One second lies inside the 3000 ms before the dialog, so the window closes with that dialog
    // still pending.
    ui.loop().advance(1000);
    ui.runFrames(1);
    EXPECT_EQ(headline(), "") << "the result dialog still waits";
    panel().dispatchEvent(std::make_shared<Event>(Text(platform::TitleWindow::CLOSE)));
    EXPECT_FALSE(gameContextExists());
    // Long enough for the pending dialog to have come due. Had its timer survived the closing and
    // posted again, the lists below would hold two entries.
    ui.loop().advance(5000);
    ui.runFrames(1);
    EXPECT_EQ(log->count("cancel"), 0u) << "a finished game is not cancelled";
    EXPECT_EQ(log->of("taskCompleted"), (std::vector<std::string>{"taskCompleted triggerWonAGame"}));
    EXPECT_EQ(posts(), (std::vector<std::string>{"postDualPlayerGameActivity FourWins 1002 WIN"}));
    EXPECT_EQ(log->of("incrementBadge"), (std::vector<std::string>{"incrementBadge 4inaRow"}));
}

TEST_F(FourWinsGameTest, TheOwnTimeRunsOutIntoTheSelectedColumnWithTheNotice) {
    run(true);
    pastBeginner();
    // The bar has 40 ticks. After 39 of them one fortieth of its width is left and no move has
    // been made.
    ui.loop().advance(39 * FourWinsMediator::OWN_TICK_MS);
    ui.runFrames(1);
    // The single line sent so far is the beginner message.
    EXPECT_EQ(controller->sent.size(), 1u) << "not yet";
    EXPECT_NEAR(panel().loadingBar()->width(), FourWinsPanel::BAR_WIDTH / 40, 0.01);
    ui.loop().advance(FourWinsMediator::OWN_TICK_MS);
    ui.runFrames(1);
    // Nobody clicked: the move goes to column 3, where the phantom has stood since the turn began.
    EXPECT_EQ(controller->sent.back(), "playerMove 5,3");
    ASSERT_TRUE(mediator->errorPanel());
    ui.loop().advance(FourWinsMediator::NOTICE_MS);
    ui.runFrames(1);
    EXPECT_FALSE(mediator->errorPanel()) << "the notice goes after 2000 ms";
    // The move is sent before its stone has landed, so the board is read only after the fall.
    settle();
    EXPECT_EQ(at(5, 3), FieldStatus::OWN_STONE);
}

TEST_F(FourWinsGameTest, AReceivedMoveCountsOnlyAtTheLowestFreeCellInTheOpponentsTurn) {
    // Still the inviting side, but with a draw of 0.7, so the opponent has the first turn.
    run(false);
    pastBeginner();
    EXPECT_EQ(board().currentPlayer().str(), CurrentPlayer::OPPONENT);
    EXPECT_FALSE(board().phantomCell()) << "the other side shows no phantom";
    // (4, 2) hangs in the air because (5, 2) is free; the other two lie just outside columns 0 to
    // 6.
    for (auto [row, column] : std::vector<Cell>{{4, 2}, {5, 7}, {5, -1}}) {
        receiveMove(row, column);
        settle();
    }
    // Numbers that are no cell, some beyond any int: dropped like the others.
    const double huge = 1e300;
    // 4294967298 is 2^32 + 2 and would become column 2 if cut to 32 bits; 5.5 would become row 5
    // if truncated. Both would then name the legal cell (5, 2). Converting NaN, infinity or 1e300
    // to an int is undefined in C++, so the range has to be checked on the double.
    for (auto [row, column] : std::vector<std::pair<double, double>>{
             {5, 4294967298.0}, {huge, 2}, {5, -huge}, {5.5, 2}, {std::nan(""), 2}, {5, INFINITY}}) {
        receiveMove(Value(row), Value(column));
        ui.runFrames(1);
    }
    // Checks the whole bottom row, so a refused number that was bent into some other column would
    // show as well.
    for (int32_t c = 0; c < FourWinsProxy::COLUMNS; ++c) EXPECT_EQ(at(5, c), FieldStatus::EMPTY) << c;
    EXPECT_EQ(at(4, 2), FieldStatus::EMPTY);
    // The refused moves left the opponent's time running: it goes on counting from where it was.
    auto timer = mediator->gameTimer();
    ASSERT_TRUE(timer && timer->running());
    // One more tick must give exactly one more count. A refused move that restarted the timer
    // would set the count back, and one that stopped it would leave the count unchanged.
    const auto ticks = timer->currentCount();
    ui.loop().advance(static_cast<int64_t>(FourWinsMediator::OPPONENT_TICK_MS));
    EXPECT_EQ(timer->currentCount(), ticks + 1);
    EXPECT_EQ(board().currentPlayer().str(), CurrentPlayer::OPPONENT);
    // A legal move still gets through after all the refused ones.
    receiveMove(5, 2);
    settle();
    EXPECT_EQ(at(5, 2), FieldStatus::OPPONENT_STONE);
    EXPECT_EQ(board().currentPlayer().str(), CurrentPlayer::SELF);
    EXPECT_EQ(board().phantomCell(), (Cell{5, 3}));
    // The own stone still falls when the opponent's move arrives: it is placed first.
    clickColumn(2);
    // No settle() after the click, so the own stone is still in the air. Row 3 is legal only once
    // that stone occupies row 4, which is why the fall has to be completed before the received
    // move is checked.
    receiveMove(3, 2);
    settle();
    EXPECT_EQ(at(4, 2), FieldStatus::OWN_STONE);
    EXPECT_EQ(at(3, 2), FieldStatus::OPPONENT_STONE);
    EXPECT_EQ(board().currentPlayer().str(), CurrentPlayer::SELF);
}

TEST_F(FourWinsGameTest, AFullBoardWithoutALineIsADrawShownAtOnce) {
    run(true);
    pastBeginner();
    // 42 stones fill 6 rows of 7 columns, the two sides alternating. The single 4 before the run
    // of 3s shifts the order by one, so column 3 starts with an opponent's stone and the other
    // columns with an own one. Every row of four crosses column 3 and breaks there, columns
    // alternate, and diagonals reach three at most.
    const std::string draw = std::string(6, '0') + std::string(6, '1') + std::string(6, '2') + "4" +
                             std::string(6, '3') + std::string(5, '4') + std::string(6, '5') + std::string(6, '6');
    for (std::size_t i = 0; i < draw.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const int32_t column = draw[i] - '0';
        // An assertion that stops the loop: once the game has ended, the remaining stones would
        // only add follow-on failures.
        ASSERT_TRUE(mediator->gameResult().isNull()) << "no end before the last stone";
        if (i % 2 == 0) {
            ASSERT_EQ(board().currentPlayer().str(), CurrentPlayer::SELF);
            clickColumn(column);
        } else {
            ASSERT_EQ(board().currentPlayer().str(), CurrentPlayer::OPPONENT);
            // The row is asked from the board because a received move counts only at the lowest
            // free cell.
            receiveMove(board().lowestFreeRow(column).value(), column);
        }
        settle();
    }
    EXPECT_EQ(mediator->gameResult().str(), "drawGame");
    EXPECT_TRUE(mediator->winningRow().empty());
    // Unlike a win there is no glowing row to look at first, so the dialog is up as soon as the
    // last stone has settled.
    EXPECT_EQ(headline(), "game_drawGameHeader") << "a draw shows at once";
    EXPECT_EQ(log->of("playSound").back(), "playSound fourWins/fourInARow.mp3 0");
    EXPECT_EQ(posts(), (std::vector<std::string>{"postDualPlayerGameActivity FourWins 1002 DRAW"}));
    // A draw still counts for the badge and the post, but not for the task of winning a game.
    EXPECT_EQ(log->count("taskCompleted"), 0u);
    EXPECT_EQ(log->of("incrementBadge"), (std::vector<std::string>{"incrementBadge 4inaRow"}));
}

TEST_F(FourWinsGameTest, AFullMiddleColumnMovesThePhantomRightAndTheOpponentsBarRuns550MsATick) {
    run(true);
    pastBeginner();
    for (int i = 0; i < 3; ++i) {
        clickColumn(3);
        settle();
        // The own stones take rows 5, 3 and 1 and the opponent's rows 4, 2 and 0, so the column
        // fills without a line.
        receiveMove(4 - 2 * i, 3);
        settle();
    }
    EXPECT_EQ(board().phantomCell(), (Cell{5, 4})) << "column 3 is full: the right neighbour";
    // The value 4 matches the phantom's column; its row is 5.
    EXPECT_EQ(board().tempSelectedRow(), 4);
    clickColumn(4);
    settle();
    // The opponent's bar empties in 40 ticks of 550 ms, and nothing follows.
    const auto sent = controller->sent.size();
    auto timer = mediator->gameTimer();
    ASSERT_TRUE(timer && timer->running());
    EXPECT_DOUBLE_EQ(timer->delay(), FourWinsMediator::OPPONENT_TICK_MS);
    EXPECT_EQ(timer->repeatCount(), FourWinsMediator::TICKS);
    // The fall has already used up some frames, so the advance is worked out from the ticks
    // counted so far. With 2 ticks gone, 37 ticks of 550 ms remain until the 39th.
    ui.loop().advance(static_cast<int64_t>((39 - timer->currentCount()) * FourWinsMediator::OPPONENT_TICK_MS));
    ui.runFrames(1);
    EXPECT_NEAR(panel().loadingBar()->width(), FourWinsPanel::BAR_WIDTH / 40, 0.01);
    ui.loop().advance(FourWinsMediator::OPPONENT_TICK_MS);
    ui.runFrames(1);
    EXPECT_NEAR(panel().loadingBar()->width(), 0, 0.01);
    // The automatic move exists for the own turn only. When the opponent's bar runs out, this side
    // sends nothing and the turn does not change.
    EXPECT_EQ(controller->sent.size(), sent);
    EXPECT_EQ(board().currentPlayer().str(), CurrentPlayer::OPPONENT);
}

TEST_F(FourWinsGameTest, AStoneFallsThirtySixPixelsARowAndTheBarTakesTheTurnsColour) {
    auto& drop = *panel().dropStoneAnimation();
    // Drives the drop animation directly, with no game running; the hand is set before the first
    // stone.
    drop.setCurrentHand(Text(CurrentPlayer::SELF));
    for (int32_t row : {0, 3, 5}) {
        drop.setStone({row, 2}, true);
        // Row 0 falls 10 pixels in 0 ms, row 3 falls 118 in 510 ms and row 5 falls 190 in 850 ms.
        // The sideways offset of 72 is column 2 times the same 36 pixels.
        EXPECT_DOUBLE_EQ(drop.fallDistance(), 36.0 * row + 10) << row;
        EXPECT_DOUBLE_EQ(drop.fallMs(), 170.0 * row) << row;
        EXPECT_DOUBLE_EQ(drop.x(), DropStoneAnimation::ORIGIN_X + 72) << row;
        settle();
        EXPECT_FALSE(testing::named<Bitmap>(drop, "stone")->visible()) << row;
    }
    // The order of the rows matters: PENDING has no colour of its own and keeps that of the turn
    // before, so it is tried once after SELF and once after OPPONENT.
    const struct {
        const char* player;
        uint32_t color;
    } colours[] = {{CurrentPlayer::SELF, FourWinsPanel::SELF_COLOR},
                   {CurrentPlayer::PENDING, FourWinsPanel::SELF_COLOR},
                   {CurrentPlayer::OPPONENT, FourWinsPanel::OPPONENT_COLOR},
                   {CurrentPlayer::PENDING, FourWinsPanel::OPPONENT_COLOR},
                   {CurrentPlayer::NONE, FourWinsPanel::NONE_COLOR},
                   {"", FourWinsPanel::NONE_COLOR}};
    for (const auto& c : colours) {
        board().setCurrentPlayer(Text(c.player));
        // The bar is read only after a frame has followed the change of player.
        ui.runFrames(1);
        EXPECT_EQ(panel().loadingBarColor(), c.color) << c.player;
    }
}

class InvitedFourWinsGameTest : public FourWinsGameTest {
protected:
    InvitedFourWinsGameTest() : FourWinsGameTest(false) {}
    // The word is from the receiver's view: "opponent" means that the inviter begins.
    void beginner(const char* who) {
        auto message = std::make_shared<platform::AsyncMessage>();
        message->setHeader("gameMessageSubType", Value(Text("getBeginner")));
        auto body = makeObject();
        body->set(Text("beginner"), Value(Text(who)));
        message->body = Value(std::move(body));
        watcher->addMessage(message);
    }
};

TEST_F(InvitedFourWinsGameTest, TheInvitedSideLearnsTheBeginnerFromTheInviter) {
    // The draw set here must not matter. With nothing sent and no panel up, this side is waiting
    // to be told.
    run(true);
    EXPECT_TRUE(controller->sent.empty()) << "the invited client never draws";
    EXPECT_FALSE(panel().container()->getChildByName("beginnerPanel"));
    beginner("opponent");
    // Sent right behind the beginner message, before a frame has run, so the move arrives ahead of
    // the announcement's end and has to be kept rather than dropped.
    receiveMove(5, 4);
    ui.runFrames(1);
    auto overlay =
        std::dynamic_pointer_cast<BeginnerIsGameStatusOverlay>(panel().container()->getChildByName("beginnerPanel"));
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->resourceName().str(), "game_opponentBegins");
    EXPECT_EQ(at(5, 4), FieldStatus::EMPTY) << "held during the announcement";
    pastBeginner();
    // The held move needs no second message; it is played once the announcement is over, and then
    // the turn passes to this side.
    settle();
    EXPECT_EQ(at(5, 4), FieldStatus::OPPONENT_STONE) << "it falls right after";
    EXPECT_EQ(board().currentPlayer().str(), CurrentPlayer::SELF);
}

}  // namespace
}  // namespace kalvo::fourWins
