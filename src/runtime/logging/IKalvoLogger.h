#pragma once

#include <initializer_list>
#include <string_view>

#include "platform/log/Log.h"

namespace kalvo {

// The client's logger: the framework's operations plus three that append a fault-code token.
class IKalvoLogger {
public:
    virtual ~IKalvoLogger() = default;

    virtual const Text& category() const = 0;
    virtual void log(LogEventLevel level, std::string_view message, Args params = {}) const = 0;
    virtual void debug(std::string_view message, Args params = {}) const = 0;
    virtual void info(std::string_view message, Args params = {}) const = 0;
    virtual void warn(std::string_view message, Args params = {}) const = 0;
    virtual void error(std::string_view message, Args params = {}) const = 0;
    virtual void fatal(std::string_view message, Args params = {}) const = 0;

    // Log at WARN, ERROR or FATAL with the token of faultCode as one more parameter, placed
    // at the end of the message, so the server record carries the code apart from the text.
    virtual void warnWithFault(std::string_view message, std::string_view faultCode, Args params = {}) const = 0;
    virtual void errorWithFault(std::string_view message, std::string_view faultCode, Args params = {}) const = 0;
    virtual void fatalWithFault(std::string_view message, std::string_view faultCode, Args params = {}) const = 0;

    // Brace-list conveniences: logger.warn("{0} failed", {name}).
    void debug(std::string_view m, std::initializer_list<Value> p) const { debug(m, Args(p.begin(), p.size())); }
    void info(std::string_view m, std::initializer_list<Value> p) const { info(m, Args(p.begin(), p.size())); }
    void warn(std::string_view m, std::initializer_list<Value> p) const { warn(m, Args(p.begin(), p.size())); }
    void error(std::string_view m, std::initializer_list<Value> p) const { error(m, Args(p.begin(), p.size())); }
    void fatal(std::string_view m, std::initializer_list<Value> p) const { fatal(m, Args(p.begin(), p.size())); }
};

}  // namespace kalvo
