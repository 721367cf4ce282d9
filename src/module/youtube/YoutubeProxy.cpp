/*
 * Takes the signed-on user from the user context's host at initialize, if available, and releases
 * it at dispose.
 */
#include "module/youtube/YoutubeProxy.h"

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"

namespace kalvo {

void YoutubeProxy::initialize() {
    if (auto users = available<IUserHost>(contexts::User)) authUser = users->authUser();
}

void YoutubeProxy::dispose() {
    authUser.reset();
}

}  // namespace kalvo
