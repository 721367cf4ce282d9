/*
 * Builds property change events that refer weakly to the changed object, so source_ doesn't keep
 * it alive.
 */
#include "platform/events/PropertyChangeEvent.h"

namespace kalvo::platform {

// source_ stays empty for a null source and for one no shared_ptr owns.
PropertyChangeEvent::PropertyChangeEvent(Text type, Text kind, Text property, Value oldValue, Value newValue,
                                         Object* source)
    : Event(std::move(type)),
      kind_(std::move(kind)),
      property_(std::move(property)),
      oldValue_(std::move(oldValue)),
      newValue_(std::move(newValue)),
      source_(source ? source->weak_from_this() : std::weak_ptr<Object>()) {}

std::shared_ptr<PropertyChangeEvent> PropertyChangeEvent::createUpdateEvent(Object* source, Text property,
                                                                            Value oldValue, Value newValue) {
    return std::make_shared<PropertyChangeEvent>(Text(PROPERTY_CHANGE), Text(UPDATE), std::move(property),
                                                 std::move(oldValue), std::move(newValue), source);
}

std::shared_ptr<Event> PropertyChangeEvent::clone() const {
    // Passes null and then copies the weak pointer itself: the constructor wants a raw pointer,
    // and the source may be gone by now.
    auto copy = std::make_shared<PropertyChangeEvent>(type(), kind_, property_, oldValue_, newValue_, nullptr);
    copy->source_ = source_;
    return copy;
}

}  // namespace kalvo::platform
