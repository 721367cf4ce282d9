/*
 * Setters of a board cell that tell listeners of each real change. An equal value returns early
 * and raises nothing.
 */
#include "module/fourWins/FieldStatus.h"

#include <utility>

#include "platform/events/PropertyChangeEvent.h"

namespace kalvo::fourWins {

FieldStatus::FieldStatus() : events_(std::make_shared<platform::EventDispatcher>()) {}

Subscription FieldStatus::addEventListener(const Text& type, std::function<void(platform::Event&)> listener) {
    return events_->addEventListener(type, std::move(listener));
}

void FieldStatus::changed(const char* property, int32_t oldValue, int32_t newValue) {
    events_->dispatchEvent(
        platform::PropertyChangeEvent::createUpdateEvent(this, Text(property), Value(oldValue), Value(newValue)));
}

void FieldStatus::setData(int32_t v) {
    if (v == data_) return;
    // std::exchange stores v before the event goes out, so a listener reading data() gets the new
    // value; 0 to 1 reports old 0, new 1.
    changed("data", std::exchange(data_, v), v);
}

void FieldStatus::setDistance(int32_t v) {
    if (v == distance_) return;
    changed("distance", std::exchange(distance_, v), v);
}

}  // namespace kalvo::fourWins
