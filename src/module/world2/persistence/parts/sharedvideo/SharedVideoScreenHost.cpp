/*
 * Answers a video screen's questions about the user, the media server and the room from the
 * runtime contexts, looking the service up again on each call.
 */
#include "module/world2/persistence/parts/sharedvideo/SharedVideoScreenHost.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

std::shared_ptr<IUserData> SharedVideoScreenHost::ownUser() const {
    // Without a user context the result is null, so callers test the user before they ask for
    // privileges.
    auto users = Contexts::available<IUserHost>(contexts::User);
    return users ? users->authUser() : nullptr;
}

Text SharedVideoScreenHost::mediaServerUrl() const {
    // A missing RPC manager gives a null Text, which World2SharedVideoPartSprite::construct()
    // turns into an empty base address.
    auto rpc = Contexts::available<IRPCManager>(contexts::RPCManager);
    return rpc ? rpc->mediaServerUrl() : Text();
}

std::optional<IWorldController::Stub> SharedVideoScreenHost::worldController() const {
    return Contexts::available<IWorldController>(contexts::WorldBus);
}

std::optional<IRoomControllerImpl::Stub> SharedVideoScreenHost::roomController() const {
    // Another interface on the same WorldBus context that worldController() uses.
    return Contexts::available<IRoomControllerImpl>(contexts::WorldBus);
}

std::optional<IGuiManager::Stub> SharedVideoScreenHost::guiManager() const {
    return Contexts::available<IGuiManager>(contexts::GuiManager);
}

std::optional<IBubbleManager::Stub> SharedVideoScreenHost::bubbleManager() const {
    return Contexts::available<IBubbleManager>(contexts::BubbleManager);
}

}  // namespace kalvo
