/*
 * Turns the round number into the user's role and announces it when it differs from the last one,
 * so a listener is not told about a role that stayed the same.
 */
#include "module/penaltyGame/PenaltyGameProxy.h"

#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "platform/log/Log.h"

namespace kalvo::penaltyGame {

void PenaltyGameProxy::dispose() {
    log().debug("dispose PenaltyGameProxy");
}

Text PenaltyGameProxy::ownName() const {
    if (!facade()) return Text();
    auto users = available<IUserHost>(contexts::User);
    auto user = users ? users->authUser() : nullptr;
    return user ? user->name() : Text();
}

void PenaltyGameProxy::setUserIsShooting(bool v) {
    if (v == userIsShooting_) return;
    changed("userIsShooting", Value(std::exchange(userIsShooting_, v)), Value(v));
}

// The role comes from the beginner flag as it stands now, so set that flag first: a beginner gets
// true for round 3 and false for round 4.
void PenaltyGameProxy::setCurrentRound(uint32_t v) {
    ThreeChoicesGameBaseProxy::setCurrentRound(v);
    setUserIsShooting(shootsIn(v, userIsBeginner_));
}

}  // namespace kalvo::penaltyGame
