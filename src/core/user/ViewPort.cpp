#include "core/user/ViewPort.h"

namespace kalvo {

const ClassInfo& ViewPort::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.core.user::ViewPort", .base = &P2D::classInfoStatic(), .factory = [] {
             return std::static_pointer_cast<Object>(std::make_shared<ViewPort>());
         }});
    return info;
}

}  // namespace kalvo
