/*
 * Gives the class description of the room background, which reports a content size of zero by zero
 * and measures nothing itself.
 */
#include "module/world2/view/RoomBackground.h"

namespace kalvo {

const ClassInfo& RoomBackground::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "RoomBackground", .base = &UIComponent::classInfoStatic()});
    return info;
}

uint32_t RoomBackground::contentWidth() const {
    return 0;
}
uint32_t RoomBackground::contentHeight() const {
    return 0;
}

void RoomBackground::measure() {}

}  // namespace kalvo
