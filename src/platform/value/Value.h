#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/value/NodePool.h"
#include "platform/value/Text.h"

namespace kalvo::platform {

class Object;

// The one dynamically typed value of the client: undefined, null, bool, int32, double, text
// or a shared object. uint32 is not a kind: numbers compare by value across kinds.
class Value {
public:
    enum class Kind : uint8_t { Undefined, Null, Bool, Int, Double, Text, Object };

    Value() noexcept : kind_(Kind::Undefined) {}
    Value(std::nullptr_t) noexcept : kind_(Kind::Null) {}
    Value(bool b) noexcept : kind_(Kind::Bool) { u_.b = b; }
    Value(int32_t i) noexcept : kind_(Kind::Int) { u_.i = i; }
    Value(double d) noexcept : kind_(Kind::Double) { u_.d = d; }
    Value(Text t) noexcept;
    Value(std::string_view s) : Value(Text(s)) {}
    Value(const char* s) : Value(Text(s)) {}
    Value(const std::string& s) : Value(Text(s)) {}
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
    Value(std::shared_ptr<T> o) noexcept : Value(std::static_pointer_cast<Object>(std::move(o)), 0) {}

    // No accidental bools from pointers, no silent narrowing from other integer types.
    Value(const void*) = delete;
    template <class T, class = std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                                                !std::is_same_v<T, int32_t>>>
    Value(T) = delete;

    static Value null() noexcept { return Value(nullptr); }
    static Value fromUint(uint32_t v) noexcept;
    // An integral double stays a double; use this where a count becomes a value.
    static Value fromInt64(int64_t v) noexcept;

    [[gnu::always_inline]] Value(const Value& o) noexcept;
    [[gnu::always_inline]] Value(Value&& o) noexcept;
    Value& operator=(const Value& o) noexcept;
    Value& operator=(Value&& o) noexcept;
    [[gnu::always_inline]] ~Value() { destroy(); }

    Kind kind() const noexcept { return kind_; }
    bool isUndefined() const noexcept { return kind_ == Kind::Undefined; }
    bool isNull() const noexcept { return kind_ == Kind::Null; }
    // Undefined, null, a null text or a null object.
    bool isNullish() const noexcept { return kind_ == Kind::Undefined || kind_ == Kind::Null; }
    bool isBool() const noexcept { return kind_ == Kind::Bool; }
    bool isInt() const noexcept { return kind_ == Kind::Int; }
    bool isDouble() const noexcept { return kind_ == Kind::Double; }
    bool isNumber() const noexcept { return kind_ == Kind::Int || kind_ == Kind::Double; }
    bool isText() const noexcept { return kind_ == Kind::Text; }
    bool isObject() const noexcept { return kind_ == Kind::Object; }

    bool asBool() const noexcept { return kind_ == Kind::Bool && u_.b; }
    int32_t asInt() const noexcept { return kind_ == Kind::Int ? u_.i : 0; }
    // The number of an int or double value; NaN otherwise.
    double asNumber() const noexcept {
        if (kind_ == Kind::Int) return u_.i;
        if (kind_ == Kind::Double) return u_.d;
        return std::numeric_limits<double>::quiet_NaN();
    }
    // The text of a text value; a null text otherwise.
    const Text& asText() const noexcept { return kind_ == Kind::Text ? u_.t : noText_; }
    // The object of an object value; empty otherwise.
    const std::shared_ptr<Object>& asObject() const noexcept { return kind_ == Kind::Object ? u_.o : noObject_; }
    template <class T>
    std::shared_ptr<T> as() const {
        return std::dynamic_pointer_cast<T>(asObject());
    }
    template <class T>
    T* asPtr() const {
        return dynamic_cast<T*>(asObject().get());
    }

    // Identity of the referenced object (numbers, texts: none).
    const Object* identity() const noexcept { return kind_ == Kind::Object ? u_.o.get() : nullptr; }

private:
    Value(std::shared_ptr<Object> o, int) noexcept;
    // Forced inline: the compiler otherwise keeps them out of line in the decoder's hot loops.
    [[gnu::always_inline]] void destroy() noexcept;
    [[gnu::always_inline]] void copyFrom(const Value& o) noexcept;
    [[gnu::always_inline]] void moveFrom(Value&& o) noexcept;

    static constinit const Text noText_;
    static constinit const std::shared_ptr<Object> noObject_;

    union U {
        U() noexcept : i(0) {}
        ~U() {}
        bool b;
        int32_t i;
        double d;
        Text t;
        std::shared_ptr<Object> o;
    } u_;
    Kind kind_;
};

// The argument list of a dynamic call: borrowed, so a call with few arguments needs no heap.
using Args = std::span<const Value>;
// Pooled: every decoded array has one, and most are short.
using ValueList = std::vector<Value, NodeAllocator<Value>>;

// The system's one equality: numbers by value across kinds (NaN unequal to itself, +0 == -0),
// text by value, objects by identity.
bool strictEquals(const Value& a, const Value& b) noexcept;

// Copies, moves and destruction run for every member of every graph: kept inline. Inlined, the
// kind switch hides from the compiler that only the active member is read.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
inline Value::Value(Text t) noexcept : kind_(Kind::Text) {
    if (t.isNull()) {
        kind_ = Kind::Null;
        return;
    }
    new (&u_.t) Text(std::move(t));
}

inline Value::Value(std::shared_ptr<Object> o, int) noexcept : kind_(Kind::Object) {
    if (!o) {
        kind_ = Kind::Null;
        return;
    }
    new (&u_.o) std::shared_ptr<Object>(std::move(o));
}

inline Value::Value(const Value& o) noexcept : kind_(Kind::Undefined) {
    copyFrom(o);
}
inline Value::Value(Value&& o) noexcept : kind_(Kind::Undefined) {
    moveFrom(std::move(o));
}

inline Value& Value::operator=(const Value& o) noexcept {
    if (this != &o) {
        Value tmp(o);
        destroy();
        moveFrom(std::move(tmp));
    }
    return *this;
}

inline Value& Value::operator=(Value&& o) noexcept {
    if (this != &o) {
        Value tmp(std::move(o));
        destroy();
        moveFrom(std::move(tmp));
    }
    return *this;
}

inline void Value::destroy() noexcept {
    if (kind_ == Kind::Text)
        u_.t.~Text();
    else if (kind_ == Kind::Object)
        u_.o.~shared_ptr<Object>();
    kind_ = Kind::Undefined;
}

inline void Value::copyFrom(const Value& o) noexcept {
    kind_ = o.kind_;
    switch (o.kind_) {
        case Kind::Text:
            new (&u_.t) Text(o.u_.t);
            break;
        case Kind::Object:
            new (&u_.o) std::shared_ptr<Object>(o.u_.o);
            break;
        case Kind::Bool:
            u_.b = o.u_.b;
            break;
        case Kind::Int:
            u_.i = o.u_.i;
            break;
        case Kind::Double:
            u_.d = o.u_.d;
            break;
        default:
            break;
    }
}

inline void Value::moveFrom(Value&& o) noexcept {
    // Copied at the width it was written (a wider read of a just-written value stalls), and the
    // source is left undefined without running its destructor: what a move leaves there is empty.
    kind_ = o.kind_;
    switch (o.kind_) {
        case Kind::Text:
            new (&u_.t) Text(std::move(o.u_.t));
            break;
        case Kind::Object:
            new (&u_.o) std::shared_ptr<Object>(std::move(o.u_.o));
            break;
        case Kind::Bool:
            u_.b = o.u_.b;
            break;
        case Kind::Int:
            u_.i = o.u_.i;
            break;
        case Kind::Double:
            u_.d = o.u_.d;
            break;
        default:
            break;
    }
    o.kind_ = Kind::Undefined;
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

}  // namespace kalvo::platform

namespace kalvo {
using platform::Args;
using platform::Object;
using platform::Text;
using platform::Value;
using platform::ValueList;
}  // namespace kalvo
