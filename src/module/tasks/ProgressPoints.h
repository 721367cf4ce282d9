#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

#include "platform/ui/UIComponent.h"
#include "platform/ui/controls/Label.h"

namespace kalvo {

// A top-bar amount that the point animators count: fame points with the level star, social
// points with the prestige badge, or helps with their maximum. It shows the amount through the
// kit's AmountText and the step (level or prestige) its points give; a count that crosses a step
// starts the star animation. twin() makes the popup the animators zoom and count.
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
    void startStarAnimation() { ++starAnimations_; }
    // The text shown: the amount, and for helps "count / maximum".
    Text text() const;

    std::shared_ptr<ProgressPoints> twin() const;

protected:
    void createChildren() override;
    void commitProperties() override;
    void measure() override;

private:
    Kind kind_;
    double points_ = 0;
    double maxProgress_ = kNotSet;
    bool isAnimating_ = false;
    int starAnimations_ = 0;
    std::shared_ptr<platform::Label> label_;
};

}  // namespace kalvo
