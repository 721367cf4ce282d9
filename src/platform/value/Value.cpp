#include "platform/value/Value.h"

#include <cmath>
#include <limits>

#include "platform/value/Object.h"

namespace kalvo::platform {

Value Value::fromUint(uint32_t v) noexcept {
    if (v <= static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) return Value(static_cast<int32_t>(v));
    return Value(static_cast<double>(v));
}

Value Value::fromInt64(int64_t v) noexcept {
    if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
        return Value(static_cast<int32_t>(v));
    return Value(static_cast<double>(v));
}

constinit const Text Value::noText_;
constinit const std::shared_ptr<Object> Value::noObject_;

bool strictEquals(const Value& a, const Value& b) noexcept {
    if (a.isNumber() && b.isNumber()) {
        if (a.isInt() && b.isInt()) return a.asInt() == b.asInt();
        return a.asNumber() == b.asNumber();
    }
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case Value::Kind::Undefined:
        case Value::Kind::Null:
            return true;
        case Value::Kind::Bool:
            return a.asBool() == b.asBool();
        case Value::Kind::Text:
            return a.asText() == b.asText();
        case Value::Kind::Object:
            return a.identity() == b.identity();
        default:
            return false;
    }
}

}  // namespace kalvo::platform
