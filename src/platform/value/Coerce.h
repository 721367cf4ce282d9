#pragma once

#include <cstdint>
#include <string>

#include "platform/value/Value.h"

namespace kalvo::platform {

// The coercions of dynamic values, used wherever one meets a typed slot.
// Every typed member a reply sets goes through these: the common kinds are decided inline.
namespace detail {
double toNumberOther(const Value& v);
bool toBooleanOther(const Value& v);
Text coerceTextOther(const Value& v);
}  // namespace detail

// undefined: NaN, null: 0, texts parsed
inline double toNumber(const Value& v) {
    return v.isNumber() ? v.asNumber() : detail::toNumberOther(v);
}
int32_t toInt32(double d);  // modulo 2^32, NaN and infinities give 0
uint32_t toUint32(double d);
// null: 0
inline int32_t toInt32(const Value& v) {
    return v.isInt() ? v.asInt() : toInt32(toNumber(v));
}
inline uint32_t toUint32(const Value& v) {
    return v.isInt() ? static_cast<uint32_t>(v.asInt()) : toUint32(toNumber(v));
}
inline bool toBoolean(const Value& v) {
    return v.isBool() ? v.asBool() : detail::toBooleanOther(v);
}
// The runtime's printing of a number: "1e-7", "1.5e+21", "0.1", "-0" prints "0".
std::string numberToString(double d);
// String(v): "undefined", "null", "true", numbers as above, an object's toString.
Text toDisplayText(const Value& v);
// Coercion to a typed text slot: undefined and null stay null, everything else as toDisplayText.
inline Text coerceText(const Value& v) {
    return v.isText() ? v.asText() : detail::coerceTextOther(v);
}

}  // namespace kalvo::platform

namespace kalvo {
using platform::coerceText;
using platform::numberToString;
using platform::toBoolean;
using platform::toDisplayText;
using platform::toInt32;
using platform::toNumber;
using platform::toUint32;
}  // namespace kalvo
