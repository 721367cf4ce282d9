#include "platform/value/Date.h"

namespace kalvo::platform {

const ClassInfo& Date::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "Date", .base = &Object::classInfoStatic(), .factory = [] {
                                     return std::static_pointer_cast<Object>(std::make_shared<Date>());
                                 }});
    return info;
}

}  // namespace kalvo::platform
