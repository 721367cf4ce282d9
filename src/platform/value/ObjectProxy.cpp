#include "platform/value/ObjectProxy.h"

namespace kalvo::platform {

// Class info written by hand: it carries its wire alias, which a declaration line does not state.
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
