#pragma once

#include "core/adapter/TraceLogger.h"

namespace kalvo::cliplib {

// A clip's logger backed by the logger object the client handed over, held untyped: each
// operation goes to the client object's function of the same name when it has one, else to
// the trace output at the operation's level.
class AdopterLogger : public TraceLogger {
public:
    AdopterLogger(Value clientLogger, Text category);

    // The client logger's category when it has one, else "".
    Text category() const override;
    void log(int level, const Text& message, Args values = {}) override;
    void debug(const Text& message, Args values = {}) override;
    void info(const Text& message, Args values = {}) override;
    void warn(const Text& message, Args values = {}) override;
    void error(const Text& message, Args values = {}) override;
    void fatal(const Text& message, Args values = {}) override;
    void warnWithFault(const Text& message, const Text& faultCode, Args values = {}) override;
    void errorWithFault(const Text& message, const Text& faultCode, Args values = {}) override;
    void fatalWithFault(const Text& message, const Text& faultCode, Args values = {}) override;

    const Value& clientLogger() const { return client_; }

private:
    // Calls the client object's function `name` with the leading values and then `values`;
    // false when it has none.
    bool forward(std::string_view name, std::initializer_list<Value> leading, Args values) const;

    Value client_;
};

}  // namespace kalvo::cliplib
