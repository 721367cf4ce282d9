#include "core/utils/TickDirection.h"

namespace kalvo {

const std::shared_ptr<TickDirection>& TickDirection::UP() {
    static const auto up = std::make_shared<TickDirection>(Text(UP_VALUE));
    return up;
}

const std::shared_ptr<TickDirection>& TickDirection::DOWN() {
    static const auto down = std::make_shared<TickDirection>(Text(DOWN_VALUE));
    return down;
}

// Class info written by hand: its factory passes a direction, which a declaration line does not state.
const ClassInfo& TickDirection::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.core.utils::TickDirection", .base = &Object::classInfoStatic(), .factory = [] {
             return std::static_pointer_cast<Object>(std::make_shared<TickDirection>(Text(UP_VALUE)));
         }});
    return info;
}

}  // namespace kalvo
