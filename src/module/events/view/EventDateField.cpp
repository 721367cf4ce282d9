/*
 * Limits a text input to ten characters of digits and dots, and leaves the conversion between
 * milliseconds, date parts and text to EventTimes.
 */
#include "module/events/view/EventDateField.h"

namespace kalvo {

EventDateField::EventDateField() {
    setName(Text("dateField"));
    setButtonMode(true);
    setUseHandCursor(true);
    setMaxChars(10);
    setRestrict(Text("0-9."));
}

void EventDateField::showDate(double ms) {
    setText(Text(EventTimes::dateText(EventTimes::local(ms))));
}

bool EventDateField::typedDate(EventTimes::Parts& out) const {
    // A null text is parsed as an empty one.
    return EventTimes::parseDate(text().isNull() ? std::string() : text().str(), out);
}

}  // namespace kalvo
