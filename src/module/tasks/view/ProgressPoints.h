#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

#include "platform/ui/UIComponent.h"
#include "platform/ui/controls/Label.h"

namespace kalvo {

// A top-bar amount that the point animators count: fame points with the level star, social
// points with the prestige badge, or helps with their maximum beside the buoy. It shows the
// amount through the kit's AmountText and, on its icon, the step (level or prestige) its points
// give; a count that crosses a step starts the star animation, which makes the icon shine.
// twin() makes the popup the animators zoom and count.
class ProgressPoints : public platform::UIComponent {
public:
    enum class Kind { Fame, Social, Helps };
    static constexpr double kNotSet = std::numeric_limits<double>::quiet_NaN();

    explicit ProgressPoints(Kind kind);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Kind kind() const { return kind_; }
    double points() const { return points_; }
    void setPoints(double points);
    // The maximum of the helps; NaN for the other kinds.
    double maxProgress() const { return maxProgress_; }
    void setMaxProgress(double maximum);
    // The level or prestige the shown points give; 0 for helps.
    int32_t shownLevel() const;
    bool isAnimating() const { return isAnimating_; }
    void setIsAnimating(bool animating) { isAnimating_ = animating; }
    // How often the star animation has started.
    int starAnimations() const { return starAnimations_; }
    void startStarAnimation();
    // The text shown: the amount, and for helps "count / maximum".
    Text text() const;

    std::shared_ptr<ProgressPoints> twin() const;

    // The icon in front of the amount: the level star (a LevelStar), the prestige badge (a
    // PrestigeUI) or the buoy; made with the children.
    const std::shared_ptr<platform::UIComponent>& icon() const { return icon_; }
    static constexpr double ICON_SIZE = 22;
    static constexpr double ICON_GAP = 3;

protected:
    void createChildren() override;
    void commitProperties() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    double iconWidth() const;

    Kind kind_;
    double points_ = 0;
    double maxProgress_ = kNotSet;
    bool isAnimating_ = false;
    int starAnimations_ = 0;
    std::shared_ptr<platform::Label> label_;
    std::shared_ptr<platform::UIComponent> icon_;
};

}  // namespace kalvo
