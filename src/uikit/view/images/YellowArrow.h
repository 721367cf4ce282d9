#pragma once

#include "uikit/view/images/KalvoAssetClip.h"

namespace kalvo {

// The kit's pointing arrow: a yellow arrow with a dark outline, 30 wide and 40 long, pointing
// up with its tip on its origin, so that an arrow turned by its holder points at the owner.
class YellowArrow : public KalvoAssetClip {
public:
    static constexpr double WIDTH = 30;
    static constexpr double LENGTH = 40;
    static constexpr uint32_t COLOR = 0xFFCC00;
    static constexpr uint32_t OUTLINE_COLOR = 0x8A6D00;

    YellowArrow();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo
