#include "core/rpc/RPCSettings.h"

#include <memory>

#include "platform/value/PerRuntime.h"

namespace kalvo {

RPCSettings& RPCSettings::getInstance() {
    return platform::perRuntime<RPCSettings>();
}

}  // namespace kalvo
