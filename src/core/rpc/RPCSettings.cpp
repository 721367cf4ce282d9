#include "core/rpc/RPCSettings.h"

#include <memory>

#include "platform/value/Runtime.h"

namespace kalvo {

RPCSettings& RPCSettings::getInstance() {
    return Runtime::current().lazy<RPCSettings>([] { return std::make_shared<RPCSettings>(); });
}

}  // namespace kalvo
