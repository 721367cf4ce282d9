#pragma once

#include <cstddef>
#include <initializer_list>
#include <limits>
#include <memory>
#include <span>
#include <string_view>

#include "callproxy/InterfaceDesc.h"
#include "platform/value/Object.h"

namespace kalvo {
class CallProxy;
}  // namespace kalvo

// What the generated invokers and stubs of the call interfaces share, so each generated
// function stays a few readable lines. Everything that builds a message or walks a list is out
// of line: hundreds of generated functions call these, and inlining them would multiply the
// code (and the build time) by as much.
namespace kalvo::calls {

// The most arguments an operation with a trailing "args..." takes.
inline constexpr std::size_t unlimited = std::numeric_limits<std::size_t>::max();

[[noreturn]] void throwAbstract(std::string_view name);
[[noreturn]] void throwCoercion(const Value& v);

// The receiver as the interface that declares the operation; a receiver that does not
// implement it lacks the operation.
template <class I>
I& receiverAs(Object& receiver, std::string_view op) {
    auto* self = dynamic_cast<I*>(&receiver);
    if (self == nullptr) throwAbstract(op);
    return *self;
}

// A missing required or an extra argument is the receiver's error.
void checkArgumentCount(std::string_view op, std::size_t got, std::size_t required, std::size_t most);

// A value as an object of a declared interface or imported class. Objects of such a type are of
// many classes (an interface's own ClassInfo is its base class's), so this is always a checked cast.
template <class T>
std::shared_ptr<T> objectFromValue(const Value& v) {
    if (v.isNullish()) return nullptr;
    auto p = std::dynamic_pointer_cast<T>(v.asObject());
    if (!p) throwCoercion(v);
    return p;
}

// The argument at index i, or the declared default when the caller passed fewer.
Value argumentOr(Args args, std::size_t i, std::span<const ParamDesc> params);

// Conversions of a built-in type word's C++ type T (kgen/cpptypes.py), defined and instantiated
// for each of them in CallsSupport.cpp, so that a generated function is a row of plain calls.
template <class T>
struct Convert {
    static Value box(const T& v);
    static T unbox(const Value& v);
    // The argument at index i, or its declared default when the caller passed fewer.
    static T at(Args args, std::size_t i, std::span<const ParamDesc> params);
};

// The same for an object argument: the value's object, null for null or undefined.
std::shared_ptr<Object> objectAt(Args args, std::size_t i, std::span<const ParamDesc> params);

template <class T>
std::shared_ptr<T> objectArg(Args args, std::size_t i, std::span<const ParamDesc> params) {
    auto object = objectAt(args, i, params);
    if (!object) return nullptr;
    auto p = std::dynamic_pointer_cast<T>(object);
    if (!p) throwCoercion(Value(object));
    return p;
}

// Conversions of a class of another layer through its type bridge (callproxy/TypeBridge.h); the
// class may be incomplete here, so the typed part is only a pointer cast.
Value bridgedToValueErased(std::string_view bridge, const std::shared_ptr<void>& p);
std::shared_ptr<void> bridgedFromValueErased(std::string_view bridge, const Value& v);
std::shared_ptr<void> bridgedAt(std::string_view bridge, Args args, std::size_t i, std::span<const ParamDesc> params);

template <class T>
Value bridgedTo(std::string_view bridge, const std::shared_ptr<T>& p) {
    return bridgedToValueErased(bridge, std::static_pointer_cast<void>(p));
}
template <class T>
std::shared_ptr<T> bridgedFrom(std::string_view bridge, const Value& v) {
    return std::static_pointer_cast<T>(bridgedFromValueErased(bridge, v));
}
template <class T>
std::shared_ptr<T> bridgedArg(std::string_view bridge, Args args, std::size_t i, std::span<const ParamDesc> params) {
    return std::static_pointer_cast<T>(bridgedAt(bridge, args, i, params));
}

// The arguments from index first on: what a trailing "args..." receives.
inline Args restOf(Args args, std::size_t first) {
    return first < args.size() ? args.subspan(first) : Args();
}

// Calls with the fixed arguments followed by the rest; a call with few arguments stays off the heap.
Value callWithRest(CallProxy& proxy, std::string_view op, std::initializer_list<Value> fixed, Args rest);

}  // namespace kalvo::calls
