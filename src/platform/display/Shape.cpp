#include "platform/display/Shape.h"

#include "platform/display/Sprite.h"

namespace kalvo::platform {

const ClassInfo& Shape::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "kalvo.platform.display::Shape", .base = &DisplayObject::classInfoStatic()});
    return info;
}

const ClassInfo& Sprite::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "kalvo.platform.display::Sprite", .base = &DisplayObjectContainer::classInfoStatic()});
    return info;
}

}  // namespace kalvo::platform
