#pragma once

#include <memory>
#include <optional>

#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "platform/value/Value.h"

namespace kalvo {

class IUserData;

// What a room's video screen, its controls and its link window ask of the client around them, answered by
// whoever builds the screen, so that the views look nothing up themselves. Each is asked when it
// is needed, since a context may start after the screen; empty when it is not there.
class IVideoScreenHost {
public:
    virtual ~IVideoScreenHost() = default;
    // The signed-in user, or null.
    virtual std::shared_ptr<IUserData> ownUser() const = 0;
    // The media server's address as the remote-call manager has it; null without the manager.
    virtual Text mediaServerUrl() const = 0;
    // The world: the room's warning before adult content.
    virtual std::optional<IWorldController::Stub> worldController() const = 0;
    // The room's controller: whether the own webcam is on air.
    virtual std::optional<IRoomControllerImpl::Stub> roomController() const = 0;
    // The window manager the link window opens in.
    virtual std::optional<IGuiManager::Stub> guiManager() const = 0;
    // The bubbles the screen's controls show in.
    virtual std::optional<IBubbleManager::Stub> bubbleManager() const = 0;
};

}  // namespace kalvo
