/*
 * Looks up the signed-on user's name on each call, answering a default Text when there is no
 * facade, user service or signed-on user.
 */
#include "module/rockPaperScissors/RockPaperScissorsProxy.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"

namespace kalvo::rockPaperScissors {

Text RockPaperScissorsProxy::getOwnName() const {
    if (!facade()) return Text();
    auto users = available<IUserHost>(contexts::User);
    auto user = users ? users->authUser() : nullptr;
    return user ? user->name() : Text();
}

}  // namespace kalvo::rockPaperScissors
