/*
 * Keeps a whole number within a range and mirrors it in a label and two buttons. The clicks,
 * stepUp and stepDown all go through step, the one place that dispatches "change", while the
 * setters change the value silently. Whatever alters the value, the range or the enabled state
 * ends in refresh, which brings label and buttons back in line.
 */
#include "uikit/view/controls/NumericStepper.h"

#include <algorithm>
#include <string>

#include "platform/display/MouseEvent.h"
#include "platform/events/Event.h"

namespace kalvo::uikit {

using platform::Event;

NumericStepper::NumericStepper() {
    setStyle(Text("horizontalGap"), Value(2));
    setStyle(Text("verticalAlign"), Value(Text("middle")));
    auto makeButton = [this](const char* name, const char* label, int64_t by) {
        auto button = std::make_shared<platform::Button>();
        button->setName(Text(name));
        button->setLabel(Text(label));
        button->setWidth(BUTTON_SIZE);
        button->setHeight(BUTTON_SIZE);
        // The buttons are this stepper's own children: their registrations end with it.
        clicks_.push_back(
            button->addEventListener(Text(platform::MouseEvent::CLICK), [this, by](Event&) { step(by); }));
        return button;
    };
    down_ = makeButton("decrementButton", "-", -1);
    up_ = makeButton("incrementButton", "+", 1);
    label_ = std::make_shared<platform::Label>();
    label_->setName(Text("valueLabel"));
    label_->setSelectable(false);
    label_->setWidth(VALUE_WIDTH);
    label_->setStyle(Text("textAlign"), Value(Text("center")));
    refresh();
}

void NumericStepper::createChildren() {
    HBox::createChildren();
    addChild(down_);
    addChild(label_);
    addChild(up_);
}

void NumericStepper::setValue(int32_t v) {
    // std::clamp needs minimum_ <= maximum_, which the two range setters uphold.
    value_ = std::clamp(v, minimum_, maximum_);
    refresh();
}

void NumericStepper::setMinimum(int32_t v) {
    // Both ends are put in order before the value is clamped. From range 0 to 10 with value 4, a
    // minimum of 20 gives range 20 to 20 and value 20.
    minimum_ = v;
    maximum_ = std::max(maximum_, v);
    setValue(value_);
}

void NumericStepper::setMaximum(int32_t v) {
    maximum_ = v;
    minimum_ = std::min(minimum_, v);
    setValue(value_);
}

void NumericStepper::setStepSize(int32_t v) {
    stepSize_ = std::max(v, 1);
}

void NumericStepper::setEnabled(bool v) {
    // The base comes first, because refresh reads enabled().
    HBox::setEnabled(v);
    refresh();
}

void NumericStepper::stepUp() {
    step(1);
}

void NumericStepper::stepDown() {
    step(-1);
}

// A step may be cut short: 9 with step size 3 and maximum 10 becomes 10, and a further step up
// dispatches nothing.
void NumericStepper::step(int64_t by) {
    if (!enabled()) return;
    // Counted wide so that a step near the ends of the range cannot overflow.
    const int64_t next = std::clamp<int64_t>(int64_t{value_} + by * stepSize_, minimum_, maximum_);
    if (next == value_) return;
    value_ = static_cast<int32_t>(next);
    refresh();
    dispatchEvent(std::make_shared<Event>(Text(Event::CHANGE)));
}

void NumericStepper::refresh() {
    label_->setText(Text(std::to_string(value_)));
    down_->setEnabled(enabled() && value_ > minimum_);
    up_->setEnabled(enabled() && value_ < maximum_);
}

}  // namespace kalvo::uikit
