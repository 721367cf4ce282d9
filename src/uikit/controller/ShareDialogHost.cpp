/*
 * Answers the share dialogs' questions about the user and the client's services by looking up
 * contexts. Each lookup happens when its method is called and nothing is cached, so a context that
 * appears or goes away later is reflected in the next answer.
 */
#include "uikit/controller/ShareDialogHost.h"

#include <string_view>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

namespace {

class ClientShareDialogHost final : public IShareDialogHost {
public:
    std::shared_ptr<IUserData> ownUser() const override {
        // Null can mean either that there is no user context or that the context has no user.
        auto users = Contexts::available<IUserHost>(contexts::User);
        return users ? users->authUser() : nullptr;
    }
    std::optional<IFacebookController::Stub> socialNetwork() const override {
        return Contexts::available<IFacebookController>(contexts::FacebookController);
    }
    std::optional<IAnalytics::Stub> analytics() const override {
        return Contexts::available<IAnalytics>(contexts::Analytics);
    }
    std::optional<IKalvoResourceManager::Stub> locales() const override {
        return Contexts::available<IKalvoResourceManager>(contexts::ResourceManager);
    }
    std::optional<IWorldController::Stub> world() const override {
        return Contexts::available<IWorldController>(contexts::WorldBus);
    }
};

}  // namespace

// Each call makes a new host; as it has no fields, one is as good as another.
std::shared_ptr<const IShareDialogHost> clientShareDialogHost() {
    return std::make_shared<ClientShareDialogHost>();
}

}  // namespace kalvo
