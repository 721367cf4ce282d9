/*
 * Keeps the calls that test doubles record, as text lines in call order, and the scripted answers
 * by operation name. record builds a line and appends it; answers live in a separate map, so
 * clearing the entries keeps them.
 */
#include "callproxy/CallLog.h"

#include <utility>

#include "platform/value/Coerce.h"

namespace kalvo {

void CallLog::append(std::string entry) {
    entries_.push_back(std::move(entry));
}

std::vector<std::string> CallLog::of(std::string_view operation) const {
    std::vector<std::string> out;
    for (const auto& e : entries_) {
        // The name must be followed by a space or the end: "setBusy" finds "setBusy true" but not
        // "setBusyState true".
        if (e.size() >= operation.size() && e.compare(0, operation.size(), operation) == 0 &&
            (e.size() == operation.size() || e[operation.size()] == ' '))
            out.push_back(e);
    }
    return out;
}

void CallLog::answer(std::string_view operation, Value value) {
    auto it = answers_.find(operation);
    if (it == answers_.end())
        answers_.emplace(std::string(operation), std::move(value));
    else
        it->second = std::move(value);
}

// The pointer leads into the map: a later answer for the same operation changes the value behind
// it.
const Value* CallLog::answerFor(std::string_view operation) const {
    auto it = answers_.find(operation);
    return it == answers_.end() ? nullptr : &it->second;
}

namespace calls {

void record(CallLog& log, std::string_view op, std::initializer_list<Value> arguments, Args rest) {
    std::string entry(op);
    auto add = [&entry](const Value& v) {
        entry += ' ';
        entry += platform::toDisplayText(v).str();
    };
    for (const Value& v : arguments) add(v);
    for (const Value& v : rest) add(v);
    log.append(std::move(entry));
}

Value recordedBridged(std::string_view name, bool present) {
    return present ? Value(Text("[object " + std::string(name) + "]")) : Value::null();
}

}  // namespace calls

}  // namespace kalvo
