#pragma once

#include <memory>
#include <vector>

#include "callproxy/interfaces/gui/Gui.gen.h"
#include "platform/display/Sprite.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"
#include "uikit/bubbles/IBubble.h"
#include "uikit/bubbles/ISimpleBubble.h"

namespace kalvo {

class BubbleTimeOutWatcher;
class PointingArrow;

// The member "BubbleManager" of "com.kalvo::BubbleManager": the one service through which
// modules show bubbles, pointing arrows and small pop-ups beside a display object of their own
// (the owner). It chooses a bubble's style from where the owner lies on the screen, puts the
// overlay into the nearest bubble container above the owner or into the pop-up layer, and keeps
// the bubbles it shows until they are removed: by a caller, their close button, a time-out, a
// newer unique bubble or the owner leaving the stage. Generic and simple bubbles show only
// while "com.kalvo::User" is initialised; arrows and movable pop-ups always. One arrow per
// owner, with one switch that shows or hides them all.
class BubbleManager final : public ControllerMediator, public IBubbleManager {
public:
    BubbleManager();
    ~BubbleManager() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text("BubbleManager"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IBubbleManager::desc}; }
    void initialize() override {}
    void dispose() override {}

    std::shared_ptr<IBubble> createTimoutBubble(int32_t seconds, DisplayObjectContainerPtr owner, Text position,
                                                Value content, Value image = Value::null(), bool closeable = false,
                                                std::shared_ptr<Array> buttons = nullptr,
                                                bool onlyVisibleContainer = false) override;
    std::shared_ptr<IBubble> createUniqueTimeoutBubble(int32_t seconds, DisplayObjectContainerPtr owner, Text position,
                                                       Value content, Value image = Value::null(),
                                                       bool closeable = false, std::shared_ptr<Array> buttons = nullptr,
                                                       bool onlyVisibleContainer = false) override;
    void addTimoutBubble(int32_t seconds, DisplayObjectContainerPtr owner, std::shared_ptr<IBubble> bubble) override;
    std::shared_ptr<IBubble> createBubble(DisplayObjectContainerPtr owner, Text position, Value content,
                                          Value image = Value::null(), bool closeable = false,
                                          std::shared_ptr<Array> buttons = nullptr, bool onlyVisibleContainer = false,
                                          std::shared_ptr<IProduct> product = nullptr) override;
    void addBubble(DisplayObjectContainerPtr owner, std::shared_ptr<IBubble> bubble) override;
    void removeBubble(std::shared_ptr<IBubble> bubble) override;
    std::shared_ptr<IMoveableCanvas> createPointingArrow(DisplayObjectContainerPtr target,
                                                         std::shared_ptr<ClassObject> arrowPicture, int32_t rotation,
                                                         int32_t timeout = 0) override;
    void removePointingArrow(std::shared_ptr<IMoveableCanvas> arrow) override;
    std::shared_ptr<IMoveableCanvas> addSelfPositioningPopup(DisplayObjectContainerPtr owner, UIComponentPtr content,
                                                             Text position = Text("above")) override;
    void setPointingArrowVisibility(bool visible) override;
    std::shared_ptr<ISimpleBubble> createSimpleBubble(DisplayObjectContainerPtr owner, Text style,
                                                      UIComponentPtr content, bool scaleOnMobile = true) override;
    void removeSimpleBubble(std::shared_ptr<ISimpleBubble> bubble) override;

    // Sets the bubble's style from where the owner lies on the screen, for the requested name:
    // "auto" takes the quarter style, "bubbleNoPointer" also its two alignments; an owner
    // across the screen's middle line makes the bubble centre on the stage, for good.
    void chooseStyle(ISimpleBubble& bubble, const DisplayObject& owner, const Text& requested) const;

    const std::vector<std::shared_ptr<IBubble>>& createdBubbles() const { return createdBubbles_; }
    bool isRegistered(const IBubble* bubble) const;
    const std::shared_ptr<IBubble>& lastUniqueBubble() const { return lastUniqueBubble_; }
    // The arrow of an owner, or null.
    std::shared_ptr<PointingArrow> arrowOf(const DisplayObject* owner) const;
    std::size_t arrowCount() const { return arrows_.size(); }
    bool arePointingArrowsVisible() const { return arePointingArrowsVisible_; }
    std::size_t pendingTimeOuts() const;

private:
    struct OwnerWatch {
        std::weak_ptr<DisplayObjectContainer> alive;
        const DisplayObject* owner = nullptr;
        std::vector<Subscription> subscriptions;
    };
    struct Arrow {
        std::weak_ptr<DisplayObjectContainer> owner;
        const DisplayObject* key = nullptr;
        std::shared_ptr<PointingArrow> arrow;
    };

    std::shared_ptr<BubbleManager> self();
    bool userInitialized() const;
    void watchOwner(const DisplayObjectContainerPtr& owner);
    void unwatchOwner(const DisplayObject* owner);
    void ownerMoved(const DisplayObject* owner);
    void addTimeOut(int seconds, const std::shared_ptr<IBubble>& bubble);
    // A pop-up over the owner when it is a component, else over the system manager.
    void showAsPopUp(const DisplayObjectPtr& overlay, const DisplayObjectContainerPtr& owner) const;
    platform::Rectangle screen() const;

    std::shared_ptr<Sprite> systemManager_;
    std::vector<std::shared_ptr<IBubble>> createdBubbles_;
    std::shared_ptr<IBubble> lastUniqueBubble_;
    std::vector<Arrow> arrows_;
    bool arePointingArrowsVisible_ = true;
    std::vector<OwnerWatch> ownerWatches_;
    std::vector<std::shared_ptr<BubbleTimeOutWatcher>> watchers_;

    friend class BubbleTimeOutWatcher;
};

}  // namespace kalvo
