#pragma once

#include <memory>

#include "platform/ui/UIComponent.h"
#include "platform/ui/controls/Label.h"
#include "uikit/view/controls/IHappyHourFactor.h"

namespace kalvo {

class RewardIconHomeValue;

// A home value: the house picture, the value in its short form ("12.3k") and, during a
// home-value happy hour, its factor beside it ("x2"). It shows the hand cursor; a click on it
// is an ordinary click event.
class HomeValueComponent : public platform::UIComponent {
public:
    static constexpr double ICON_SIZE = 18;
    static constexpr double GAP = 3;

    HomeValueComponent();
    ~HomeValueComponent() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    double value() const { return value_; }
    void setValue(double v);
    // The running home-value happy hour, or none.
    const std::shared_ptr<const IHappyHourFactor>& happyHour() const { return happyHour_; }
    void setHappyHour(std::shared_ptr<const IHappyHourFactor> happyHour);

    const platform::LabelPtr& valueLabel() const { return valueLabel_; }
    // Visible only during a happy hour.
    const platform::LabelPtr& factorLabel() const { return factorLabel_; }

protected:
    void createChildren() override;
    void commitProperties() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    double value_ = 0;
    std::shared_ptr<const IHappyHourFactor> happyHour_;
    std::shared_ptr<RewardIconHomeValue> picture_;
    platform::LabelPtr valueLabel_;
    platform::LabelPtr factorLabel_;
    bool textsChanged_ = true;
};

using HomeValueComponentPtr = std::shared_ptr<HomeValueComponent>;

}  // namespace kalvo
