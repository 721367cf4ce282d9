/*
 * Drives a loaded game through its rounds: the start methods set the active state and arm a
 * countdown, and an own round ends through finishRound, its timer or the game's result. Incoming
 * messages split in processMessage: control messages stay with the host, the others reach the
 * game. Outgoing ones pass through sendMessage, which raises them as events. Once
 * processGameResult has set isEnded_, messages are dropped in both directions.
 */
#include "module/dualPlayerNextGen/controller/AbstractDualPlayerGameController.h"

#include <cmath>
#include <utility>

#include "module/dualPlayerNextGen/controller/IDualPlayerGame.h"
#include "module/dualPlayerNextGen/events/DualPlayerGameMessageEvent.h"
#include "module/dualPlayerNextGen/events/DualPlayerTraceEvent.h"
#include "module/dualPlayerNextGen/model/GameMessage.h"
#include "module/dualPlayerNextGen/view/IDualPlayerFrame.h"
#include "platform/events/TimerEvent.h"
#include "platform/loop/Timer.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"

namespace kalvo::dualPlayerNextGen {

// Null resources are replaced by an empty object, so resources() does not return null for them.
// The frame is held weakly and may go away before the controller.
AbstractDualPlayerGameController::AbstractDualPlayerGameController(
    std::shared_ptr<IDualPlayerGame> game, std::weak_ptr<IDualPlayerFrame> frame,
    std::shared_ptr<platform::Sprite> myProfileImage, std::shared_ptr<platform::Sprite> opponentProfileImage,
    std::shared_ptr<Object> resources)
    : game_(std::move(game)),
      frame_(std::move(frame)),
      myProfileImage_(std::move(myProfileImage)),
      opponentProfileImage_(std::move(opponentProfileImage)),
      resources_(resources ? std::move(resources) : makeObject()) {}

AbstractDualPlayerGameController::~AbstractDualPlayerGameController() = default;

// Examples: 12.9 gives 12, -0.5 gives 0, -7 gives -1 and 5000 gives 3600. The range check comes
// before the cast because infinity or a huge double does not fit an int32_t.
int32_t AbstractDualPlayerGameController::roundSecondsOf(const Value& content) {
    const double n = platform::toNumber(content);
    if (std::isnan(n)) return 0;
    const double cut = std::trunc(n);
    if (cut < MIN_ROUND_SECONDS) return MIN_ROUND_SECONDS;
    if (cut > MAX_ROUND_SECONDS) return MAX_ROUND_SECONDS;
    return static_cast<int32_t>(cut);
}

void AbstractDualPlayerGameController::setMyProfileImage(std::shared_ptr<platform::Sprite> holder) {
    myProfileImage_ = std::move(holder);
}

void AbstractDualPlayerGameController::setOpponentProfileImage(std::shared_ptr<platform::Sprite> holder) {
    opponentProfileImage_ = std::move(holder);
}

// The state is recorded even when the frame is already gone.
void AbstractDualPlayerGameController::setActive(bool active) {
    isActive_ = active;
    if (auto frame = frame_.lock()) frame->setActive(active);
}

void AbstractDualPlayerGameController::dispose() {
    stopOwnRoundTimer();
    stopEnemyRoundTimer();
    setActive(false);
}

// An own round runs in one of three forms: a ticking timer, a 0-second round whose end is still
// pending, or negative seconds, which mean a round without a time limit. The last has no timer, so
// only the sign of ownRoundSeconds_ marks it.
bool AbstractDualPlayerGameController::isOwnRunningRound() const {
    return (ownRoundTimer_ && ownRoundTimer_->running()) || ownRoundTimeUp_.pending() || ownRoundSeconds_ < 0;
}

// With 3 seconds the game hears 3 at once, then 2, 1 and 0 from the ticks, and then the round
// completes. Stopping first keeps a restart from leaving two timers counting down the same field.
void AbstractDualPlayerGameController::startOwnRoundTimer(int32_t seconds) {
    stopOwnRoundTimer();
    ownRoundSeconds_ = seconds;
    if (seconds == 0) {
        // In the next turn, so that the round's start has gone out before its end.
        ownRoundTimeUp_ = platform::EventLoop::current().setTimeout(
            0, platform::weakly(platform::weakOf(this), &AbstractDualPlayerGameController::onOwnRoundTimerComplete));
        return;
    }
    // No limit: the negative value stays in ownRoundSeconds_ and keeps the round running until
    // something stops it.
    if (seconds < 0) return;
    game_->onTickRoundTime(true, seconds);
    ownRoundTimer_ = std::make_shared<platform::Timer>(TICK_MS, static_cast<uint32_t>(seconds));
    auto weak = platform::weakOf(this);
    ownRoundTimerEvents_.push_back(ownRoundTimer_->addEventListener(
        Text(platform::TimerEvent::TIMER), platform::weakly(weak, &AbstractDualPlayerGameController::onOwnTick)));
    ownRoundTimerEvents_.push_back(ownRoundTimer_->addEventListener(
        Text(platform::TimerEvent::TIMER_COMPLETE),
        platform::weakly(weak, &AbstractDualPlayerGameController::onOwnRoundTimerComplete)));
    ownRoundTimer_->start();
}

void AbstractDualPlayerGameController::onOwnTick() {
    --ownRoundSeconds_;
    game_->onTickRoundTime(true, ownRoundSeconds_);
}

// Also ends a round without a limit, since the seconds return to 0. The member is emptied before
// stop() is called, while the local pointer keeps the timer alive for that call.
void AbstractDualPlayerGameController::stopOwnRoundTimer() {
    ownRoundTimeUp_.reset();
    ownRoundTimerEvents_.clear();
    if (auto timer = std::exchange(ownRoundTimer_, nullptr)) timer->stop();
    ownRoundSeconds_ = 0;
}

// Zero or negative seconds show no countdown. There is no completion listener: reaching 0 ends
// nothing here, as the opponent's finish arrives as a control message.
void AbstractDualPlayerGameController::startEnemyRoundTimer(int32_t seconds) {
    stopEnemyRoundTimer();
    enemyRoundSeconds_ = seconds;
    if (seconds <= 0) return;
    game_->onTickRoundTime(false, seconds);
    enemyRoundTimer_ = std::make_shared<platform::Timer>(TICK_MS, static_cast<uint32_t>(seconds));
    enemyRoundTimerTick_ = enemyRoundTimer_->addEventListener(
        Text(platform::TimerEvent::TIMER),
        platform::weakly(platform::weakOf(this), &AbstractDualPlayerGameController::onEnemyTick));
    enemyRoundTimer_->start();
}

void AbstractDualPlayerGameController::onEnemyTick() {
    --enemyRoundSeconds_;
    game_->onTickRoundTime(false, enemyRoundSeconds_);
}

void AbstractDualPlayerGameController::stopEnemyRoundTimer() {
    enemyRoundTimerTick_.reset();
    if (auto timer = std::exchange(enemyRoundTimer_, nullptr)) timer->stop();
    enemyRoundSeconds_ = 0;
}

// The timer is stopped before onTimeout, so a finishRound called by the game from there finds no
// running round and sends no second ENEMY_FINISHED. The content true sets this message apart from
// the one finishOwnRound sends without content.
void AbstractDualPlayerGameController::onOwnRoundTimerComplete() {
    stopOwnRoundTimer();
    game_->onTimeout();
    sendControlMessage(Text(ControlMessage::ENEMY_FINISHED), Value(true));
    setActive(false);
}

void AbstractDualPlayerGameController::sendGameMessage(std::shared_ptr<GameMessage> message) {
    if (isEnded_ || !message) return;
    // The hosts' own control types come from the hosts alone: a game cannot fake a round or a result.
    if (auto control = std::dynamic_pointer_cast<ControlMessage>(message);
        control && ControlMessage::isHostType(control->type().view()))
        return;
    sendMessage(std::move(message));
}

// The common exit of game and host messages. Host control messages come here directly, as
// sendGameMessage would refuse the host types.
void AbstractDualPlayerGameController::sendMessage(std::shared_ptr<GameMessage> message) {
    if (isEnded_) return;
    dispatchEvent(std::make_shared<DualPlayerGameMessageEvent>(Text(DualPlayerGameMessageEvent::SEND_GAME_MESSAGE),
                                                               std::move(message)));
}

void AbstractDualPlayerGameController::sendControlMessage(Text type, Value content, Value content2) {
    sendMessage(std::make_shared<ControlMessage>(std::move(type), std::move(content), std::move(content2)));
}

// The game is told while the round still counts as running, and the timer is left alone; stopping
// it is up to the caller.
bool AbstractDualPlayerGameController::finishOwnRound() {
    if (isEnded_ || !isOwnRunningRound()) return false;
    game_->onFinishRound();
    sendControlMessage(Text(ControlMessage::ENEMY_FINISHED));
    return true;
}

void AbstractDualPlayerGameController::finishRound() {
    if (!finishOwnRound()) return;
    // Checked again because onFinishRound or a listener of the sent message may have ended the
    // round or the game in the meantime.
    if (isOwnRunningRound() && !isEnded_) {
        stopOwnRoundTimer();
        setActive(false);
    }
}

void AbstractDualPlayerGameController::trace(Text text) {
    dispatchEvent(std::make_shared<DualPlayerTraceEvent>(Text(DualPlayerTraceEvent::TRACE), std::move(text)));
}

void AbstractDualPlayerGameController::processMessage(const std::shared_ptr<GameMessage>& message) {
    if (isEnded_ || !message) return;
    if (auto control = std::dynamic_pointer_cast<ControlMessage>(message)) {
        processControlMessage(*control);
        return;
    }
    game_->onGameMessage(message);
}

// Types other than ENEMY_FINISHED are ignored here; subclasses can override this to handle more.
void AbstractDualPlayerGameController::processControlMessage(const ControlMessage& message) {
    if (message.type().view() == ControlMessage::ENEMY_FINISHED) stopEnemyRoundTimer();
}

// Only the first result counts; a later one returns at the isEnded_ check.
void AbstractDualPlayerGameController::processGameResult(const Text& result) {
    if (isEnded_) return;
    stopEnemyRoundTimer();
    stopOwnRoundTimer();
    // Ended before the game hears it: what the game does in onGameResult is after the end.
    isEnded_ = true;
    game_->onGameResult(result);
    setActive(false);
}

void AbstractDualPlayerGameController::processGameClose() {
    dispatchEvent(std::make_shared<platform::Event>(Text("close")));
}

// The timer is armed before the game hears of the round, so isOwnRunningRound() already holds
// inside onStartRound, and a game may finish at once.
void AbstractDualPlayerGameController::startOwnRound(int32_t seconds, const Text& roundId) {
    setActive(true);
    startOwnRoundTimer(seconds);
    game_->onStartRound(roundId);
}

void AbstractDualPlayerGameController::startEnemyRound(int32_t seconds, const Text&) {
    setActive(false);
    startEnemyRoundTimer(seconds);
}

// Unlike startOwnRound, this also ends the opponent's countdown before the own round begins.
void AbstractDualPlayerGameController::startOwnDoubleRound(int32_t seconds, const Text& roundId) {
    stopEnemyRoundTimer();
    setActive(true);
    startOwnRoundTimer(seconds);
    game_->onStartRound(roundId);
}

}  // namespace kalvo::dualPlayerNextGen
