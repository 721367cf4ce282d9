#pragma once

#include <memory>

#include "module/snapshot/curtains/CurtainImage.h"
#include "platform/display/Sprite.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/containers/StagePointer.h"
#include "platform/util/Subscription.h"

namespace kalvo::platform {
class MouseEvent;
class SystemManager;
}  // namespace kalvo::platform

namespace kalvo::snapshot {

// Draws one curtain over its whole area (it fills its parent and cuts off what lies outside) in
// the curtain's scale mode; in mode "none" the picture stands at the curtain's position and can
// be dragged, kept inside the area where it fits.
class CurtainImageComponent : public platform::UIComponent {
public:
    CurtainImageComponent();
    ~CurtainImageComponent() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const CurtainImagePtr& img() const { return img_; }
    void setImg(CurtainImagePtr img);

    // The picture view: its position and drawing follow the scale mode.
    const std::shared_ptr<platform::Sprite>& pictureView() const { return picture_; }
    bool isDragging() const { return dragging_; }

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    void redraw(double w, double h);
    void drawFill(double w, double h, bool repeat, double sx, double sy, double left, double top, double right,
                  double bottom);
    void endInteraction();
    void onOver();
    void onOut();
    void pressed(platform::Event& e);
    void moved(platform::Event& e);
    void onPress(platform::MouseEvent& e);
    void onMove(platform::MouseEvent& e);
    void endDrag();

    CurtainImagePtr img_;
    std::shared_ptr<platform::Sprite> picture_;
    Subscription scaleModeChanged_, xChanged_, yChanged_;
    std::vector<Subscription> pointer_;
    platform::StagePointerFollower followMoves_, followReleases_;
    Subscription parentOut_;
    std::weak_ptr<platform::SystemManager> cursorOwner_;
    int cursorId_ = 0;  // CursorManager::NO_CURSOR
    bool dragging_ = false;
    double lastX_ = 0, lastY_ = 0;
};

}  // namespace kalvo::snapshot
