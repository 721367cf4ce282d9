/*
 * Hands each caller the NetworkAvailability that perRuntime keeps for the runtime.
 */
#include "core/rpc/NetworkAvailability.h"

#include <memory>

#include "platform/value/PerRuntime.h"

namespace kalvo {

NetworkAvailability& NetworkAvailability::getInstance() {
    return platform::perRuntime<NetworkAvailability>();
}

}  // namespace kalvo
