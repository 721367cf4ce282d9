#include "module/penaltyGame/PenaltyGameProxy.h"

#include <utility>

#include "platform/log/Log.h"

namespace kalvo::penaltyGame {

void PenaltyGameProxy::dispose() {
    log().debug("dispose PenaltyGameProxy");
}

void PenaltyGameProxy::setUserIsShooting(bool v) {
    if (v == userIsShooting_) return;
    changed("userIsShooting", Value(std::exchange(userIsShooting_, v)), Value(v));
}

void PenaltyGameProxy::setCurrentRound(uint32_t v) {
    ThreeChoicesGameBaseProxy::setCurrentRound(v);
    setUserIsShooting(shootsIn(v, userIsBeginner_));
}

}  // namespace kalvo::penaltyGame
