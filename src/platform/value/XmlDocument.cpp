#include "platform/value/XmlDocument.h"

namespace kalvo::platform {

const ClassInfo& XmlDocument::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "kalvo.platform.xml::XMLDocument", .base = &Object::classInfoStatic(), .factory = [] {
             return std::static_pointer_cast<Object>(std::make_shared<XmlDocument>());
         }});
    return info;
}

}  // namespace kalvo::platform
