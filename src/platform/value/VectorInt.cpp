#include "platform/value/VectorInt.h"

namespace kalvo::platform {

const ClassInfo& VectorInt::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "__AS3__.vec::Vector.<int>", .base = &Object::classInfoStatic(), .factory = [] {
             return std::static_pointer_cast<Object>(std::make_shared<VectorInt>());
         }});
    return info;
}

}  // namespace kalvo::platform
