/*
 * Looks up two services afresh on each call and keeps neither. The RPC manager comes through the
 * facade of its live context, with null when the context, the facade or a mediator of the right
 * type is missing; the profile id is 0 without an authenticated user.
 */
#include "module/shopAvatar/ShopAvatarServices.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/context/ContextManager.h"
#include "core/context/Contexts.h"
#include "core/mvc/ContextFacade.h"
#include "core/mvc/IContextFacade.h"
#include "domain/services/IKalvoRPCManager.h"

namespace kalvo::shopavatar {

std::shared_ptr<IKalvoRPCManager> rpcManager() {
    auto context = Contexts::getInstance().manager().findLive(contexts::RPCManager);
    auto facade = context ? context->facade() : nullptr;
    return facade ? std::dynamic_pointer_cast<IKalvoRPCManager>(facade->retrieveMediator(Text("RPCManager"))) : nullptr;
}

int32_t ownProfileId() {
    auto user = IUserHost::Stub(Contexts::get(contexts::User)).authUser();
    return user ? user->profileId() : 0;
}

}  // namespace kalvo::shopavatar
