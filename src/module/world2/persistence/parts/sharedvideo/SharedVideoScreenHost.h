#pragma once

#include "framework/sharedVideo/view/IVideoScreenHost.h"

namespace kalvo {

// The host the part displays build their video screens with: it answers from the client's
// contexts at the moment it is asked.
class SharedVideoScreenHost final : public IVideoScreenHost {
public:
    std::shared_ptr<IUserData> ownUser() const override;
    Text mediaServerUrl() const override;
    std::optional<IWorldController::Stub> worldController() const override;
    std::optional<IRoomControllerImpl::Stub> roomController() const override;
    std::optional<IGuiManager::Stub> guiManager() const override;
    std::optional<IBubbleManager::Stub> bubbleManager() const override;
};

}  // namespace kalvo
