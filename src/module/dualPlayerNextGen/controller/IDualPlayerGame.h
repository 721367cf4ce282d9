#pragma once

#include <cstdint>
#include <memory>

#include "platform/value/Value.h"

namespace kalvo::platform {
class Event;
}

namespace kalvo::dualPlayerNextGen {

class GameMessage;
class IMasterController;
class ISlaveController;

// What the main object of a game file provides. That object is also a display object (the
// window shows it at its own size) and an event source ("showDummyControls"). A game keeps its
// host as the weak pointer it is given: the host owns the game.
class IDualPlayerGame {
public:
    virtual ~IDualPlayerGame() = default;
    // Once, on the offering player's client.
    virtual void initMasterGame(std::weak_ptr<IMasterController> master) = 0;
    // Once, on the invited player's client.
    virtual void initSlaveGame(std::weak_ptr<ISlaveController> slave) = 0;
    // Every message of the other game, in arrival order, until the game has ended here.
    virtual void onGameMessage(std::shared_ptr<GameMessage> message) = 0;
    // The own round's time ran out.
    virtual void onTimeout() = 0;
    // The countdown of a timed round: the full seconds at its start, then one less each second
    // down to 0; `ownRound` false while the opponent plays.
    virtual void onTickRoundTime(bool ownRound, int32_t secondsLeft) = 0;
    // An own round (or the own part of a double round) begins; the id is null when none was given.
    virtual void onStartRound(Text roundId) = 0;
    // The game's own finishRound was accepted.
    virtual void onFinishRound() = 0;
    // The game is over: "win", "lose" or "draw" seen from this client; at most once.
    virtual void onGameResult(Text result) = 0;
    // The session is going: release what the game holds.
    virtual void onRemoved(std::shared_ptr<platform::Event> event = nullptr) = 0;
};

}  // namespace kalvo::dualPlayerNextGen
