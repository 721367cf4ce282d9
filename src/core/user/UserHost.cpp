/*
 * Publishes the signed-on user to neighbours through the context facade and gives code outside the
 * context two shortcuts to that user's id and session count. The shortcuts go through the User
 * context and answer 0 when a link of that chain is missing.
 */
#include "core/user/UserHost.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "core/user/UserData.h"
#include "core/vm/KalvoVMGlobals.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

std::shared_ptr<IUserData> UserHost::authUser() {
    if (userData_) return userData_;
    auto globals = KalvoVMGlobals::getInstance();
    return globals ? globals->userData() : nullptr;
}

// The facade value is written once, from whatever authUser gives now. A later setAuthUser does not
// change it, so the data must be set before.
void UserHost::initialize() {
    auto user = authUser();
    if (!user) return;
    if (auto contextFacade = facade()) contextFacade->setValue(Text("authUser"), Value(std::shared_ptr<Object>(user)));
}

int32_t signedOnProfileId() {
    Runtime* rt = Runtime::currentOrNull();
    // The runtime and its Contexts are tested first, because the lookup below needs both.
    if (!rt || !rt->instance<Contexts>()) return 0;
    auto user = Contexts::available(contexts::User);
    if (!user) return 0;
    auto authUser = user->as<IUserHost>().authUser();
    return authUser ? authUser->profileId() : 0;
}

int32_t signedOnSessionCount() {
    Runtime* rt = Runtime::currentOrNull();
    if (!rt || !rt->instance<Contexts>()) return 0;
    auto user = Contexts::available(contexts::User);
    auto authUser = user ? user->as<IUserHost>().authUser() : nullptr;
    auto profile = authUser ? authUser->profile() : nullptr;
    return profile ? profile->sessionCount() : 0;
}

}  // namespace kalvo
