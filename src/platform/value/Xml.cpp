#include "platform/value/Xml.h"

namespace kalvo::platform {

const ClassInfo& Xml::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "XML", .base = &Object::classInfoStatic(), .factory = [] {
                                     return std::static_pointer_cast<Object>(std::make_shared<Xml>());
                                 }});
    return info;
}

}  // namespace kalvo::platform
