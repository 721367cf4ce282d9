#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>

#include "platform/value/Coerce.h"
#include "platform/value/Object.h"
#include "platform/value/Value.h"

namespace kalvo {

// Conversions between the typed fields of wire classes and Value, as reflection (the codec, the
// generic walkers, scripts) reads and writes them.

inline Value wireValue(const Text& v) {
    return Value(v);
}
inline Value wireValue(int32_t v) {
    return Value(v);
}
inline Value wireValue(uint32_t v) {
    return Value::fromUint(v);
}
inline Value wireValue(double v) {
    return Value(v);
}
inline Value wireValue(bool v) {
    return Value(v);
}
inline const Value& wireValue(const Value& v) {
    return v;
}
template <class T>
Value wireValue(const std::shared_ptr<T>& p) {
    if (!p) return Value(nullptr);
    // A field typed by an interface holds an object of some wire class that implements it.
    if constexpr (std::is_base_of_v<Object, T>) {
        return Value(std::static_pointer_cast<Object>(p));
    } else {
        return Value(std::dynamic_pointer_cast<Object>(p));
    }
}

// "Type Coercion failed: cannot convert <value> to <type>".
[[noreturn]] void throwCoercion(const Value& v, std::string_view typeName);
// What a wire class's client-only operation does until a client subclass supplies it.
[[noreturn]] void throwAbstractMethod(std::string_view operation);

template <class T>
struct WireFrom;

template <>
struct WireFrom<Text> {
    static Text from(const Value& v, std::string_view) { return coerceText(v); }
};
template <>
struct WireFrom<int32_t> {
    static int32_t from(const Value& v, std::string_view) { return toInt32(v); }
};
template <>
struct WireFrom<uint32_t> {
    static uint32_t from(const Value& v, std::string_view) { return toUint32(v); }
};
template <>
struct WireFrom<double> {
    static double from(const Value& v, std::string_view) { return toNumber(v); }
};
template <>
struct WireFrom<bool> {
    static bool from(const Value& v, std::string_view) { return toBoolean(v); }
};
template <>
struct WireFrom<Value> {
    static Value from(const Value& v, std::string_view) { return v; }
};
template <class T>
struct WireFrom<std::shared_ptr<T>> {
    static std::shared_ptr<T> from(const Value& v, std::string_view typeName) {
        if (v.isNullish()) return nullptr;
        auto p = std::dynamic_pointer_cast<T>(v.asObject());
        if (!p) throwCoercion(v, typeName);
        return p;
    }
};

template <class T>
T wireFrom(const Value& v, std::string_view typeName) {
    return WireFrom<T>::from(v, typeName);
}

// Whether writing b over a changes nothing: numbers by value (NaN differs from itself), texts
// by value (null differs from ""), objects by identity.
inline bool wireSame(const Text& a, const Text& b) {
    return a == b || (a.isNull() && b.isNull());
}
template <class T, class = std::enable_if_t<std::is_arithmetic_v<T>>>
bool wireSame(T a, T b) {
    return a == b;
}
template <class T>
bool wireSame(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) {
    return a == b;
}
inline bool wireSame(const Value& a, const Value& b) {
    if (a.kind() != b.kind() && !(a.isNumber() && b.isNumber())) return false;
    return strictEquals(a, b);
}

}  // namespace kalvo
