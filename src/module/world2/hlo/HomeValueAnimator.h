#pragma once

#include <cstdint>
#include <memory>

#include "platform/geom/Rectangle.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class HomeValueAnimation;
class ToolbarItem;

// Plays the home-value animation over the toolbar's stage-view item, hiding the item meanwhile;
// one at a time for the whole client: a call while it plays only retargets where the item is
// shown again at the end.
class HomeValueAnimator {
public:
    static HomeValueAnimator& getInstance();

    // The old and the new value are taken and not shown.
    void animateValueChange(const std::shared_ptr<ToolbarItem>& item, int32_t oldValue = 0, int32_t newValue = 0);

    bool playing() const { return playing_; }
    const std::shared_ptr<HomeValueAnimation>& animation() const { return animation_; }
    const platform::Rectangle& position() const { return position_; }

private:
    void placeAndPlay();
    void animationComplete();

    platform::Rectangle position_;  // of the item's icon, in stage coordinates
    std::weak_ptr<ToolbarItem> item_;
    bool playing_ = false;
    std::shared_ptr<HomeValueAnimation> animation_;
    Subscription onStage_, onComplete_;
};

}  // namespace kalvo
