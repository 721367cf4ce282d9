// The four choice boxes of the event form.

#include <string>

#include "domain/room/RoomDescriptions.gen.h"
#include "module/events/Events.texts.h"
#include "module/events/view/EventDurationComboBox.h"
#include "module/events/view/EventHourComboBox.h"
#include "module/events/view/EventMinuteComboBox.h"
#include "module/events/view/EventRoomComboBox.h"
#include "module/events/view/EventTimes.h"
#include "platform/ui/controls/Button.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo {

namespace {

// Turns texts into the entries of a box. An entry's place in the list is the index that each box's
// setSelectedItem works out, so the order given here must be kept.
std::shared_ptr<ArrayCollection> labels(const std::vector<std::string>& texts) {
    auto items = std::make_shared<ArrayCollection>();
    for (const auto& t : texts) items->addItem(Value(Text(t)));
    return items;
}

}  // namespace

// --- hours

EventHourComboBox::EventHourComboBox() {
    std::vector<std::string> hours;
    for (int h = 0; h < HOURS; ++h) hours.push_back(EventTimes::two(h));
    setDataProvider(labels(hours));
    setEditable(false);
}

// Goes with the rounding up in the minute box: with steps of 15, 10:50 becomes 11 here and 00
// there, while 10:45 stays 10 and 45.
void EventHourComboBox::setSelectedItem(double timeMs) {
    const EventTimes::Parts at = EventTimes::local(timeMs);
    setSelectedIndex(at.hour + (at.minute > 45 ? 1 : 0));
}

// --- minutes

EventMinuteComboBox::EventMinuteComboBox() {
    setMinuteSteps(steps_);
    setEditable(false);
}

// At least 1, since 0 would keep the loop below from advancing and make setSelectedItem divide by
// zero.
void EventMinuteComboBox::setMinuteSteps(int steps) {
    steps_ = steps < 1 ? 1 : steps;
    std::vector<std::string> minutes;
    for (int m = 0; m < 59; m += steps_) minutes.push_back(EventTimes::two(m));
    setDataProvider(labels(minutes));
}

void EventMinuteComboBox::setSelectedItem(double timeMs) {
    int minute = EventTimes::local(timeMs).minute;
    // Rounds up to the next step: with steps of 15, 31 becomes (2 + 1) * 15 = 45, index 3; 50
    // becomes 60, which wraps to 0.
    if (minute % steps_ != 0) minute = (minute / steps_ + 1) * steps_;
    if (minute >= 60) minute = 0;
    setSelectedIndex(minute / steps_);
}

// --- durations

const std::vector<int>& EventDurationComboBox::durations() {
    // The index in this list is the index in the box; setSelectedItem and selectedMinutes both
    // convert by it.
    static const std::vector<int> minutes{15, 30, 45, 60, 90, 120, 180, 240};
    return minutes;
}

EventDurationComboBox::EventDurationComboBox() {
    setEditable(false);
    applyTexts();
    setSelectedIndex(-1);
}

// Below an hour the minutes are written out; from 60 on it is hours and minutes, so 90 gives
// "1:30" and 120 gives "2:00", each followed by the word for hours.
Text EventDurationComboBox::durationText(int minutes) {
    if (minutes < 60) return Text(std::to_string(minutes) + " " + texts::events::minutes().str());
    const int rest = minutes % 60;
    return Text(std::to_string(minutes / 60) + ":" + (rest == 0 ? std::string("00") : std::to_string(rest)) + " " +
                texts::events::hours().str());
}

void EventDurationComboBox::applyTexts() {
    // Read before the entries are replaced and put back afterwards; the index stays right because
    // language changes the wording, not the order.
    const int chosen = selectedIndex();
    std::vector<std::string> texts;
    for (int m : durations()) texts.push_back(durationText(m).str());
    setDataProvider(labels(texts));
    setSelectedIndex(chosen);
    showPrompt();
}

// Minutes that are not in the list select nothing and bring the prompt back: 90 selects index 4,
// 50 gives -1.
void EventDurationComboBox::setSelectedItem(int minutes) {
    int index = -1;
    for (std::size_t i = 0; i < durations().size(); ++i)
        if (durations()[i] == minutes) index = static_cast<int>(i);
    setSelectedIndex(index);
    showPrompt();
}

int EventDurationComboBox::selectedMinutes() const {
    const int index = selectedIndex();
    return index < 0 ? -1 : durations()[static_cast<std::size_t>(index)];
}

void EventDurationComboBox::setPrompt(const Text& prompt) {
    prompt_ = prompt;
    showPrompt();
    invalidateDisplayList();
}

// showPrompt does nothing while there is no face, so a prompt set earlier is written once the
// children exist.
void EventDurationComboBox::createChildren() {
    ComboBox::createChildren();
    showPrompt();
}

void EventDurationComboBox::showPrompt() {
    if (selectedIndex() < 0 && face()) face()->setLabel(prompt_.isNull() ? Text("") : prompt_);
}

void EventDurationComboBox::updateDisplayList(double w, double h) {
    ComboBox::updateDisplayList(w, h);
    // The prompt is shown whole, also where it is wider than the entries.
    if (selectedIndex() < 0 && face())
        face()->setActualSize(std::max(face()->width(), face()->getExplicitOrMeasuredWidth()), face()->height());
}

// --- rooms

EventRoomComboBox::EventRoomComboBox() {
    setEditable(false);
    setHeight(HEIGHT);
}

void EventRoomComboBox::setRooms(std::shared_ptr<ArrayCollection> rooms) {
    // A room still waiting to be selected goes before the current selection. This is read before
    // rooms_ changes, because selectedIsrn looks its index up in the old list.
    const Text keep = pending_.isNull() ? selectedIsrn() : pending_;
    rooms_ = std::move(rooms);
    auto names = std::make_shared<ArrayCollection>();
    if (rooms_)
        for (const auto& item : rooms_->items()) {
            auto room = item.as<BaseRoomDescription>();
            // A nameless or unusable item still gets an entry, so that box index and rooms_ index
            // stay equal.
            names->addItem(Value(room && !room->name().isNull() ? room->name() : Text("")));
        }
    setDataProvider(names);
    setSelectedIndex(-1);
    // With null rooms this puts the isrn back into pending_ for the next list.
    if (!keep.isNull()) setSelectedItem(keep);
    syncValue();
}

void EventRoomComboBox::syncValue() {
    setValue(Text("text"), Value(selectedIsrn()));
}

void EventRoomComboBox::setSelectedItem(const Text& isrn) {
    if (!rooms_) {
        pending_ = isrn;
        return;
    }
    // Cleared even if no room matches, so that a later setRooms goes by the selection and not by
    // an old request.
    pending_ = Text();
    for (std::size_t i = 0; i < rooms_->length(); ++i)
        if (auto room = rooms_->getItemAt(i).as<BaseRoomDescription>(); room && room->isrn() == isrn) {
            setSelectedIndex(static_cast<int>(i));
            syncValue();
            return;
        }
}

Text EventRoomComboBox::selectedIsrn() const {
    const int index = selectedIndex();
    if (!rooms_ || index < 0) return Text();
    auto room = rooms_->getItemAt(static_cast<std::size_t>(index)).as<BaseRoomDescription>();
    return room ? room->isrn() : Text();
}

}  // namespace kalvo
