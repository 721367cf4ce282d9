#include "platform/value/VectorUint.h"

namespace kalvo::platform {

const ClassInfo& VectorUint::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "__AS3__.vec::Vector.<uint>", .base = &Object::classInfoStatic(), .factory = [] {
             return std::static_pointer_cast<Object>(std::make_shared<VectorUint>());
         }});
    return info;
}

}  // namespace kalvo::platform
