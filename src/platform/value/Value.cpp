#include "platform/value/Value.h"

#include <cmath>
#include <limits>

#include "platform/value/Object.h"

namespace kalvo::platform {

Value::Value(Text t) noexcept : kind_(Kind::Text) {
    if (t.isNull()) {
        kind_ = Kind::Null;
        return;
    }
    new (&u_.t) Text(std::move(t));
}

Value::Value(std::shared_ptr<Object> o, int) noexcept : kind_(Kind::Object) {
    if (!o) {
        kind_ = Kind::Null;
        return;
    }
    new (&u_.o) std::shared_ptr<Object>(std::move(o));
}

Value Value::fromUint(uint32_t v) noexcept {
    if (v <= static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) return Value(static_cast<int32_t>(v));
    return Value(static_cast<double>(v));
}

Value Value::fromInt64(int64_t v) noexcept {
    if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
        return Value(static_cast<int32_t>(v));
    return Value(static_cast<double>(v));
}

Value::Value(const Value& o) noexcept : kind_(Kind::Undefined) { copyFrom(o); }
Value::Value(Value&& o) noexcept : kind_(Kind::Undefined) { moveFrom(std::move(o)); }

Value& Value::operator=(const Value& o) noexcept {
    if (this != &o) {
        Value tmp(o);
        destroy();
        moveFrom(std::move(tmp));
    }
    return *this;
}

Value& Value::operator=(Value&& o) noexcept {
    if (this != &o) {
        Value tmp(std::move(o));
        destroy();
        moveFrom(std::move(tmp));
    }
    return *this;
}

void Value::destroy() noexcept {
    if (kind_ == Kind::Text)
        u_.t.~Text();
    else if (kind_ == Kind::Object)
        u_.o.~shared_ptr<Object>();
    kind_ = Kind::Undefined;
}

void Value::copyFrom(const Value& o) noexcept {
    kind_ = o.kind_;
    switch (o.kind_) {
        case Kind::Text: new (&u_.t) Text(o.u_.t); break;
        case Kind::Object: new (&u_.o) std::shared_ptr<Object>(o.u_.o); break;
        case Kind::Bool: u_.b = o.u_.b; break;
        case Kind::Int: u_.i = o.u_.i; break;
        case Kind::Double: u_.d = o.u_.d; break;
        default: break;
    }
}

void Value::moveFrom(Value&& o) noexcept {
    kind_ = o.kind_;
    switch (o.kind_) {
        case Kind::Text:
            new (&u_.t) Text(std::move(o.u_.t));
            o.u_.t.~Text();
            break;
        case Kind::Object:
            new (&u_.o) std::shared_ptr<Object>(std::move(o.u_.o));
            o.u_.o.~shared_ptr<Object>();
            break;
        case Kind::Bool: u_.b = o.u_.b; break;
        case Kind::Int: u_.i = o.u_.i; break;
        case Kind::Double: u_.d = o.u_.d; break;
        default: break;
    }
    o.kind_ = Kind::Undefined;
}

bool Value::isNullish() const noexcept {
    return kind_ == Kind::Undefined || kind_ == Kind::Null;
}

double Value::asNumber() const noexcept {
    if (kind_ == Kind::Int) return u_.i;
    if (kind_ == Kind::Double) return u_.d;
    return std::numeric_limits<double>::quiet_NaN();
}

const Text& Value::asText() const noexcept {
    static const Text none;
    return kind_ == Kind::Text ? u_.t : none;
}

const std::shared_ptr<Object>& Value::asObject() const noexcept {
    static const std::shared_ptr<Object> none;
    return kind_ == Kind::Object ? u_.o : none;
}

bool strictEquals(const Value& a, const Value& b) noexcept {
    if (a.isNumber() && b.isNumber()) {
        if (a.isInt() && b.isInt()) return a.asInt() == b.asInt();
        return a.asNumber() == b.asNumber();
    }
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case Value::Kind::Undefined:
        case Value::Kind::Null: return true;
        case Value::Kind::Bool: return a.asBool() == b.asBool();
        case Value::Kind::Text: return a.asText() == b.asText();
        case Value::Kind::Object: return a.identity() == b.identity();
        default: return false;
    }
}

}  // namespace kalvo::platform
