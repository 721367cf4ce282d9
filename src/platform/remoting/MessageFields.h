#pragma once

#include "platform/value/ClassInfo.h"
#include "platform/value/Coerce.h"
#include "platform/value/Object.h"

// Getters and setters of the messages' reflection records, one template per field type, so each
// record is a table of names.
namespace kalvo::platform::messagefields {

template <class C, Value C::*M>
Value getValue(const Object& o) {
    return static_cast<const C&>(o).*M;
}
template <class C, Value C::*M>
void setValue(Object& o, const Value& v) {
    static_cast<C&>(o).*M = v;
}

template <class C, Text C::*M>
Value getText(const Object& o) {
    return Value(static_cast<const C&>(o).*M);
}
template <class C, Text C::*M>
void setText(Object& o, const Value& v) {
    static_cast<C&>(o).*M = v.isNullish() ? Text() : coerceText(v);
}

template <class C, double C::*M>
Value getNumber(const Object& o) {
    return Value(static_cast<const C&>(o).*M);
}
template <class C, double C::*M>
void setNumber(Object& o, const Value& v) {
    static_cast<C&>(o).*M = v.isNullish() ? 0 : toNumber(v);
}

template <class C, int32_t C::*M>
Value getInt(const Object& o) {
    return Value(static_cast<const C&>(o).*M);
}
template <class C, int32_t C::*M>
void setInt(Object& o, const Value& v) {
    static_cast<C&>(o).*M = toInt32(v);
}

// An object field that is never null: a missing value reads as a new empty object.
template <class C, ObjectPtr C::*M>
Value getObject(const Object& o) {
    return Value(static_cast<const C&>(o).*M);
}
template <class C, ObjectPtr C::*M>
void setObjectOrEmpty(Object& o, const Value& v) {
    static_cast<C&>(o).*M = v.isObject() ? v.asObject() : makeObject();
}

}  // namespace kalvo::platform::messagefields
