/*
 * Plays the rounds of a two-player game in which each side picks one move per round; the rules of
 * the single game come in through hooks such as calculateWinner and isValidMove. A pick passes
 * through setMoveDecision, which at first only announces that it was made; commitChoosenMove sends
 * the move itself once the opponent has announced a pick too. Incoming messages run through
 * handleGameMessages, and judge then decides the round and holds back further messages until
 * startNextRound. One game timer serves both the countdown and the pause between rounds, so each
 * use detaches the other's listener before it sets the timer up again.
 */
#include "framework/games/controller/ThreeChoicesGameBaseMediator.h"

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
#include "framework/games/model/ThreeChoicesGameBaseProxy.h"
#include "platform/events/TimerEvent.h"
#include "platform/log/Log.h"
#include "platform/loop/Timer.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/ui/containers/Panel.h"
#include "platform/value/Coerce.h"
#include "runtime/context/Contexts.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

ThreeChoicesGameBaseMediator::ThreeChoicesGameBaseMediator() = default;
ThreeChoicesGameBaseMediator::~ThreeChoicesGameBaseMediator() = default;

// --- opening

void ThreeChoicesGameBaseMediator::initialize() {
    BaseGameMediator::initialize();
    // The opponent's context may still be starting, so the panel covers the time until the session
    // runs.
    if (gameWatcher() && gameWatcher()->state().view() != GameWatcherEvent::STATE_RUNNING) addWaitPanel();
    // The profile may not be known yet; setBaseProfileData then sets the name when it arrives.
    if (baseProxy && opponentBaseProfileInfo()) baseProxy->setOpponentName(opponentBaseProfileInfo()->name());
    if (window()) {
        listeners_.push_back(window()->addEventListener(Text(platform::TitleWindow::CLOSE),
                                                        weakly(&ThreeChoicesGameBaseMediator::handleGameClose)));
        listeners_.push_back(
            window()->addEventListener(Text(MoveChoosenEvent::MOVE_CHOOSEN),
                                       platform::weakly(weakSelf<ThreeChoicesGameBaseMediator>(),
                                                        [](ThreeChoicesGameBaseMediator* self, platform::Event& e) {
                                                            if (auto* move = dynamic_cast<MoveChoosenEvent*>(&e))
                                                                self->handleMoveDecision(*move);
                                                        })));
    }
    if (gameWatcher())
        listeners_.push_back(gameWatcher()->addEventListener(
            Text(GameWatcherEvent::MESSAGE_AVAILABLE), weakly(&ThreeChoicesGameBaseMediator::handleGameMessages)));
    addSounds({chooseMoveSoundName, looseGameSoundName, looseRoundSoundName, wonRoundSoundName, wonGameSoundName});
    // The view opens last, when the listeners are in place and the sounds have been added.
    doOpenView();
}

void ThreeChoicesGameBaseMediator::setBaseProfileData(const Value& result) {
    BaseGameMediator::setBaseProfileData(result);
    if (baseProxy && opponentBaseProfileInfo()) baseProxy->setOpponentName(opponentBaseProfileInfo()->name());
}

void ThreeChoicesGameBaseMediator::startGame() {
    // The timer has to be set before the first round, because startNextRound starts no countdown
    // without one.
    setGameTimer(std::make_shared<platform::Timer>(loop(), TICK_MS, static_cast<uint32_t>(countdownLength)));
    startNextRound();
}

// --- rounds

void ThreeChoicesGameBaseMediator::startNextRound() {
    // Also runs as the timer's completion callback after startNextRoundAfter, so it first clears
    // the last result and drops the listener that called it.
    removeResultAnimations();
    nextRoundListener_.reset();
    auto timer = gameTimer();
    // A canceled game stops here with its timer, so a pause that was already running cannot open
    // another round.
    if (gameCanceled()) {
        if (timer) timer->stop();
        return;
    }
    if (!baseProxy) return;
    if (getFinishedCondition()) {
        handleGameFinish();
    } else if (timer) {
        baseProxy->setCurrentSelection(Value());
        baseProxy->setOpponentReady(false);
        baseProxy->setShowPossibleMoves(true);
        earlyOpponentMove_.reset();
        // Countdown listeners left from the last round would make every tick and the automatic
        // pick happen twice.
        detachCountdown();
        // startNextRoundAfter may have left the timer with another delay and a single repeat, so
        // both are set again before the reset.
        timer->setDelay(TICK_MS);
        timer->setRepeatCount(static_cast<uint32_t>(countdownLength));
        timer->reset();
        // Shows the full time at once, since the first tick comes only after TICK_MS.
        baseProxy->setSelfTimeLeft(countdownLength);
        const auto weak = weakSelf<ThreeChoicesGameBaseMediator>();
        countdownListeners_.push_back(timer->addEventListener(
            Text(platform::TimerEvent::TIMER), weakly(&ThreeChoicesGameBaseMediator::handleCountdownTick)));
        countdownListeners_.push_back(
            timer->addEventListener(Text(platform::TimerEvent::TIMER_COMPLETE),
                                    weakly(&ThreeChoicesGameBaseMediator::handleCountdownFinished)));
        timer->start();
        // The result of the last round is off the screen: what waited is taken now, for the
        // round that starts here.
        waitForHandleNewMessages_ = false;
        // currentRound goes up only at the end of this method. The flag makes handleMessage
        // compare with the number of the round that is starting, so waiting picks are not taken
        // for wrong ones.
        startingRound_ = true;
        handleGameMessages();
        startingRound_ = false;
    }
    // From here on, messages sent and received carry the number of the new round.
    if (baseProxy) baseProxy->setCurrentRound(baseProxy->currentRound() + 1);
}

// Turns the game timer into a single shot of the given length; without a timer nothing happens.
void ThreeChoicesGameBaseMediator::startNextRoundAfter(double ms) {
    auto timer = gameTimer();
    if (!timer) return;
    // The countdown must not hear this run of the timer: its completion would make an automatic
    // pick.
    detachCountdown();
    nextRoundListener_.reset();
    timer->setDelay(ms);
    timer->setRepeatCount(1);
    timer->reset();
    nextRoundListener_ = timer->addEventListener(Text(platform::TimerEvent::TIMER_COMPLETE),
                                                 weakly(&ThreeChoicesGameBaseMediator::startNextRound));
    timer->start();
}

void ThreeChoicesGameBaseMediator::detachCountdown() {
    countdownListeners_.clear();
}

void ThreeChoicesGameBaseMediator::handleCountdownTick() {
    auto timer = gameTimer();
    if (gameCanceled()) {
        if (timer) timer->stop();
        detachCountdown();
        return;
    }
    // Time left is the repeat count less the ticks so far: with 8 repeats and 3 ticks it shows 5.
    if (timer && baseProxy)
        baseProxy->setSelfTimeLeft(static_cast<int32_t>(timer->repeatCount()) -
                                   static_cast<int32_t>(timer->currentCount()));
}

void ThreeChoicesGameBaseMediator::handleCountdownFinished() {
    if (gameCanceled()) {
        if (auto timer = gameTimer()) timer->stop();
        detachCountdown();
        return;
    }
    // The time ran out: the game picks for the player, without the pick sound.
    setMoveDecision(doRandomSelection());
}

// --- picks

void ThreeChoicesGameBaseMediator::handleMoveDecision(MoveChoosenEvent& event) {
    setMoveDecision(event.moveData);
    playSound(chooseMoveSoundName);
}

void ThreeChoicesGameBaseMediator::setMoveDecision(const Value& move) {
    // The countdown ends even when the pick is then ignored, so no automatic pick can follow.
    detachCountdown();
    if (auto timer = gameTimer()) timer->stop();
    // One move a round: a second one (a click beside the automatic move) would be sent as well.
    if (gameCanceled() || !baseProxy || baseProxy->hasSelection()) return;
    baseProxy->setCurrentSelection(move);
    // Only the fact of a pick is sent here, not the move, so the opponent cannot answer it with
    // knowledge of it. The move follows when the opponent's own PLAYER_READY arrives.
    if (!baseProxy->opponentReady()) {
        auto body = makeObject();
        body->set(Text("currentRound"), Value(static_cast<double>(baseProxy->currentRound())));
        sendGameMessage(PLAYER_READY, body);
        return;
    }
    // The opponent has already picked, so the move goes out directly; on the other side it stands
    // for the ready message too.
    commitChoosenMove();
    // The opponent's pick came before the own one: the round is decided now.
    if (auto early = std::exchange(earlyOpponentMove_, std::nullopt)) judge(*early);
}

void ThreeChoicesGameBaseMediator::commitChoosenMove() {
    if (!baseProxy) return;
    auto body = makeObject();
    // The move is named from the receiver's point of view: the own selection is the other side's
    // "opponentMove".
    body->set(Text("opponentMove"), baseProxy->currentSelection());
    body->set(Text("currentRound"), Value(static_cast<double>(baseProxy->currentRound())));
    sendGameMessage(PLAYER_RESULT, body);
}

void ThreeChoicesGameBaseMediator::sendGameMessage(const char* subType, std::shared_ptr<Object> body) {
    auto controller = gameController();
    if (!controller) {
        log().warn("no game controller: {0} was not sent", {Value(Text(subType))});
        return;
    }
    auto headers = makeObject();
    // The subtype lets handleMessage tell the messages apart; the controller adds the session's
    // headers itself.
    headers->set(Text(SUB_TYPE), Value(Text(subType)));
    controller->sendMessage(Value(std::move(body)), Value(std::move(headers)));
}

// --- the opponent's messages

void ThreeChoicesGameBaseMediator::handleGameMessages() {
    // While a result is on show the messages stay queued in the watcher, and startNextRound calls
    // this method again.
    if (waitForHandleNewMessages_ || !gameWatcher() || !baseProxy) return;
    auto batch = gameWatcher()->takeMessages();
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (!handleMessage(batch[i])) continue;
        // A result is on show: the rest waits for the next round, where a "playerReady" of that
        // round belongs.
        gameWatcher()->restoreMessages({batch.begin() + static_cast<std::ptrdiff_t>(i) + 1, batch.end()});
        return;
    }
}

// Returns true only when the message decided the round, which tells the caller to stop reading.
// The caller has to make sure that baseProxy is set.
bool ThreeChoicesGameBaseMediator::handleMessage(const std::shared_ptr<platform::AsyncMessage>& message) {
    if (!message) return false;
    const Value kind = message->header(SUB_TYPE);
    const std::string_view subType = kind.isText() ? kind.asText().view() : std::string_view();
    if (subType == PLAYER_READY) {
        baseProxy->setOpponentReady(true);
        // The own pick had only been announced; now that both sides have picked, the move itself
        // can go out.
        if (baseProxy->hasSelection()) commitChoosenMove();
        return false;
    }
    if (subType != PLAYER_RESULT) return false;
    auto body = message->body.asObject();
    // A pick of another round (one sent twice, say) is not this round's move. A peer that
    // sends no round is taken at its word.
    const Value round = body ? body->get("currentRound") : Value();
    // With currentRound at 2, a pick marked 3 is accepted while round 3 is being started and
    // dropped while round 2 is still played.
    const uint32_t playing = baseProxy->currentRound() + (startingRound_ ? 1 : 0);
    if (round.isNumber() && round.asNumber() != static_cast<double>(playing)) {
        log().warn("dropped the opponent's pick of round {0} in round {1}",
                   {round, Value(static_cast<double>(playing))});
        return false;
    }
    const Value move = body ? body->get("opponentMove") : Value();
    // An unknown move leaves the round open, so a valid one can still follow.
    if (!isValidMove(move)) {
        log().warn("dropped the opponent's move {0}: not a move of {1}",
                   {move, Value(gameWatcher() ? gameWatcher()->game : Text())});
        return false;
    }
    if (!baseProxy->hasSelection()) {
        // Judged once the own pick (clicked or automatic) is made and sent.
        baseProxy->setOpponentReady(true);
        // Kept until setMoveDecision has sent the own pick and then judges it. Returning false
        // lets the rest of the batch be read, since nothing has been decided yet.
        earlyOpponentMove_ = move;
        return false;
    }
    // A result without an earlier PLAYER_READY means that the opponent picked second and answered
    // at once. The own move was only announced so far, so it is sent now, or the opponent could
    // not judge the round.
    if (!baseProxy->opponentReady()) commitChoosenMove();
    baseProxy->setOpponentReady(true);
    judge(move);
    return true;
}

// Both orders of picks end here: the opponent's move arriving last, from handleMessage, or the own
// one coming last, from setMoveDecision.
void ThreeChoicesGameBaseMediator::judge(const Value& opponentMove) {
    calculateWinner(opponentMove);
    waitForHandleNewMessages_ = true;
}

// --- the hooks' base parts

void ThreeChoicesGameBaseMediator::calculateWinner(const Value&) {
    // The base part only hides the choices and leaves the move aside; it does not decide who won.
    if (baseProxy) baseProxy->setShowPossibleMoves(false);
}

void ThreeChoicesGameBaseMediator::removeResultAnimations() {
    if (baseProxy) baseProxy->setShowingResult(false);
}

// --- the end

void ThreeChoicesGameBaseMediator::handleGameFinish() {
    if (!baseProxy) return;
    std::shared_ptr<DualPlayerGameResult> outcome;
    // Holds a failure of the task report until the result is posted and the session finished, then
    // it is thrown on.
    std::exception_ptr triggerFailure;
    if (baseProxy->won() > baseProxy->lost()) {
        addGameResultOverlay(Text(GameResult::WON));
        playSound(wonGameSoundName);
        outcome = DualPlayerGameResult::WIN;
        try {
            reportUserTask(UserTaskTrigger::TRIGGER_WON_A_GAME, "ThreeChoicesGameBaseMediator");
        } catch (...) {
            // The game is still posted and finished; the failure is raised after that.
            triggerFailure = std::current_exception();
        }
    } else if (baseProxy->won() < baseProxy->lost()) {
        addGameResultOverlay(Text(GameResult::LOST));
        playSound(looseGameSoundName);
        outcome = DualPlayerGameResult::LOSE;
    } else {
        // A draw sounds like a loss.
        addGameResultOverlay(Text(GameResult::DRAW));
        playSound(looseGameSoundName);
        outcome = DualPlayerGameResult::DRAW;
    }
    // Done before finish, which makes the controller let go of the session; each branch above has
    // set outcome by now.
    if (gameWatcher())
        if (auto service = remote<NotificationService>())
            service->postDualPlayerGameActivity(std::make_shared<FireAndForgetResponder>(), Value(gameWatcher()->game),
                                                gameWatcher()->opponent, outcome);
    if (auto controller = gameController()) controller->finish();
    if (triggerFailure) std::rethrow_exception(triggerFailure);
}

// Listeners and timer go before the base part, so no tick or message reaches a mediator that is
// half taken down.
void ThreeChoicesGameBaseMediator::dispose() {
    listeners_.clear();
    detachCountdown();
    nextRoundListener_.reset();
    if (auto timer = gameTimer()) timer->stop();
    earlyOpponentMove_.reset();
    BaseGameMediator::dispose();
}

}  // namespace kalvo
