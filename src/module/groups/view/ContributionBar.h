#pragma once

#include <memory>

#include "platform/ui/UIComponent.h"

namespace kalvo::platform {
class Label;
}

namespace kalvo::groups {

// A bar of 100 x 21 in one of three colours, filled by current over maximum (at most full, empty
// when that is not a number), with a text over it. The unfilled part, at the right end, is
// covered by the empty-bar picture.
class ContributionBar : public platform::UIComponent {
public:
    static constexpr const char* GREEN = "green";
    static constexpr const char* AMBER = "amber";
    static constexpr const char* RED = "red";
    static constexpr double DEFAULT_WIDTH = 100;
    static constexpr double DEFAULT_HEIGHT = 21;
    static constexpr double TEXT_INSET = 5;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& barClassName() const { return barClassName_; }
    void setBarClassName(Text name);
    double currentProgressValue() const { return current_; }
    void setCurrentProgressValue(double v);
    double maxProgressValue() const { return max_; }
    void setMaxProgressValue(double v);
    const Text& displayedProgressValue() const { return text_; }
    void setDisplayedProgressValue(Text text);
    bool isLeftAligned() const { return isLeftAligned_; }
    void setIsLeftAligned(bool v) { isLeftAligned_ = v; }

    // The filled share, 0 to 1.
    double share() const { return share_; }
    const std::shared_ptr<platform::DisplayObject>& background() const { return background_; }
    const std::shared_ptr<platform::DisplayObject>& overlay() const { return overlay_; }
    const std::shared_ptr<platform::Label>& label() const { return label_; }

protected:
    void createChildren() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    void updateShare();
    void replace(std::shared_ptr<platform::DisplayObject>& slot, std::shared_ptr<platform::DisplayObject> next,
                 int index);

    Text barClassName_;
    double current_ = 0;
    double max_ = 0;
    double share_ = 0;
    Text text_;
    bool isLeftAligned_ = false;
    std::shared_ptr<platform::DisplayObject> background_, overlay_;
    std::shared_ptr<platform::Label> label_;
};

}  // namespace kalvo::groups
