#pragma once

#include <memory>
#include <vector>

#include "platform/geom/Rectangle.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/tweens/Tween.h"
#include "platform/util/Subscription.h"
#include "uikit/bubbles/IMoveableCanvas.h"
#include "uikit/view/controls/IBubbleContainer.h"

namespace kalvo {

class BubbleManager;

// An overlay that lies in a bubble container or in the pop-up layer, not inside its owner, and
// still moves, hides and goes with it. It watches the owner and the owner's component
// ancestors up to the nearest bubble container for moves, scale changes, scrolling, hiding and
// showing; it is hidden while any of them is hidden. After each layout it places itself on the
// next frame. It fades in when attached to a manager and fades out when the owner leaves the
// stage for good (checked on the next frame, so an owner moved elsewhere keeps it).
class MovingWithParentsCanvas : public platform::Canvas, public virtual IMoveableCanvas {
public:
    static constexpr double FADE_IN_SECONDS = 0.25;
    static constexpr double FADE_OUT_SECONDS = 0.4;

    explicit MovingWithParentsCanvas(const std::shared_ptr<BubbleManager>& manager, bool onlyVisibleContainer = false);
    ~MovingWithParentsCanvas() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    DisplayObjectContainerPtr bubbleOwner() const { return owner_.lock(); }
    void setBubbleOwner(const DisplayObjectContainerPtr& owner);
    // The container found above the owner when it was set, or null.
    IBubbleContainer* bubbleContainer() const;
    bool onlyVisibleContainer() const { return onlyVisibleContainer_; }
    std::shared_ptr<BubbleManager> bubbleManager() const { return manager_.lock(); }
    int hiddenAncestorCount() const { return hiddenCount_; }

    // Fades out, then fadeOutEnd.
    void remove();
    void dispose() override {}

    // Only the bubble manager attaches and detaches overlays.
    void internal_add(const std::shared_ptr<BubbleManager>& manager);
    // Stops following the owner, leaves the container or the pop-up layer, forgets the manager
    // and dispatches "removed" from the overlay.
    void internal_remove();

protected:
    void commitProperties() override;
    void updateDisplayList(double w, double h) override;

    virtual void placeBubble() {}
    virtual void fadeOutEnd() {}
    void setupPositionWatchers();
    void unsetupPositionWatchers();

    // The owner's bounds (its hit area's when it has one; withHitArea false: its own) in the
    // space of the bubble container when there is one, else of the owner's system manager when
    // the owner is a component, else of fallback when given, else of the owner's stage.
    platform::Rectangle ownerBounds(const DisplayObject& owner, const DisplayObject* fallback,
                                    bool withHitArea = true) const;
    DisplayObject* bubbleContainerObject() const { return container_.lock().get(); }
    // The screen of the system manager above this overlay (or the client's).
    platform::Rectangle screen() const;
    DisplayObject* systemManager() const;

private:
    void watch(DisplayObject& target);
    void watchedHidden();
    void watchedShown();
    void onOwnerRemoved(Event& e);
    void onOwnerLeftStage();

    std::weak_ptr<BubbleManager> manager_;
    std::weak_ptr<DisplayObjectContainer> owner_;
    std::weak_ptr<DisplayObject> container_;
    bool onlyVisibleContainer_;
    bool fadeIn_ = true;
    int hiddenCount_ = 0;
    std::vector<Subscription> watchers_;
    Subscription ownerRemoved_;
    TweenPtr fade_;
};

}  // namespace kalvo
