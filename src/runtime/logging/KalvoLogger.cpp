#include "runtime/logging/KalvoLogger.h"

#include <string>
#include <vector>

#include "runtime/logging/LogUtil.h"

namespace kalvo {

void KalvoLogger::logWithFault(LogEventLevel level, std::string_view message, std::string_view faultCode,
                               Args params) const {
    // The token goes in as a parameter, so braces inside it are never read as parameters.
    std::vector<Value> all(params.begin(), params.end());
    all.emplace_back(LogUtil::getFaultCodeTokenString(faultCode));
    std::string withSlot(message);
    withSlot += "{" + std::to_string(params.size()) + "}";
    logger_.logArgs(level, withSlot, all);
}

}  // namespace kalvo
