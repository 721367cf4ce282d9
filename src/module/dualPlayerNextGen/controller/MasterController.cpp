/*
 * Runs the rounds on the offering player's side and reports each one's end through the callback
 * given at its start. A start stores the callback, opens the round here, then tells the other
 * client. Ends come from the own timer, the game's finishRound or the slave's ENEMY_FINISHED
 * message. doubleRoundFinishData_ decides where they go: empty means a single round that completes
 * at once, filled means a double round that waits for both sides.
 */
#include "module/dualPlayerNextGen/controller/MasterController.h"

#include <memory>
#include <utility>

#include "module/dualPlayerNextGen/controller/IDualPlayerGame.h"
#include "module/dualPlayerNextGen/model/GameMessage.h"
#include "module/dualPlayerNextGen/model/GameResultState.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"

namespace kalvo::dualPlayerNextGen {

namespace {

// A missing id travels as a null value, not as a null Text.
Value roundIdValue(const Text& roundId) {
    return roundId.isNull() ? Value::null() : Value(roundId);
}

void requireCallback(bool given) {
    if (!given) throw Error("a round needs a completion callback");
}

}  // namespace

void MasterController::init() {
    game()->initMasterGame(std::weak_ptr<IMasterController>(platform::weakOf(this)));
}

void MasterController::closeGame() {
    processGameClose();
}

// The own and the slave's round are tracked separately, and a double round sets both, so it blocks
// new starts until both sides are done.
bool MasterController::refusesStart() const {
    return isOwnRunningRound() || isSlaveRunningRound_ || isEnded();
}

void MasterController::startMasterRound(int32_t seconds, RoundCallback callback, Text roundId) {
    // Checked before refusesStart, so an empty callback throws even where the start would have
    // been ignored.
    requireCallback(static_cast<bool>(callback));
    if (refusesStart()) return;
    isSlaveRunningRound_ = false;
    // Left filled, this would make the end of a single round wait for a second side.
    doubleRoundFinishData_.reset();
    roundCallback_ = std::move(callback);
    doubleRoundCallback_ = nullptr;
    startOwnRound(seconds, roundId);
    sendControlMessage(Text(ControlMessage::MASTER_STARTED_ROUND), Value(seconds), roundIdValue(roundId));
}

void MasterController::startSlaveRound(int32_t seconds, RoundCallback callback, Text roundId) {
    requireCallback(static_cast<bool>(callback));
    if (refusesStart()) return;
    isSlaveRunningRound_ = true;
    doubleRoundFinishData_.reset();
    roundCallback_ = std::move(callback);
    doubleRoundCallback_ = nullptr;
    startEnemyRound(seconds, roundId);
    sendControlMessage(Text(ControlMessage::START_SLAVE_ROUND), Value(seconds), roundIdValue(roundId));
}

void MasterController::startDoubleRound(int32_t seconds, DoubleRoundCallback callback, Text roundId) {
    requireCallback(static_cast<bool>(callback));
    if (refusesStart()) return;
    isSlaveRunningRound_ = true;
    // Fresh data with neither side finished; its presence marks the round as double.
    doubleRoundFinishData_ = DoubleRoundFinishData{};
    roundCallback_ = nullptr;
    doubleRoundCallback_ = std::move(callback);
    startOwnDoubleRound(seconds, roundId);
    sendControlMessage(Text(ControlMessage::MASTER_STARTED_DOUBLE_ROUND), Value(seconds), roundIdValue(roundId));
}

void MasterController::completeRound(bool timedOut) {
    // The callback is taken out before it runs, so it may start the next round and store a new one
    // without that being cleared afterwards.
    if (auto callback = std::exchange(roundCallback_, nullptr)) callback(timedOut);
}

void MasterController::onOwnRoundTimerComplete() {
    AbstractDualPlayerGameController::onOwnRoundTimerComplete();
    if (!doubleRoundFinishData_) {
        completeRound(true);
        return;
    }
    doubleRoundFinishData_->hasDoubleRoundMasterFinished = true;
    doubleRoundFinishData_->hasDoubleRoundMasterTimeout = true;
    checkDoubleRoundFinishData();
}

void MasterController::finishRound() {
    if (!finishOwnRound()) return;
    // Checked again after finishOwnRound, so a round that is no longer open by then is not
    // completed a second time.
    if (!isOwnRunningRound() || isEnded()) return;
    stopOwnRoundTimer();
    setActive(false);
    if (doubleRoundFinishData_) {
        doubleRoundFinishData_->hasDoubleRoundMasterFinished = true;
        doubleRoundFinishData_->hasDoubleRoundMasterTimeout = false;
        checkDoubleRoundFinishData();
        return;
    }
    completeRound(false);
}

void MasterController::processControlMessage(const ControlMessage& message) {
    AbstractDualPlayerGameController::processControlMessage(message);
    // Only a report of a round the slave plays counts: a stray one completes nothing.
    if (message.type().view() == ControlMessage::ENEMY_FINISHED && isSlaveRunningRound_)
        onSlaveRoundComplete(platform::toBoolean(message.content()));
}

void MasterController::onSlaveRoundComplete(bool timedOut) {
    // Cleared before any callback runs; otherwise refusesStart would ignore a round started from
    // the callback. It also makes a repeated report of the same round count for nothing.
    isSlaveRunningRound_ = false;
    if (!doubleRoundFinishData_) {
        completeRound(timedOut);
        return;
    }
    doubleRoundFinishData_->hasDoubleRoundSlaveFinished = true;
    doubleRoundFinishData_->hasDoubleRoundSlaveTimeout = timedOut;
    checkDoubleRoundFinishData();
}

// Called after either side ends, in any order. If the master finishes by itself and the slave then
// times out, the first call returns early and the second runs the callback with (false, true).
void MasterController::checkDoubleRoundFinishData() {
    if (!doubleRoundFinishData_ || !doubleRoundFinishData_->hasDoubleRoundMasterFinished ||
        !doubleRoundFinishData_->hasDoubleRoundSlaveFinished)
        return;
    // Copied and reset first, because the callback may start another double round, which fills the
    // member anew.
    const DoubleRoundFinishData done = *doubleRoundFinishData_;
    doubleRoundFinishData_.reset();
    if (auto callback = std::exchange(doubleRoundCallback_, nullptr))
        callback(done.hasDoubleRoundMasterTimeout, done.hasDoubleRoundSlaveTimeout);
}

void MasterController::commitGameResult(Text result) {
    // After the end a commit is ignored before its text is checked, so even an unsupported result
    // does not throw then.
    if (isEnded()) return;
    // A result the slave could not take would leave the two games apart and post no result.
    if (!GameResultState::isValid(result.view())) throw Error("Unsupported GameResultState: " + result.str());
    // The text goes out as given, seen from the master, and the same text is then processed here.
    sendControlMessage(Text(ControlMessage::MASTER_GAME_RESULT), Value(result));
    processGameResult(result);
}

}  // namespace kalvo::dualPlayerNextGen
