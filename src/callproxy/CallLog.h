#pragma once

#include <cstddef>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/value/Value.h"

namespace kalvo {

// What the recording doubles of the call interfaces (I<Name>::Recording) were asked, in call
// order, and what they answer. The doubles of one test share one log, so the order of calls
// across interfaces shows. An entry is the operation's name and its arguments as the runtime
// prints them, separated by single spaces: "setBusy true", "purchase sku-1 3".
class CallLog {
public:
    void append(std::string entry);
    const std::vector<std::string>& entries() const { return entries_; }
    // The entries of one operation, in order.
    std::vector<std::string> of(std::string_view operation) const;
    std::size_t count(std::string_view operation) const { return of(operation).size(); }
    void clear() { entries_.clear(); }

    // Every later call of the operation (or read of the property) answers value, converted to its
    // result type; without an answer a double gives its result type's empty value (null, 0,
    // false). A recorded property write answers later reads of that property.
    void answer(std::string_view operation, Value value);
    const Value* answerFor(std::string_view operation) const;

private:
    std::vector<std::string> entries_;
    std::map<std::string, Value, std::less<>> answers_;
};

// The recording double of the call interface I: a mixin like I::Unbuilt whose operations append
// "operation arguments..." to a shared CallLog and answer from its script. Generated for every
// interface of a .calls file X into X.rec.h (include that header to use them).
template <class I>
class Recording;

namespace calls {

// The log entry of one call: the operation's name followed by each argument (then each rest
// argument) as the runtime prints it.
void record(CallLog& log, std::string_view op, std::initializer_list<Value> arguments, Args rest = {});
// A class of another layer is not converted for the log (its type bridge may not be registered
// in a test): it prints "null" or "[object Name]".
Value recordedBridged(std::string_view name, bool present);

}  // namespace calls

}  // namespace kalvo
