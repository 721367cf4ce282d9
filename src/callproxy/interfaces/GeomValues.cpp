/*
 * Carries rectangles and points through dynamic calls as plain objects with numeric fields. Both
 * directions copy, so later changes to the object don't reach the struct it came from.
 */
#include "callproxy/interfaces/GeomValues.h"

#include <string>

#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/Object.h"

namespace kalvo {

namespace {

// The result refers into the object that v holds, so v must outlive it. The type name serves the
// error message only.
const Object& fieldsOf(const Value& v, std::string_view type) {
    if (!v.isObject()) {
        throw Error("Type Coercion failed: cannot convert " + toDisplayText(v) + " to " + std::string(type));
    }
    return *v.asObject();
}

double number(const Object& o, std::string_view name) {
    return toNumber(o.get(name));
}

}  // namespace

Value Marshal<platform::Rectangle>::to(const platform::Rectangle& r) {
    auto o = makeObject();
    o->set(Text("x"), Value(r.x));
    o->set(Text("y"), Value(r.y));
    o->set(Text("width"), Value(r.width));
    o->set(Text("height"), Value(r.height));
    return Value(o);
}

platform::Rectangle Marshal<platform::Rectangle>::from(const Value& v) {
    // A struct can't be null, so null and undefined become a default rectangle, which to() then
    // turns into an object, not back into null.
    if (v.isNullish()) return {};
    const Object& o = fieldsOf(v, "Rectangle");
    // Whatever object arrives is read by field name, without a class check; the order here must
    // match the struct's members.
    return {number(o, "x"), number(o, "y"), number(o, "width"), number(o, "height")};
}

Value Marshal<platform::Point>::to(const platform::Point& p) {
    auto o = makeObject();
    o->set(Text("x"), Value(p.x));
    o->set(Text("y"), Value(p.y));
    return Value(o);
}

platform::Point Marshal<platform::Point>::from(const Value& v) {
    if (v.isNullish()) return {};
    const Object& o = fieldsOf(v, "Point");
    return {number(o, "x"), number(o, "y")};
}

}  // namespace kalvo
