#pragma once

#include "module/events/view/EventTimes.h"
#include "platform/ui/controls/TextInput.h"

namespace kalvo {

// The start date as "d.m.yyyy", typed or shown; a hand cursor says it can be edited.
class EventDateField : public platform::TextInput {
public:
    EventDateField();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void showDate(double ms);
    // The typed date, when the text is one.
    bool typedDate(EventTimes::Parts& out) const;
};

}  // namespace kalvo
