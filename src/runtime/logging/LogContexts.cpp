/*
 * Passes log text to one of two optional contexts. Both are looked up again on each call, so
 * nothing here goes stale when a context comes or goes.
 */
#include "runtime/logging/LogContexts.h"

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "platform/value/Error.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

bool LogContexts::logToWindow(uint32_t level, std::string_view text) {
    auto window = Contexts::available(logWindowContext);
    if (!window) return false;
    window->call("log", {Value(static_cast<double>(level)), Value(Text(text))});
    return true;
}

void LogContexts::logException(std::string_view text, const std::exception_ptr& error, const IKalvoLogger& fallback) {
    if (auto developerLog = Contexts::available(developerLoggerContext)) {
        // The return keeps an exception from being recorded twice; the fallback logger gets it
        // only when no developer log is available.
        developerLog->as<IExceptionLogger>().logException(Text(text), std::make_shared<ErrorObject>(error));
        return;
    }
    fallback.error(std::string(text) + " " + platform::errorStackTrace(error));
}

}  // namespace kalvo
