#pragma once

#include "uikit/view/images/LevelBadges.h"

namespace kalvo {

// The rating a product asks of the user's group, on the level star tinted in the group colour:
// `level` is the rating, `showLevelLock` the lock look; like the star it takes no pointer input.
class GroupEloRatingStar : public LevelStar {
public:
    static constexpr uint32_t GROUP_TINT = 0x3A8FD8;

    GroupEloRatingStar();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    void createChildren() override;
};

}  // namespace kalvo
