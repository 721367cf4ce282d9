#pragma once

#include "platform/display/Sprite.h"

namespace kalvo {

// The invite picture of an empty score tile: a light figure with a plus on a green ground.
class InviteGraphic55x55 : public platform::Sprite {
public:
    static constexpr double SIZE = 55;
    InviteGraphic55x55();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo
