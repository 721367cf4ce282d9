#pragma once

#include "platform/ui/controls/RichTextControls.h"

namespace kalvo {

// The start hour: 0 to 24, where 24 is 0 o'clock of the next day, shown with two digits.
class EventHourComboBox : public platform::ComboBox {
public:
    static constexpr int HOURS = 25;
    EventHourComboBox();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    // Selects the hour of a time: its local hour, one more when its minutes are above 45.
    void setSelectedItem(double timeMs);
    // The chosen hour, or -1.
    int selectedHour() const { return selectedIndex(); }
};

}  // namespace kalvo
