/*
 * Sends a clip's log calls to a loosely typed client logger object and falls back to the trace
 * output when that object offers no matching function. The typed operations go through forward,
 * whose result decides whether the fallback runs, so a message takes one of the two ways and not
 * both.
 */
#include "core/adapter/AdopterLogger.h"

#include "platform/value/Coerce.h"

namespace kalvo::cliplib {

AdopterLogger::AdopterLogger(Value clientLogger, Text category)
    : TraceLogger(std::move(category)), client_(std::move(clientLogger)) {}

Text AdopterLogger::category() const {
    // Read from the client object at each call, so the category given to the constructor is not
    // what this returns.
    if (const auto& o = client_.asObject(); o && o->has("category")) {
        const Value c = o->get("category");
        if (!c.isNullish()) return platform::toDisplayText(c);
    }
    return Text("");
}

bool AdopterLogger::forward(std::string_view name, std::initializer_list<Value> leading, Args values) const {
    const auto& o = client_.asObject();
    if (!o) return false;
    auto fn = o->get(name).as<Function>();
    if (!fn) return false;
    // The fixed arguments come first: errorWithFault("m", "F1", {7}) reaches the client function
    // as "m", "F1", 7.
    ValueList all(leading);
    all.insert(all.end(), values.begin(), values.end());
    // A failure in the client function passes to the caller; the trace fallback does not step in
    // for it.
    fn->call(Args(all));
    return true;
}

void AdopterLogger::log(int level, const Text& message, Args values) {
    if (!forward("log", {Value(level), Value(message)}, values)) TraceLogger::log(level, message, values);
}
void AdopterLogger::debug(const Text& message, Args values) {
    // The qualified call bypasses the override of log above. A client object that has "log" but no
    // "debug" therefore sees nothing of this message, which goes to the trace.
    if (!forward("debug", {Value(message)}, values)) TraceLogger::log(DEBUG, message, values);
}
void AdopterLogger::info(const Text& message, Args values) {
    if (!forward("info", {Value(message)}, values)) TraceLogger::log(INFO, message, values);
}
void AdopterLogger::warn(const Text& message, Args values) {
    if (!forward("warn", {Value(message)}, values)) TraceLogger::log(WARN, message, values);
}
void AdopterLogger::error(const Text& message, Args values) {
    if (!forward("error", {Value(message)}, values)) TraceLogger::log(ERROR, message, values);
}
void AdopterLogger::fatal(const Text& message, Args values) {
    if (!forward("fatal", {Value(message)}, values)) TraceLogger::log(FATAL, message, values);
}
void AdopterLogger::warnWithFault(const Text& message, const Text& faultCode, Args values) {
    if (!forward("warnWithFault", {Value(message), Value(faultCode)}, values)) TraceLogger::log(WARN, message, values);
}
void AdopterLogger::errorWithFault(const Text& message, const Text& faultCode, Args values) {
    if (!forward("errorWithFault", {Value(message), Value(faultCode)}, values))
        TraceLogger::log(ERROR, message, values);
}
void AdopterLogger::fatalWithFault(const Text& message, const Text& faultCode, Args values) {
    if (!forward("fatalWithFault", {Value(message), Value(faultCode)}, values))
        TraceLogger::log(FATAL, message, values);
}

}  // namespace kalvo::cliplib
