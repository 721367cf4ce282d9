#include "core/rpc/NetworkAvailability.h"

#include <memory>

#include "platform/value/Runtime.h"

namespace kalvo {

NetworkAvailability& NetworkAvailability::getInstance() {
    return Runtime::current().lazy<NetworkAvailability>([] { return std::make_shared<NetworkAvailability>(); });
}

}  // namespace kalvo
