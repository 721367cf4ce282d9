#include "platform/display/Bitmap.h"

namespace kalvo::platform {

const ClassInfo& Bitmap::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "flash.display::Bitmap", .base = &DisplayObject::classInfoStatic()});
    return info;
}

}  // namespace kalvo::platform
