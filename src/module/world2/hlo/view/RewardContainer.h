#pragma once

#include <memory>
#include <optional>

#include "platform/geom/Rectangle.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/tweens/Tween.h"

namespace kalvo {

class ToolbarItem;

// One reward shown in a room: the reward's picture (or the random box it travels in) as the only
// child. It measures the icon's size and stretches the icon to the size it is given, and draws
// cached as a bitmap. When collected it flies to targetDestination (in the coordinates of the
// GUI's top layer) while it still stands somewhere; else it vanishes at once.
class RewardContainer : public platform::UIComponent {
public:
    static constexpr double FLY_SECONDS = 1;

    RewardContainer();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const DisplayObjectPtr& icon() const { return icon_; }
    void setIcon(DisplayObjectPtr icon);
    const std::optional<platform::Rectangle>& targetDestination() const { return targetDestination_; }
    void setTargetDestination(std::optional<platform::Rectangle> target) { targetDestination_ = target; }
    // The room view the reward was shown in.
    DisplayObjectPtr roomContainer() const { return roomContainer_.lock(); }
    void setRoomContainer(const DisplayObjectPtr& room) { roomContainer_ = room; }

    virtual void playRewardCollectedAnimation();
    // Gone from the top layer, its references dropped and its icon removed.
    bool finished() const { return finished_; }

protected:
    void measure() override;
    void updateDisplayList(double w, double h) override;
    // Moves it from where it stands to the GUI's top layer, keeping its place on the screen.
    void takeToTopLayer(const platform::Point& global);
    // Tweens it to (x, y) of the top layer, then finishes.
    void flyTo(double x, double y);
    void finish();

private:
    DisplayObjectPtr icon_;
    std::optional<platform::Rectangle> targetDestination_;
    std::weak_ptr<DisplayObject> roomContainer_;
    TweenPtr flight_;
    bool finished_ = false;
};

// A home-value reward: it always flies to the toolbar's stage-view item, which plays the
// home-value animation meanwhile.
class HomveValueRewardContainer : public RewardContainer {
public:
    static constexpr double TARGET_DX = 5;
    static constexpr double TARGET_DY = 15;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<ToolbarItem>& stageViewToolbarIcon() const { return stageViewToolbarIcon_; }
    void setStageViewToolbarIcon(std::shared_ptr<ToolbarItem> item) { stageViewToolbarIcon_ = std::move(item); }

    void playRewardCollectedAnimation() override;

private:
    std::shared_ptr<ToolbarItem> stageViewToolbarIcon_;
};

using RewardContainerPtr = std::shared_ptr<RewardContainer>;

}  // namespace kalvo
