#pragma once

#include "platform/ui/controls/RichTextControls.h"

namespace kalvo {

// The start minute: from 0 in steps of `minuteSteps` below 59, shown with two digits.
class EventMinuteComboBox : public platform::ComboBox {
public:
    EventMinuteComboBox();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    int minuteSteps() const { return steps_; }
    // At least 1.
    void setMinuteSteps(int steps);
    // Selects the minutes of a time, raised to the next step when they are none; 60 is 0.
    void setSelectedItem(double timeMs);
    // The chosen minutes, or -1.
    int selectedMinute() const { return selectedIndex() < 0 ? -1 : selectedIndex() * steps_; }

private:
    int steps_ = 15;
};

}  // namespace kalvo
