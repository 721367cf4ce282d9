#pragma once

#include "runtime/logging/IKalvoLogger.h"

namespace kalvo {

// The one implementation of IKalvoLogger: forwards to a framework logger of its category.
// It holds the category only, so a class-wide instance serves every runtime of the process.
class KalvoLogger final : public IKalvoLogger {
public:
    explicit KalvoLogger(Text category) : logger_(std::move(category)) {}

    using IKalvoLogger::debug;
    using IKalvoLogger::error;
    using IKalvoLogger::fatal;
    using IKalvoLogger::info;
    using IKalvoLogger::warn;

    const Text& category() const override { return logger_.category(); }
    void log(LogEventLevel level, std::string_view message, Args params = {}) const override {
        logger_.logArgs(level, message, params);
    }
    void debug(std::string_view m, Args p = {}) const override { log(LogEventLevel::DEBUG, m, p); }
    void info(std::string_view m, Args p = {}) const override { log(LogEventLevel::INFO, m, p); }
    void warn(std::string_view m, Args p = {}) const override { log(LogEventLevel::WARN, m, p); }
    void error(std::string_view m, Args p = {}) const override { log(LogEventLevel::ERROR, m, p); }
    void fatal(std::string_view m, Args p = {}) const override { log(LogEventLevel::FATAL, m, p); }

    void warnWithFault(std::string_view m, std::string_view faultCode, Args p = {}) const override {
        logWithFault(LogEventLevel::WARN, m, faultCode, p);
    }
    void errorWithFault(std::string_view m, std::string_view faultCode, Args p = {}) const override {
        logWithFault(LogEventLevel::ERROR, m, faultCode, p);
    }
    void fatalWithFault(std::string_view m, std::string_view faultCode, Args p = {}) const override {
        logWithFault(LogEventLevel::FATAL, m, faultCode, p);
    }

private:
    void logWithFault(LogEventLevel level, std::string_view message, std::string_view faultCode, Args params) const;

    platform::Logger logger_;
};

}  // namespace kalvo
