#include "platform/value/VectorDouble.h"

namespace kalvo::platform {

const ClassInfo& VectorDouble::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "__AS3__.vec::Vector.<Number>", .base = &Object::classInfoStatic(), .factory = [] {
             return std::static_pointer_cast<Object>(std::make_shared<VectorDouble>());
         }});
    return info;
}

}  // namespace kalvo::platform
