/*
 * Looks up two things the avatar shop needs from other contexts: the remote-call manager and the
 * signed-on user's profile id.
 */
#include "framework/avatarShop/model/ShopAvatarServices.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "domain/services/IKalvoRPCManager.h"
#include "runtime/context/ContextManager.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/ContextFacade.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo::shopavatar {

std::shared_ptr<IKalvoRPCManager> rpcManager() {
    auto context = Contexts::getInstance().manager().findLive(contexts::RPCManager);
    auto facade = context ? context->facade() : nullptr;
    // A missing context, a missing facade or a member of another type each end in null, so callers
    // must test the result.
    return facade ? std::dynamic_pointer_cast<IKalvoRPCManager>(facade->retrieveMediator(Text("RPCManager"))) : nullptr;
}

int32_t ownProfileId() {
    auto user = IUserHost::Stub(Contexts::get(contexts::User)).authUser();
    return user ? user->profileId() : 0;
}

}  // namespace kalvo::shopavatar
