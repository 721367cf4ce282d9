#pragma once

#include <memory>

#include "platform/ui/containers/Canvas.h"

namespace kalvo {
class AvatarShadow;
}

namespace kalvo::snapshot {

// The view of one booth avatar, as large as its controls (400 x 475): the avatar's shadow and, right
// above it, the creator view's render view, centred.
class SnapshotAvatar : public platform::Canvas {
public:
    static constexpr double WIDTH = 400, HEIGHT = 475;
    static constexpr double SHADOW_SIDE = 125, SHADOW_TOP = 75;

    SnapshotAvatar();
    ~SnapshotAvatar() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // True until the avatar's first render has completed.
    bool preloading = true;

    // Puts the render view directly above the shadow.
    void setRenderView(std::shared_ptr<platform::UIComponent> view);
    const std::shared_ptr<platform::UIComponent>& renderView() const { return renderView_; }
    const std::shared_ptr<AvatarShadow>& shadow() const { return shadow_; }

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    std::shared_ptr<AvatarShadow> shadow_;
    std::shared_ptr<platform::UIComponent> renderView_;
};

}  // namespace kalvo::snapshot
