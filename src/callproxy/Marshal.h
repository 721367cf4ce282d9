#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/Object.h"

namespace kalvo {

// Conversions between typed arguments and dynamic values, used by generated stubs and
// invokers. Class types travel as std::shared_ptr<T>; the conversions need T complete, so
// they are instantiated in generated .cpp files only.
template <class T>
struct Marshal;

template <>
struct Marshal<Value> {
    static Value to(const Value& v) { return v; }
    static Value from(const Value& v) { return v; }
};
template <>
struct Marshal<Text> {
    static Value to(const Text& t) { return Value(t); }
    static Text from(const Value& v) { return coerceText(v); }
};
template <>
struct Marshal<int32_t> {
    static Value to(int32_t i) { return Value(i); }
    static int32_t from(const Value& v) { return toInt32(v); }
};
template <>
struct Marshal<uint32_t> {
    static Value to(uint32_t u) { return Value::fromUint(u); }
    static uint32_t from(const Value& v) { return toUint32(v); }
};
template <>
struct Marshal<double> {
    static Value to(double d) { return Value(d); }
    static double from(const Value& v) { return toNumber(v); }
};
template <>
struct Marshal<bool> {
    static Value to(bool b) { return Value(b); }
    static bool from(const Value& v) { return toBoolean(v); }
};

template <class T>
struct Marshal<std::shared_ptr<T>> {
    static Value to(const std::shared_ptr<T>& p) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return Value(std::static_pointer_cast<Object>(p));
        } else {
            // An interface: its implementation is an Object as well.
            return Value(std::dynamic_pointer_cast<Object>(p));
        }
    }
    static std::shared_ptr<T> from(const Value& v) {
        if (v.isNullish()) return nullptr;
        if constexpr (std::is_base_of_v<Object, T> && !std::is_abstract_v<T>) {
            // An object of exactly T needs no cast search (the usual case, and the hot one).
            const Object& o = *v.asObject();
            if (typeid(o) == typeid(T)) return std::static_pointer_cast<T>(v.asObject());
        }
        auto p = std::dynamic_pointer_cast<T>(v.asObject());
        if (!p) throw Error("Type Coercion failed: cannot convert " + toDisplayText(v) + " to the declared type");
        return p;
    }
};

template <class T>
Value toValue(const T& v) {
    return Marshal<T>::to(v);
}
template <class T>
T fromValue(const Value& v) {
    return Marshal<T>::from(v);
}

}  // namespace kalvo
