#pragma once

#include "platform/value/Object.h"

// The clip library's own logger type. It shares its name with the client's logger interface
// but is a type of the clip library: a clip never sees the client's classes.
namespace kalvo::cliplib {

class IKalvoLogger {
public:
    virtual ~IKalvoLogger() = default;

    virtual Text category() const = 0;
    virtual void log(int level, const Text& message, Args values = {}) = 0;
    virtual void debug(const Text& message, Args values = {}) = 0;
    virtual void info(const Text& message, Args values = {}) = 0;
    virtual void warn(const Text& message, Args values = {}) = 0;
    virtual void error(const Text& message, Args values = {}) = 0;
    virtual void fatal(const Text& message, Args values = {}) = 0;
    virtual void warnWithFault(const Text& message, const Text& faultCode, Args values = {}) = 0;
    virtual void errorWithFault(const Text& message, const Text& faultCode, Args values = {}) = 0;
    virtual void fatalWithFault(const Text& message, const Text& faultCode, Args values = {}) = 0;
};

}  // namespace kalvo::cliplib
