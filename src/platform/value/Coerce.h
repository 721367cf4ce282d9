#pragma once

#include <cstdint>
#include <string>

#include "platform/value/Value.h"

namespace kalvo::platform {

// The coercions of the original runtime, used wherever a dynamic value meets a typed slot.
double toNumber(const Value& v);          // undefined: NaN, null: 0, texts parsed
int32_t toInt32(double d);                // modulo 2^32, NaN and infinities give 0
uint32_t toUint32(double d);
int32_t toInt32(const Value& v);          // null: 0
uint32_t toUint32(const Value& v);
bool toBoolean(const Value& v);
// The runtime's printing of a number: "1e-7", "1.5e+21", "0.1", "-0" prints "0".
std::string numberToString(double d);
// String(v): "undefined", "null", "true", numbers as above, an object's toString.
Text toDisplayText(const Value& v);
// Coercion to a typed text slot: undefined and null stay null, everything else as toDisplayText.
Text coerceText(const Value& v);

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
