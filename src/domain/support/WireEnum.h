#pragma once

#include "domain/support/IEnum.h"
#include "platform/value/Object.h"

namespace kalvo {

// The base of every wire enumeration: one writable text, "unset" until set. Any text is
// accepted, also one that names no constant. Two values are equal when they are of the same
// enumeration class and hold the same text; a decoded value is a new instance, never the
// constant itself, so compare with equals or by val, never by identity.
class WireEnum : public Object, public IEnum {
public:
    static constexpr std::string_view UNSET = "unset";

    WireEnum() : val_(UNSET) {}
    explicit WireEnum(Text val) : val_(std::move(val)) {}

    // The record of the one property, val, that every enumeration class inherits.
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& val() const override { return val_; }
    void setVal(Text val) { val_ = std::move(val); }

    bool equals(const Value& other) const;
    Text toString() const override { return val_; }

private:
    Text val_;
};

}  // namespace kalvo
