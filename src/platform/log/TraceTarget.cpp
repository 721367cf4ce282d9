/*
 * Hands each finished line to the current runtime's Log as Text.
 */
#include "platform/log/TraceTarget.h"

namespace kalvo::platform {

void TraceTarget::internalLog(const std::string& line) {
    Log::instance().trace(Text(line));
}

}  // namespace kalvo::platform
