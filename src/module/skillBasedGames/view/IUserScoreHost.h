#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "callproxy/interfaces/gui/Gui.gen.h"

namespace kalvo {

class IUserData;

// What a skill game's entry window, its score strip and the strip's tiles ask of the client around
// them, answered by the skill games' mediator, so that the views look nothing up themselves. Each
// is asked when it is needed; empty when it is not there.
class IUserScoreHost {
public:
    virtual ~IUserScoreHost() = default;
    // The signed-in user, or null.
    virtual std::shared_ptr<IUserData> ownUser() const = 0;
    // Shows a tile's tool tip.
    virtual std::optional<IBubbleManager::Stub> bubbleManager() const = 0;
    // Opens the invitation of friends, once the share context is there.
    virtual void inviteFriends() = 0;
    // Opens a user's profile.
    virtual void showProfile(int32_t profileId) = 0;
};

}  // namespace kalvo
