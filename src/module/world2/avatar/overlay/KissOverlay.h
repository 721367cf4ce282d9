#pragma once

#include <memory>

#include "module/world2/avatar/overlay/BasicOverlayContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/util/Subscription.h"

namespace kalvo {

// A heart-and-arrow animation above an avatar. It stands still on its first frame until the
// overlay enters the stage, then plays once and takes the overlay out of its parent at its last
// loaded frame; each new entry plays it again.
class KissOverlay : public BasicOverlayContainer {
public:
    KissOverlay();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The animation; null after dispose.
    const MovieClipPtr& animation() const { return animation_; }
    const std::shared_ptr<UIComponent>& wrapper() const { return wrapper_; }
    void dispose() override;

protected:
    void createChildren() override;

private:
    void onAddedToStage();
    void onFrame();

    MovieClipPtr animation_;
    std::shared_ptr<UIComponent> wrapper_;
    Subscription stage_;
    Subscription frames_;
};

}  // namespace kalvo
