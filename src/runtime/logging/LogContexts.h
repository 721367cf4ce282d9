#pragma once

#include <exception>
#include <string_view>

#include "callproxy/Contexts.gen.h"
#include "runtime/logging/IKalvoLogger.h"

namespace kalvo {

// The optional logging contexts: the log window and the developer exception log. Each is
// asked only when it is available; otherwise the call is skipped or falls back.
class LogContexts {
public:
    static constexpr std::string_view logWindowContext = contexts::LogManager;
    static constexpr std::string_view developerLoggerContext = contexts::DeveloperLogger;

    // log (level, text) of the log window (ILogManager); false when the window context is not available.
    static bool logToWindow(uint32_t level, std::string_view text);
    // logException (text, error) of the developer log, else an error entry of the caller's logger.
    static void logException(std::string_view text, const std::exception_ptr& error, const IKalvoLogger& fallback);
};

}  // namespace kalvo
