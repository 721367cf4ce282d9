/*
 * Gives each runtime its own ServerLog, made through the runtime's lazy storage.
 */
#include "core/logging/ServerLog.h"

#include "platform/value/Runtime.h"

namespace kalvo {

ServerLog& ServerLog::instance() {
    return Runtime::current().lazy<ServerLog>([] { return std::make_shared<ServerLog>(); });
}

}  // namespace kalvo
