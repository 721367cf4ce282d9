/*
 * Turns the master's control messages into calls of the base controller: a round start becomes an
 * own, an enemy or a double round, a result ends the game and a close message closes it. The
 * seconds travel in a message's content and the round id in its content2. Types not matched here
 * get only the base class's handling.
 */
#include "module/dualPlayerNextGen/controller/SlaveController.h"

#include <memory>

#include "module/dualPlayerNextGen/controller/IDualPlayerGame.h"
#include "module/dualPlayerNextGen/model/GameMessage.h"
#include "module/dualPlayerNextGen/model/GameResultState.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"

namespace kalvo::dualPlayerNextGen {

namespace {

// The round id as the master sent it: text, else none.
Text roundIdOf(const Value& content2) {
    return content2.isText() ? content2.asText() : Text();
}

}  // namespace

void SlaveController::init() {
    game()->initSlaveGame(std::weak_ptr<ISlaveController>(platform::weakOf(this)));
}

void SlaveController::closeGame() {
    processGameClose();
}

void SlaveController::processControlMessage(const ControlMessage& message) {
    AbstractDualPlayerGameController::processControlMessage(message);
    const std::string_view type = message.type().view();
    if (type == ControlMessage::START_SLAVE_ROUND) {
        startOwnRound(roundSecondsOf(message.content()), roundIdOf(message.content2()));
    } else if (type == ControlMessage::MASTER_STARTED_ROUND) {
        startEnemyRound(roundSecondsOf(message.content()), roundIdOf(message.content2()));
    } else if (type == ControlMessage::MASTER_STARTED_DOUBLE_ROUND) {
        startOwnDoubleRound(roundSecondsOf(message.content()), roundIdOf(message.content2()));
    } else if (type == ControlMessage::MASTER_GAME_RESULT) {
        const Text result = platform::toDisplayText(message.content());
        // The master reports the result from its own side, so "win" becomes "lose" here and "draw"
        // stays as it is. A text that is no result throws before any result is processed.
        const auto inverted = GameResultState::inverted(result.view());
        if (!inverted) throw Error("Unsupported GameResultState: " + result.str());
        processGameResult(Text(*inverted));
    } else if (type == ControlMessage::CLOSE_GAME) {
        processGameClose();
    }
}

}  // namespace kalvo::dualPlayerNextGen
