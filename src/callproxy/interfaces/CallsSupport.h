#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "callproxy/CallProxy.h"
#include "callproxy/InterfaceDesc.h"
#include "platform/value/Error.h"

// What the generated invokers and stubs of the call interfaces share, so each generated
// function stays a few readable lines.
namespace kalvo::calls {

// The most arguments an operation with a trailing "args..." takes.
inline constexpr std::size_t unlimited = std::numeric_limits<std::size_t>::max();

[[noreturn]] inline void throwAbstract(std::string_view name) {
    throw Error(Text("accessing abstract method " + std::string(name)));
}

// The receiver as the interface that declares the operation; a receiver that does not
// implement it lacks the operation.
template <class I>
I& receiverAs(Object& receiver, std::string_view op) {
    auto* self = dynamic_cast<I*>(&receiver);
    if (self == nullptr) throwAbstract(op);
    return *self;
}

inline void checkArgumentCount(std::string_view op, std::size_t got, std::size_t required, std::size_t most) {
    if (got > most) {
        throw Error(Text("Argument count mismatch on " + std::string(op) + ". Expected no more than " +
                         std::to_string(most) + ", got " + std::to_string(got) + "."));
    }
    if (got < required) {
        throw Error(Text("Argument count mismatch on " + std::string(op) + ". Expected " + std::to_string(required) +
                         ", got " + std::to_string(got) + "."));
    }
}

// The argument at index i, or the declared default when the caller passed fewer.
inline Value argumentOr(Args args, std::size_t i, std::span<const ParamDesc> params) {
    return i < args.size() ? args[i] : params[i].defaultValue();
}

// The arguments from index first on: what a trailing "args..." receives.
inline Args restOf(Args args, std::size_t first) {
    return first < args.size() ? args.subspan(first) : Args();
}

// Calls with the fixed arguments followed by the rest; a call with few arguments stays off the heap.
inline Value callWithRest(CallProxy& proxy, std::string_view op, std::initializer_list<Value> fixed, Args rest) {
    constexpr std::size_t inlineCount = 8;
    const std::size_t count = fixed.size() + rest.size();
    if (count <= inlineCount) {
        Value buffer[inlineCount];
        std::copy(fixed.begin(), fixed.end(), buffer);
        std::copy(rest.begin(), rest.end(), buffer + fixed.size());
        return proxy.call(op, Args(buffer, count));
    }
    ValueList all(fixed);
    all.insert(all.end(), rest.begin(), rest.end());
    return proxy.call(op, Args(all));
}

}  // namespace kalvo::calls
