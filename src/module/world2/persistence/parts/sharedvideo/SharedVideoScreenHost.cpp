#include "module/world2/persistence/parts/sharedvideo/SharedVideoScreenHost.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

namespace {

template <class I>
std::optional<typename I::Stub> stubOf(std::string_view name) {
    auto proxy = Contexts::available(name);
    if (!proxy) return std::nullopt;
    return typename I::Stub(std::move(proxy));
}

}  // namespace

std::shared_ptr<IUserData> SharedVideoScreenHost::ownUser() const {
    auto users = stubOf<IUserHost>(contexts::User);
    return users ? users->authUser() : nullptr;
}

Text SharedVideoScreenHost::mediaServerUrl() const {
    auto rpc = stubOf<IRPCManager>(contexts::RPCManager);
    return rpc ? rpc->mediaServerUrl() : Text();
}

std::optional<IWorldController::Stub> SharedVideoScreenHost::worldController() const {
    return stubOf<IWorldController>(contexts::WorldBus);
}

std::optional<IRoomControllerImpl::Stub> SharedVideoScreenHost::roomController() const {
    return stubOf<IRoomControllerImpl>(contexts::WorldBus);
}

std::optional<IGuiManager::Stub> SharedVideoScreenHost::guiManager() const {
    return stubOf<IGuiManager>(contexts::GuiManager);
}

std::optional<IBubbleManager::Stub> SharedVideoScreenHost::bubbleManager() const {
    return stubOf<IBubbleManager>(contexts::BubbleManager);
}

}  // namespace kalvo
