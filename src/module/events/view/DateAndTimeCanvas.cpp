/*
 * Turns an optional start and end time into one line of text and shows it in a label. Each setter
 * stores its value and rebuilds the text at once, so between setting the start and the end the
 * label briefly mixes new and old values.
 */
#include "module/events/view/DateAndTimeCanvas.h"

#include <string>

#include "module/events/view/EventTimes.h"
#include "platform/ui/containers/Container.h"
#include "platform/ui/controls/Label.h"

namespace kalvo {

DateAndTimeCanvas::DateAndTimeCanvas() : label_(std::make_shared<platform::Label>()) {
    setPercentWidth(100);
    // One line of text: cut, never scrolled.
    setHorizontalScrollPolicy(ScrollPolicy::Off);
    setVerticalScrollPolicy(ScrollPolicy::Off);
    label_->setName(Text("eventTime"));
    label_->setPercentWidth(100);
    label_->setPercentHeight(100);
}

void DateAndTimeCanvas::createChildren() {
    platform::Canvas::createChildren();
    // Guards against adding the label twice if this runs again.
    if (!label_->parent()) addChild(label_);
}

Text DateAndTimeCanvas::timeText(std::optional<double> start, std::optional<double> end) {
    if (!start) return Text("");
    const EventTimes::Parts from = EventTimes::local(*start);
    std::string out =
        EventTimes::dateText(from) + " " + EventTimes::two(from.hour) + ":" + EventTimes::two(from.minute);
    if (end) {
        const EventTimes::Parts to = EventTimes::local(*end);
        out += " - ";
        // Compares year, month and day, as the same day number may fall in another month. A start
        // on 5.5.2027 at 23:00 and an end on 6.5.2027 at 10:15 give "5.5.2027 23:00 - 6.5.2027
        // 10:15".
        if (to.year != from.year || to.month != from.month || to.day != from.day) out += EventTimes::dateText(to) + " ";
        out += EventTimes::two(to.hour) + ":" + EventTimes::two(to.minute);
    }
    return Text(out);
}

void DateAndTimeCanvas::setEventStartDate(std::optional<double> ms) {
    start_ = ms;
    update();
}

void DateAndTimeCanvas::setEventEndDate(std::optional<double> ms) {
    end_ = ms;
    update();
}

void DateAndTimeCanvas::setPortrait(bool v) {
    portrait_ = v;
    update();
}

void DateAndTimeCanvas::update() {
    text_ = timeText(start_, end_);
    label_->setText(text_);
}

}  // namespace kalvo
