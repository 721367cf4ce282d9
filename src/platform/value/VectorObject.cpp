#include "platform/value/VectorObject.h"

namespace kalvo::platform {

const ClassInfo& VectorObject::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "__AS3__.vec::Vector.<Object>", .base = &Object::classInfoStatic(), .factory = [] {
             return std::static_pointer_cast<Object>(std::make_shared<VectorObject>());
         }});
    return info;
}

}  // namespace kalvo::platform
