#include "platform/value/ClassObject.h"

namespace kalvo::platform {

const ClassInfo& ClassObject::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "Class", .base = &Object::classInfoStatic()});
    return info;
}

Text ClassObject::toString() const { return Text("[class " + std::string(cls_->simpleName()) + "]"); }

}  // namespace kalvo::platform
