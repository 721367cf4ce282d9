#include "platform/display/Bitmap.h"

namespace kalvo::platform {

const ClassInfo& Bitmap::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "kalvo.platform.display::Bitmap", .base = &DisplayObject::classInfoStatic()});
    return info;
}

}  // namespace kalvo::platform
