/*
 * Supplies the reflection record and the equality of wire enumerations. The property lambdas cast
 * unchecked, so they must be given a WireEnum.
 */
#include "domain/support/WireEnum.h"

#include <typeinfo>

#include "domain/support/WireConvert.h"

namespace kalvo {

// Class info written by hand: its property table is code.
const ClassInfo& WireEnum::classInfoStatic() {
    static const PropertyInfo properties[] = {
        {"val", "text", false, [](const Object& o) -> Value { return static_cast<const WireEnum&>(o).val(); },
         [](Object& o, const Value& v) { static_cast<WireEnum&>(o).setVal(wireFrom<Text>(v, "text")); }},
    };
    // Static like the table it refers to, so the returned reference stays valid.
    static const ClassInfo info(
        {.qualifiedName = "kalvo::WireEnum", .base = &Object::classInfoStatic(), .properties = properties});
    return info;
}

// Compares exact dynamic classes, so a subclass never equals its base; this check also makes the
// cast below valid.
bool WireEnum::equals(const Value& other) const {
    const Object* o = other.asObject().get();
    if (!o || typeid(*o) != typeid(*this)) return false;
    return static_cast<const WireEnum*>(o)->val_ == val_;
}

}  // namespace kalvo
