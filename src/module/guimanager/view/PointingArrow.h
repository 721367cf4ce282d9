#pragma once

#include <memory>

#include "module/guimanager/view/MovingWithParentsCanvas.h"
#include "platform/value/ClassObject.h"

namespace kalvo {

// A bouncing arrow at one edge of its owner, chosen by its rotation: 0 below the owner, 90 at
// its left, 180 above, 270 at its right, and the corners between (45 lower left, 135 upper
// left, 225 upper right, 315 lower right). The picture, made from arrowClass, moves 75 px away
// from the owner along its own axis and back (0.75 s each way). With a time-out the arrow asks
// its manager to remove it when that runs out.
class PointingArrow : public MovingWithParentsCanvas {
public:
    static constexpr double MIN_SIZE = 20;
    static constexpr double BOUNCE = 75;
    static constexpr double BOUNCE_SECONDS = 0.75;
    static constexpr int BOUNCE_REPEATS = 10000;

    explicit PointingArrow(const std::shared_ptr<BubbleManager>& manager);
    ~PointingArrow() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<ClassObject>& arrowClass() const { return arrowClass_; }
    void setArrowClass(std::shared_ptr<ClassObject> cls);
    int arrowRotation() const { return arrowRotation_; }
    void setArrowRotation(int degrees);
    int timeout() const { return timeout_; }
    void setTimeout(int ms);

    // The picture and its holder (null before the first commit with a class).
    const DisplayObjectPtr& picture() const { return picture_; }
    const UIComponentPtr& holder() const { return holder_; }

    void dispose() override;

protected:
    void commitProperties() override;
    void placeBubble() override;
    void fadeOutEnd() override;

private:
    void removeSelf();

    std::shared_ptr<ClassObject> arrowClass_;
    int arrowRotation_ = 0;
    int timeout_ = 0;
    bool classChanged_ = false, rotationChanged_ = false, timeoutChanged_ = false;
    DisplayObjectPtr picture_;
    UIComponentPtr holder_;
    TweenPtr bounce_;
    Subscription timer_;
};

}  // namespace kalvo
