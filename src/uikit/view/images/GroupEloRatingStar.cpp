#include "uikit/view/images/GroupEloRatingStar.h"

#include "platform/geom/ColorTransform.h"

namespace kalvo {

GroupEloRatingStar::GroupEloRatingStar() = default;

void GroupEloRatingStar::createChildren() {
    LevelStar::createChildren();
    // The fame star's art in the group colour, so the two badges never look alike.
    if (background_) {
        platform::ColorTransform tint;
        tint.setColor(GROUP_TINT);
        background_->setColorTransform(tint);
    }
}

}  // namespace kalvo
