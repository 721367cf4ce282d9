#pragma once

#include <memory>

#include "platform/value/Object.h"
#include "platform/value/Text.h"

namespace kalvo::platform {
class Sprite;
}

namespace kalvo::dualPlayerNextGen {

class GameMessage;

// The host of a loaded game as the game sees it: given to the invited player's game, and the
// base of what the offering player's game is given.
class ISlaveController {
public:
    virtual ~ISlaveController() = default;
    // To the game on the other client; nothing once this client's game has ended.
    virtual void sendGameMessage(std::shared_ptr<GameMessage> message) = 0;
    // Ends the own running round; nothing without one or after the end.
    virtual void finishRound() = 0;
    // A line for the client's debug log.
    virtual void trace(Text text) = 0;
    // Hands the game its host (initMasterGame or initSlaveGame); run once by the session.
    virtual void init() = 0;
    // Closes the game on this client; the window stays open.
    virtual void closeGame() = 0;
    // Names to texts and settings for the game.
    virtual std::shared_ptr<Object> resources() const = 0;
    // Holders of the profile pictures: given from the start, the picture added once it loaded.
    virtual std::shared_ptr<platform::Sprite> myProfileImage() const = 0;
    virtual void setMyProfileImage(std::shared_ptr<platform::Sprite> holder) = 0;
    virtual std::shared_ptr<platform::Sprite> opponentProfileImage() const = 0;
    virtual void setOpponentProfileImage(std::shared_ptr<platform::Sprite> holder) = 0;
};

}  // namespace kalvo::dualPlayerNextGen
