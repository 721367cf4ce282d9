#include "platform/value/ObjectProxy.h"

namespace kalvo::platform {

const ClassInfo& ObjectProxy::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "mx.utils::ObjectProxy",
         .alias = kAlias,
         .base = &Object::classInfoStatic(),
         .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<ObjectProxy>()); },
         .externalizable = true});
    return info;
}

}  // namespace kalvo::platform
