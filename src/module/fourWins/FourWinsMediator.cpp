/*
 * Runs one match from the draw of the beginner to the result dialog. The inviter draws and sends
 * the beginner, and the invited side learns it by message. Turns then go round: a countdown, a
 * chosen or received move, a falling stone, and a landing that places the stone, tests for the end
 * and passes the turn. One game timer serves the announcement, the countdowns and the result
 * delay, so each use first drops the listeners of the one before. Messages that arrive during the
 * announcement stay in the game watcher until it ends.
 */
#include "module/fourWins/FourWinsMediator.h"

#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "core/utils/UserTaskTrigger.h"
#include "core/utils/UserTasks.h"
#include "domain/Shared.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "framework/games/events/GameWatcherEvent.h"
#include "framework/games/events/MoveChoosenEvent.h"
#include "framework/games/model/GameResult.h"
#include "framework/games/model/GameWatcher.h"
#include "framework/games/view/GameStatusOverlayBase.h"
#include "module/fourWins/FourWins.texts.h"
#include "module/fourWins/FourWinsPanel.h"
#include "module/fourWins/FourWinsParts.h"
#include "module/fourWins/FourWinsRules.h"
#include "platform/events/TimerEvent.h"
#include "platform/log/Log.h"
#include "platform/loop/Random.h"
#include "platform/loop/Timer.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/ui/containers/Panel.h"
#include "platform/value/Coerce.h"
#include "platform/value/PerRuntime.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo::fourWins {

namespace {

// The senders of both message kinds set this header and handleMessage reads it, so the two clients
// must agree on the key.
constexpr const char* kSubType = "gameMessageSubType";

// The form of a cell in a message, read back by cellOf on the other client: row 5, column 3
// travels as [5, 3].
Value cellValue(const Cell& cell) {
    auto list = std::make_shared<Array>();
    list->push(Value(cell.first));
    list->push(Value(cell.second));
    return Value(list);
}

// [row, column] of whole numbers; none for anything else.
std::optional<Cell> cellOf(const Value& v) {
    auto list = v.as<Array>();
    if (!list || list->length() != 2) return std::nullopt;
    const Value r = list->items()[0], c = list->items()[1];
    if (!r.isNumber() || !c.isNumber()) return std::nullopt;
    const double row = r.asNumber(), column = c.asNumber();
    // Whole and within the board's reach before any cast: NaN, infinities and huge numbers are no cell.
    const auto whole = [](double d) { return std::abs(d) <= 1024 && d == std::trunc(d); };
    // 2.5 fails because it is not whole, and NaN because comparisons with it are false. -1 and
    // 1024 pass, so the caller still has to test the cell against the board.
    if (!whole(row) || !whole(column)) return std::nullopt;
    return Cell{static_cast<int32_t>(row), static_cast<int32_t>(column)};
}

// The runtime's source of the beginner's draw; empty for the client's random.
struct BeginnerDraw {
    std::function<double()> draw;
};

Value field(const Value& body, const char* name) {
    auto object = body.asObject();
    return object ? object->get(Text(name)) : Value();
}

}  // namespace

FourWinsMediator::FourWinsMediator() {
    bundleName = Text(texts::fourWins::BUNDLE);
}

FourWinsMediator::~FourWinsMediator() = default;

// --- 1. set-up

void FourWinsMediator::initialize() {
    panel_ = std::make_shared<FourWinsPanel>();
    setWindow(panel_);
    BaseGameMediator::initialize();
    fwProxy_ = std::dynamic_pointer_cast<FourWinsProxy>(facade()->retrieveProxy(Text(FourWinsProxy::NAME)));
    if (!fwProxy_) {
        fwProxy_ = std::make_shared<FourWinsProxy>();
        facade()->registerProxy(fwProxy_);
    }
    // A proxy that was already registered may hold a board; only one without stones is set up
    // here.
    if (fwProxy_->stones().empty()) fwProxy_->initialize();
    addWaitPanel();
    panel_->setProxy(fwProxy_);
    const auto weak = weakSelf<FourWinsMediator>();
    listeners_.push_back(panel_->addEventListener(
        Text(MoveChoosenEvent::MOVE_CHOOSEN), platform::weakly(weak, [](FourWinsMediator* self, platform::Event& e) {
            if (auto* move = dynamic_cast<MoveChoosenEvent*>(&e)) self->handleMoveDecision(*move);
        })));
    listeners_.push_back(
        panel_->addEventListener(Text(platform::TitleWindow::CLOSE), weakly(&FourWinsMediator::handleGameClose)));
    if (gameWatcher())
        listeners_.push_back(gameWatcher()->addEventListener(Text(GameWatcherEvent::MESSAGE_AVAILABLE),
                                                             weakly(&FourWinsMediator::handleGameMessages)));
    // The profile may be known already or come later; setBaseProfileData covers the second case.
    if (opponentBaseProfileInfo()) fwProxy_->setOpponentName(opponentBaseProfileInfo()->name());
    addSounds({Text(DROP_SOUND), Text(LANDING_SOUND), Text(END_SOUND)});
    doOpenView();
}

void FourWinsMediator::setBaseProfileData(const Value& result) {
    BaseGameMediator::setBaseProfileData(result);
    // The profile can arrive before initialize has fetched the proxy or after dispose has let it
    // go, hence the test of fwProxy_.
    if (fwProxy_ && opponentBaseProfileInfo()) fwProxy_->setOpponentName(opponentBaseProfileInfo()->name());
}

// --- 2. to 4. who begins

void FourWinsMediator::setBeginnerDraw(std::function<double()> draw) {
    platform::perRuntime<BeginnerDraw>().draw = std::move(draw);
}

void FourWinsMediator::startGame() {
    // Made on both sides before the inviter test, because the invited client needs the timer too
    // once getBeginner arrives and showWhoIsBeginner runs.
    setGameTimer(std::make_shared<platform::Timer>(loop(), BEGINNER_MS, 1));
    if (!gameWatcher() || !gameWatcher()->iInitiated) return;
    const auto& source = platform::perRuntime<BeginnerDraw>().draw;
    // A draw of 0.3 lets the inviter begin, 0.5 or more the opponent. Only the inviter draws, so
    // the two clients cannot disagree.
    const bool self = (source ? source() : loop().random().next()) < 0.5;
    fwProxy_->setStartingPlayer(Text(self ? CurrentPlayer::SELF : CurrentPlayer::OPPONENT));
    auto headers = makeObject();
    headers->set(Text(kSubType), Value(Text(GET_BEGINNER)));
    auto body = makeObject();
    // Written from the receiver's side, so the words are swapped: when the inviter begins, the
    // message says "opponent", which the invited client stores as its own opponent beginning.
    body->set(Text("beginner"), Value(Text(self ? "opponent" : "self")));
    if (auto controller = gameController()) controller->sendMessage(Value(body), Value(headers));
    showWhoIsBeginner();
}

void FourWinsMediator::showWhoIsBeginner() {
    auto timer = gameTimer();
    if (gameCanceled()) {
        if (timer) timer->stop();
        return;
    }
    const bool self = fwProxy_->startingPlayer().view() == CurrentPlayer::SELF;
    // The value is a column: checkValidHandPosition fills it from columnWithRoom and passes it to
    // addPhantomStone.
    if (self) fwProxy_->setTempSelectedRow(3);
    // Holds back handleGameMessages and lets containerReady add the overlay late.
    // finallyBeginnGame or a cancel clears it.
    displayingSomething_ = true;
    addBeginnerPanel();
    if (timer) {
        removeTimerListener();
        timer->setDelay(BEGINNER_MS);
        timer->setRepeatCount(1);
        timerListeners_.push_back(timer->addEventListener(
            Text(platform::TimerEvent::TIMER_COMPLETE),
            platform::weakly(weakSelf<FourWinsMediator>(), &FourWinsMediator::finallyBeginnGame)));
        timer->start();
    }
    if (panel_->dropStoneAnimation()) panel_->dropStoneAnimation()->setCurrentHand(fwProxy_->startingPlayer());
}

void FourWinsMediator::addBeginnerPanel() {
    auto area = std::dynamic_pointer_cast<platform::UIComponent>(gameContainer());
    // Without a container the window is not built yet, and containerReady calls again later. An
    // overlay already shown is kept, so a repeated call adds no second one.
    if (!area || beginnerPanel_) return;
    beginnerPanel_ = std::make_shared<BeginnerIsGameStatusOverlay>(area->width());
    beginnerPanel_->setName(Text("beginnerPanel"));
    beginnerPanel_->setResourceBundleName(Text("world"));
    beginnerPanel_->setIsBeginner(fwProxy_->startingPlayer().view() == CurrentPlayer::SELF);
    area->addChild(beginnerPanel_);
}

void FourWinsMediator::containerReady() {
    // A session that ran before the window was built announces who begins once it is, as long
    // as the announcement lasts.
    if (displayingSomething_ && !gameCanceled()) addBeginnerPanel();
}

void FourWinsMediator::finallyBeginnGame() {
    removeTimerListener();
    if (gameCanceled()) return;
    // Must be cleared before handleGameMessages below, which returns at once while it is set.
    displayingSomething_ = false;
    fwProxy_->setTempSelectedRow(3);
    // From here on the turn is open: until now currentPlayer does not name the opponent, and
    // receiveMove refuses moves.
    fwProxy_->setCurrentPlayer(fwProxy_->startingPlayer());
    if (auto overlay = std::exchange(beginnerPanel_, nullptr)) overlay->removeFromParent();
    const bool self = fwProxy_->startingPlayer().view() == CurrentPlayer::SELF;
    // Only the beginner's board shows a phantom in the first turn.
    if (!self) fwProxy_->resetPhantomStone();
    startCountdown(self ? OWN_TICK_MS : OPPONENT_TICK_MS, self);
    // The beginner's first move may have arrived during the announcement and still lie in the
    // watcher. It is taken last, when the current player and the countdown are in place, so that
    // receiveMove accepts it and can stop that countdown.
    handleGameMessages();
}

// --- 5. countdowns

void FourWinsMediator::startCountdown(double tickMs, bool own) {
    auto timer = gameTimer();
    // Stands before the tests, so that a call after a cancel or the end still stops the countdown
    // that was running.
    removeTimerListener();
    if (gameCanceled() || !timer || ended_) return;
    timer->setDelay(tickMs);
    // 40 ticks of 500 ms give the own turn 20 seconds; 40 ticks of 550 ms show the opponent's turn
    // as 22 seconds.
    timer->setRepeatCount(TICKS);
    const auto weak = weakSelf<FourWinsMediator>();
    timerListeners_.push_back(
        timer->addEventListener(Text(platform::TimerEvent::TIMER), weakly(&FourWinsMediator::handleCountdownTick)));
    // Only the own countdown acts when it runs out. For the opponent's turn the bar just empties
    // here, and the move has to come as a message from the other client.
    if (own)
        timerListeners_.push_back(timer->addEventListener(Text(platform::TimerEvent::TIMER_COMPLETE),
                                                          weakly(&FourWinsMediator::handleCountdownFinished)));
    timer->start();
}

void FourWinsMediator::handleCountdownTick() {
    auto timer = gameTimer();
    if (gameCanceled() || !timer) {
        removeTimerListener();
        return;
    }
    const double step = panel_->loadingBarTrackWidth() / timer->repeatCount();
    // The bar shrinks by one step a tick: with a track of 200 and 40 ticks a step is 5, so after
    // 10 ticks the width is 150 and after the last one 0.
    panel_->loadingBar()->setWidth(step * (timer->repeatCount() - timer->currentCount()));
}

void FourWinsMediator::removeTimerListener() {
    // Drops the listeners and resets the timer together. A caller that wants to time something
    // next has to set delay and repeat count, add its listeners and start the timer again.
    timerListeners_.clear();
    if (auto timer = gameTimer()) timer->reset();
}

// --- 6. and 7. own moves

void FourWinsMediator::handleMoveDecision(MoveChoosenEvent& event) {
    auto target = cellOf(event.moveData);
    // commitMoveDecision sets the player to PENDING, so a second choice in the same turn ends here
    // and sends nothing.
    if (!target || fwProxy_->currentPlayer().view() != CurrentPlayer::SELF) return;
    fwProxy_->setCurrentDropTarget(*target);
    commitMoveDecision(*target);
}

void FourWinsMediator::commitMoveDecision(const Cell& target) {
    // Reached from a click and from the end of the countdown. After a click the countdown must
    // stop first, or it would choose a second move for the same turn.
    removeTimerListener();
    auto headers = makeObject();
    headers->set(Text(kSubType), Value(Text(PLAYER_MOVE)));
    auto body = makeObject();
    body->set(Text("move"), cellValue(target));
    // Sent before the stone falls, so the opponent's answer can arrive while the own stone is
    // still in the air; receiveMove handles that case.
    if (auto controller = gameController()) controller->sendMessage(Value(body), Value(headers));
    fwProxy_->setCurrentPlayer(Text(CurrentPlayer::PENDING));
    dropStone(target, true);
    fwProxy_->resetPhantomStone();
}

void FourWinsMediator::handleCountdownFinished() {
    if (gameCanceled()) {
        removeTimerListener();
        return;
    }
    // The selected column may be full by now, so the hand is moved to one with room before a move
    // is made for the player.
    checkValidHandPosition();
    if (!fwProxy_->currentDropTarget()) return;
    commitMoveDecision(*fwProxy_->currentDropTarget());
    addErrorPanel(Text(texts::fourWins::BUNDLE), Text(texts::fourWins::keys::automaticMoveChoosen), false);
    // The handle is kept in a member so that dispose can drop a notice still waiting to be
    // removed.
    timeoutId_ = loop().setTimeout(NOTICE_MS, weakly(&FourWinsMediator::removeNotice));
}

void FourWinsMediator::removeNotice() {
    timeoutId_.reset();
    // Only the move's notice: a game's end notice stays.
    if (!gameCanceled()) removeErrorPanel();
}

// --- 8. received messages

void FourWinsMediator::handleGameMessages() {
    // Returns without taking anything, so the messages stay in the watcher and finallyBeginnGame
    // picks them up after the announcement.
    if (displayingSomething_ || !gameWatcher()) return;
    for (const auto& message : gameWatcher()->takeMessages()) handleMessage(message);
}

void FourWinsMediator::handleMessage(const std::shared_ptr<platform::AsyncMessage>& message) {
    if (!message) return;
    const Value kind = message->header(kSubType);
    // A missing header or one that is not text becomes an empty kind, which matches neither
    // branch, so the message is ignored.
    const std::string_view subType = kind.isText() ? kind.asText().view() : std::string_view();
    if (subType == GET_BEGINNER) {
        // Only the invited side learns the beginner, once.
        if ((gameWatcher() && gameWatcher()->iInitiated) || !fwProxy_->startingPlayer().isNull()) {
            log().warn("dropped a second or an inviter's getBeginner");
            return;
        }
        const Value beginner = field(message->body, "beginner");
        // Anything but the text "self" counts as the opponent beginning, a missing field included.
        const bool self = beginner.isText() && beginner.asText().view() == "self";
        fwProxy_->setStartingPlayer(Text(self ? CurrentPlayer::SELF : CurrentPlayer::OPPONENT));
        showWhoIsBeginner();
        // The rest of the batch waits for the announcement to end.
        displayingSomething_ = true;
    } else if (subType == PLAYER_MOVE) {
        receiveMove(field(message->body, "move"));
    }
}

void FourWinsMediator::receiveMove(const Value& move) {
    const std::string_view turn = fwProxy_->currentPlayer().isNull() ? "" : fwProxy_->currentPlayer().view();
    // True from dropStone until the landing of an own stone. Together with the PENDING turn it
    // marks an answer that overtook the animation. In the opponent's turn a stored position means
    // that the opponent's last stone is still falling, and a further move is refused.
    const bool ownFalling = hasDroppedOwnStone_ && stoneAfterAnimationPosition_;
    const auto cell = cellOf(move);
    // A move counts in the opponent's turn (or while the own stone falls), before the end, and
    // only at the lowest free cell of a column with room.
    const bool inTurn = !ended_ &&
                        (turn == CurrentPlayer::OPPONENT || (turn == CurrentPlayer::PENDING && ownFalling)) &&
                        !(turn == CurrentPlayer::OPPONENT && stoneAfterAnimationPosition_);
    // cellOf lets numbers such as -1 or 1024 through, so the column is tested before lowestFreeRow
    // gets it. The row needs no range test, as it must equal the lowest free row below.
    if (!inTurn || !cell || cell->second < 0 || cell->second >= FourWinsProxy::COLUMNS) {
        log().warn("dropped a move of the opponent out of turn or off the board");
        return;
    }
    if (ownFalling) {
        removeTimerListener();
        // The own stone is placed now, without waiting for its fall, so that the answer is judged
        // on a board that contains it.
        const Cell own = *stoneAfterAnimationPosition_;
        stoneAfterAnimationPosition_.reset();
        // Without this the landing would still call addStoneAfterAnimation. With it gone, the rest
        // of the landing's work, the test and the change of turn, has to be done here.
        fallListener_.reset();
        // The own stone may have ended the game, and then the received move no longer counts.
        if (!placeAndTest(own, true)) return;
        fwProxy_->setCurrentPlayer(Text(CurrentPlayer::OPPONENT));
    }
    // Asked only after the own stone is on the board, since the answer may lie on top of it in the
    // same column.
    const auto lowest = fwProxy_->lowestFreeRow(cell->second);
    if (!lowest || *lowest != cell->first) {
        log().warn("dropped a move of the opponent that is not the lowest free cell of its column");
        // The opponent's countdown runs on: a refused move does not stop the time.
        if (ownFalling) passTurn(true);
        return;
    }
    removeTimerListener();
    dropStone(*cell, false);
}

// --- 9. landing

void FourWinsMediator::dropStone(const Cell& cell, bool own) {
    // Position, owner and listener are stored before setStone starts the fall, because
    // addStoneAfterAnimation works from them. The position also serves receiveMove as the sign
    // that a stone is falling.
    stoneAfterAnimationPosition_ = cell;
    hasDroppedOwnStone_ = own;
    auto drop = panel_->dropStoneAnimation();
    fallListener_ = drop->addEventListener(Text(DropStoneAnimation::FALL_FINISHED),
                                           weakly(&FourWinsMediator::addStoneAfterAnimation));
    playSound(Text(DROP_SOUND));
    drop->setStone(cell, own);
}

void FourWinsMediator::addStoneAfterAnimation() {
    playSound(Text(LANDING_SOUND));
    setBarFull();
    fallListener_.reset();
    // Emptied before the stone is placed and the turn passed; a position left behind would make
    // receiveMove refuse the opponent's next move.
    auto cell = std::exchange(stoneAfterAnimationPosition_, std::nullopt);
    if (!cell) return;
    const bool own = hasDroppedOwnStone_;
    if (gameCanceled()) {
        // After a cancel the falling stone still takes its cell, but there is no test for a four,
        // no result and no next turn.
        fwProxy_->addStoneDirectly(*cell, own);
        return;
    }
    if (!placeAndTest(*cell, own)) return;
    passTurn(own);
}

bool FourWinsMediator::placeAndTest(const Cell& cell, bool own) {
    // The stone has to be on the board first, as both tests below read the board through the
    // proxy.
    fwProxy_->addStoneDirectly(cell, own);
    // Tested before the draw, because the stone that fills the last free cell can also complete a
    // four, and that is a win and not a draw.
    if (auto four = FourWinsRules::checkForFour(*fwProxy_, cell)) {
        winningRow_.clear();
        for (const auto& [r, c] : four->cells)
            if (auto item = panel_->fourWinGrid()->getItemAtRowColunm(r, c)) winningRow_.push_back(item);
        // The winner follows from the stones in the line: an own stone means WON on this client,
        // while the other client finds its opponent's stone there and gets LOST.
        gameResult_ = Text(four->value == FieldStatus::OWN_STONE ? GameResult::WON : GameResult::LOST);
        handleGameFinish();
        return false;
    }
    if (FourWinsRules::testForDraw(*fwProxy_)) {
        gameResult_ = Text(GameResult::DRAW);
        handleGameFinish();
        return false;
    }
    return true;
}

void FourWinsMediator::passTurn(bool afterOwnStone) {
    const Text next(afterOwnStone ? CurrentPlayer::OPPONENT : CurrentPlayer::SELF);
    fwProxy_->setCurrentPlayer(next);
    if (!afterOwnStone) {
        // The opponent's stone may just have filled the selected column, so the hand is set right
        // before the own countdown starts.
        checkValidHandPosition();
        startCountdown(OWN_TICK_MS, true);
    } else {
        startCountdown(OPPONENT_TICK_MS, false);
    }
    panel_->dropStoneAnimation()->setCurrentHand(next);
}

// --- 10. a column with room

void FourWinsMediator::checkValidHandPosition() {
    fwProxy_->resetPhantomStone();
    // Below zero means that no column is selected, and the search then starts from column 3.
    const int32_t selected = fwProxy_->tempSelectedRow() < 0 ? 3 : fwProxy_->tempSelectedRow();
    // When no column has room the selection stays as it was.
    if (auto column = FourWinsRules::columnWithRoom(*fwProxy_, selected)) fwProxy_->setTempSelectedRow(*column);
    if (fwProxy_->tempSelectedRow() >= 0 && !fwProxy_->phantomCell())
        fwProxy_->addPhantomStone(fwProxy_->tempSelectedRow());
}

// --- 13. to 15. the end

void FourWinsMediator::handleGameFinish() {
    // Set before all else: from now on receiveMove refuses moves and startCountdown starts
    // nothing.
    ended_ = true;
    playSound(Text(END_SOUND));
    auto drop = panel_->dropStoneAnimation();
    drop->finishRandomHandMovement();
    setGameFinished(true);
    drop->setVisible(false);
    panel_->removeColumnButtons();
    fwProxy_->setCurrentPlayer(Text(CurrentPlayer::NONE));
    drop->setCurrentHand(Text(CurrentPlayer::NONE));
    if (auto controller = gameController()) controller->finish();
    setBarFull();
    // Posted at once: only the dialog waits for the glow, and a window closed meanwhile still
    // counts its game.
    const auto taskFailure = reportResult();
    // A draw has no winning line to light, so its dialog comes at once instead of after the 3
    // seconds of glow.
    if (gameResult_.view() == GameResult::DRAW) {
        handleGameFinish2();
    } else {
        displayWinningAnimation();
        showResultLater();
    }
    // Raised last, so that a failed task report cannot keep the glow and the result dialog from
    // being set up.
    if (taskFailure) std::rethrow_exception(taskFailure);
}

void FourWinsMediator::showResultLater() {
    auto timer = gameTimer();
    // With no timer to wait on, the dialog is shown at once, so the result is not lost.
    if (!timer) {
        handleGameFinish2();
        return;
    }
    removeTimerListener();
    timer->setDelay(RESULT_DELAY_MS);
    timer->setRepeatCount(1);
    timerListeners_.push_back(timer->addEventListener(Text(platform::TimerEvent::TIMER_COMPLETE),
                                                      weakly(&FourWinsMediator::handleGameFinish2)));
    timer->start();
}

void FourWinsMediator::displayWinningAnimation() {
    // The listener must be in place before the first event below is dispatched, or the glow would
    // not start.
    glowListener_ = panel_->addEventListener(
        Text(FourWinsItem::SHOW_NEXT_WINNING_STONES),
        platform::weakly(weakSelf<FourWinsMediator>(), [](FourWinsMediator* self, platform::Event& e) {
            if (auto* data = dynamic_cast<KalvoVMDataEvent*>(&e))
                self->showNextWinningStones(platform::toInt32(data->data));
        }));
    // An event with distance d lights the stones at d + 1, so -1 starts with distance 0, the stone
    // that completed the line.
    panel_->dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(FourWinsItem::SHOW_NEXT_WINNING_STONES), Value(-1)));
}

void FourWinsMediator::showNextWinningStones(int32_t distance) {
    bool any = false;
    // For a line with the distances 1, 0, 1, 2 the events -1, 0 and 1 light the completing stone,
    // then both its neighbours, then the far one. Event 2 finds no stone at 3, and the glow starts
    // again at 0.
    for (const auto& item : winningRow_)
        if (item->fieldStatus() && item->fieldStatus()->distance() == distance + 1) {
            item->animateGlow();
            any = true;
        }
    if (any) return;
    for (const auto& item : winningRow_)
        if (item->fieldStatus() && item->fieldStatus()->distance() == 0) item->animateGlow();
}

void FourWinsMediator::handleGameFinish2() {
    removeTimerListener();
    addGameResultOverlay(gameResult_);
}

std::exception_ptr FourWinsMediator::reportResult() {
    // The flag is set by the first call, so a later one posts nothing; null stands for no failure.
    if (std::exchange(resultReported_, true)) return nullptr;
    std::exception_ptr triggerFailure;
    std::shared_ptr<DualPlayerGameResult> outcome = gameResult_.view() == GameResult::WON ? DualPlayerGameResult::WIN
                                                    : gameResult_.view() == GameResult::LOST
                                                        ? DualPlayerGameResult::LOSE
                                                        : DualPlayerGameResult::DRAW;
    if (gameResult_.view() == GameResult::WON) {
        try {
            reportUserTask(UserTaskTrigger::TRIGGER_WON_A_GAME, "FourWinsMediator");
        } catch (...) {
            // Kept instead of thrown here, so that the activity below is still posted;
            // handleGameFinish raises it at its end.
            triggerFailure = std::current_exception();
        }
    }
    if (gameWatcher())
        if (auto service = remote<NotificationService>())
            service->postDualPlayerGameActivity(std::make_shared<FireAndForgetResponder>(), Value(gameWatcher()->game),
                                                gameWatcher()->opponent, outcome);
    return triggerFailure;
}

void FourWinsMediator::setBarFull() {
    if (panel_ && panel_->loadingBar()) panel_->loadingBar()->setWidth(panel_->loadingBarTrackWidth());
}

// --- hooks and dispose

void FourWinsMediator::handleGameCanceled() {
    // The fall listener is left alone: a stone in the air still lands, and addStoneAfterAnimation
    // then only places it.
    if (auto overlay = std::exchange(beginnerPanel_, nullptr)) overlay->removeFromParent();
    displayingSomething_ = false;
    removeTimerListener();
}

void FourWinsMediator::incrementBadgeCounter() {
    if (auto profiles = available<IProfile2Controller>(contexts::ProfileController))
        profiles->incrementBadge(Text(BADGE));
}

void FourWinsMediator::dispose() {
    // The timeout and the subscriptions go first, so that nothing raised while the panel and the
    // model are taken down calls back into this object.
    timeoutId_.reset();
    listeners_.clear();
    glowListener_.reset();
    fallListener_.reset();
    if (panel_) {
        panel_->removeColumnButtons();
        if (auto drop = panel_->dropStoneAnimation()) drop->finishRandomHandMovement();
        panel_->dispose();
    }
    // Uses the game timer held by the base class, so it has to run before
    // BaseGameMediator::dispose.
    removeTimerListener();
    timerListeners_.clear();
    // The proxy is still empty when initialize never ran.
    if (fwProxy_) fwProxy_->dispose();
    fwProxy_.reset();
    for (const auto& item : winningRow_) item->dispose();
    winningRow_.clear();
    beginnerPanel_.reset();
    BaseGameMediator::dispose();
    panel_.reset();
}

}  // namespace kalvo::fourWins
