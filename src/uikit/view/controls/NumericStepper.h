#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/Subscription.h"

namespace kalvo::uikit {

// A whole number with a down and an up button either side of it: `decrementButton`, the value
// `valueLabel`, `incrementButton`. The value stays within minimum and maximum; a button that
// cannot move it further is disabled. Only a click dispatches "change"; setting the value does
// not.
class NumericStepper : public platform::HBox {
public:
    static constexpr int32_t DEFAULT_MAXIMUM = 10;
    static constexpr double BUTTON_SIZE = 20;
    static constexpr double VALUE_WIDTH = 32;

    NumericStepper();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    int32_t value() const { return value_; }
    // Clamped to the range.
    void setValue(int32_t v);
    int32_t minimum() const { return minimum_; }
    // A maximum below it is raised to it.
    void setMinimum(int32_t v);
    int32_t maximum() const { return maximum_; }
    // A minimum above it is lowered to it.
    void setMaximum(int32_t v);
    int32_t stepSize() const { return stepSize_; }
    // At least 1.
    void setStepSize(int32_t v);
    void setEnabled(bool v) override;

    // One step up or down as a click makes it, "change" included when the value moved.
    void stepUp();
    void stepDown();

    const platform::ButtonPtr& decrementButton() const { return down_; }
    const platform::ButtonPtr& incrementButton() const { return up_; }
    const std::shared_ptr<platform::Label>& valueLabel() const { return label_; }

protected:
    void createChildren() override;

private:
    void step(int64_t by);
    void refresh();

    int32_t value_ = 0;
    int32_t minimum_ = 0;
    int32_t maximum_ = DEFAULT_MAXIMUM;
    int32_t stepSize_ = 1;
    platform::ButtonPtr down_, up_;
    std::shared_ptr<platform::Label> label_;
    std::vector<Subscription> clicks_;
};

using NumericStepperPtr = std::shared_ptr<NumericStepper>;

}  // namespace kalvo::uikit
