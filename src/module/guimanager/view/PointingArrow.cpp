/*
 * Shows a bouncing picture at an edge or corner of its owner and takes it away after a timeout.
 * The setters store a value and raise a flag; commitProperties() then builds the picture, turns
 * its holder and starts the timer, in that order. placeBubble() picks the anchor point from the
 * same rotation. The timer and the end of the fade-out both lead to removeSelf(), which leaves the
 * detaching to the manager.
 */
#include "module/guimanager/view/PointingArrow.h"

#include "module/guimanager/controller/BubbleManager.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/WeakSelf.h"
#include "uikit/view/images/YellowArrow.h"

namespace kalvo {

PointingArrow::PointingArrow(const std::shared_ptr<BubbleManager>& manager) : MovingWithParentsCanvas(manager) {
    setMinWidth(MIN_SIZE);
    setMinHeight(MIN_SIZE);
}

PointingArrow::~PointingArrow() = default;

void PointingArrow::setArrowClass(std::shared_ptr<ClassObject> cls) {
    arrowClass_ = std::move(cls);
    classChanged_ = true;
    // A new picture comes in a new, unturned holder, so the rotation has to be applied again.
    rotationChanged_ = true;
    invalidateProperties();
    invalidateDisplayList();
}

void PointingArrow::setArrowRotation(int degrees) {
    arrowRotation_ = degrees;
    rotationChanged_ = true;
    invalidateProperties();
    invalidateDisplayList();
}

void PointingArrow::setTimeout(int ms) {
    timeout_ = ms;
    // Raised even for an unchanged value, so each call restarts the countdown at the next commit.
    timeoutChanged_ = true;
    invalidateProperties();
    invalidateDisplayList();
}

void PointingArrow::commitProperties() {
    MovingWithParentsCanvas::commitProperties();
    if (classChanged_) {
        classChanged_ = false;
        if (holder_ && holder_->parentRaw()) {
            platform::Tweens::current().killChildTweensOf(*this);
            platform::Tweens::current().killChildTweensOf(*holder_);
            removeChild(holder_);
        }
        holder_ = std::make_shared<UIComponent>();
        addChild(holder_);
        picture_ = nullptr;
        // Without a class or a factory the holder stays empty and picture_ stays null.
        if (arrowClass_ && arrowClass_->describedClass().factory())
            picture_ = std::dynamic_pointer_cast<DisplayObject>(arrowClass_->describedClass().factory()());
        if (picture_) {
            if (arrowClass_->describedClass().isSubclassOf(YellowArrow::classInfoStatic()))
                picture_->setCacheAsBitmap(true);
            auto sprite = std::make_shared<Sprite>();
            holder_->addChild(sprite);
            sprite->addChild(picture_);
            TweenOptions bounce;
            bounce.repeat = BOUNCE_REPEATS;
            bounce.yoyo = true;
            // The bounce changes y inside the holder, and the holder carries the rotation, so the
            // picture bounces along the turned axis: at 90 degrees the movement is horizontal.
            picture_->setY(0);
            bounce_ = platform::Tweens::current().to(picture_, BOUNCE_SECONDS, {{.name = Text("y"), .to = BOUNCE}},
                                                     std::move(bounce));
        }
    }
    // The flag stays up while there is no picture, so a rotation set early is applied once one
    // exists.
    if (rotationChanged_ && picture_) {
        rotationChanged_ = false;
        holder_->setRotation(arrowRotation_);
    }
    if (timeoutChanged_) {
        timeoutChanged_ = false;
        timer_.reset();
        auto& loop = platform::EventLoop::current();
        timer_ = loop.setTimeout(timeout_, weakly(this, &PointingArrow::removeSelf));
    }
}

void PointingArrow::removeSelf() {
    // After internal_remove() has dropped the manager this does nothing.
    if (auto manager = bubbleManager())
        manager->removePointingArrow(std::static_pointer_cast<PointingArrow>(shared_from_this()));
}

void PointingArrow::fadeOutEnd() {
    removeSelf();
}

void PointingArrow::dispose() {
    timer_.reset();
    platform::Tweens::current().killChildTweensOf(*this);
    if (picture_) platform::Tweens::current().killTweensOf(picture_.get());
    bounce_.reset();
}

void PointingArrow::placeBubble() {
    auto owner = bubbleOwner();
    if (!owner) return;
    const platform::Rectangle r = ownerBounds(*owner, nullptr);
    const double cx = r.x + r.width / 2, cy = r.y + r.height / 2;
    double x = 0, y = 0;
    // An owner at (100, 50) sized 80 by 40 gives (140, 90) for 0, the middle of its bottom edge,
    // (100, 70) for 90 and (180, 50) for 225.
    switch (arrowRotation_) {
        case 0:
            x = cx, y = r.bottom();
            break;
        case 45:
            x = r.x, y = r.bottom();
            break;
        case 90:
            x = r.x, y = cy;
            break;
        case 135:
            x = r.x, y = r.y;
            break;
        case 180:
            x = cx, y = r.y;
            break;
        case 225:
            x = r.right(), y = r.y;
            break;
        case 270:
            x = r.right(), y = cy;
            break;
        case 315:
            x = r.right(), y = r.bottom();
            break;
        default:
            // Other angles, such as 360 or -45, leave the arrow where it is.
            return;
    }
    UIComponent::move(x, y);
}

}  // namespace kalvo
