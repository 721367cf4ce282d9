/*
 * Fetches the ServerLog instance through the platform's per-runtime store.
 */
#include "runtime/logging/ServerLog.h"

#include "platform/value/PerRuntime.h"

namespace kalvo {

ServerLog& ServerLog::instance() {
    return platform::perRuntime<ServerLog>();
}

}  // namespace kalvo
