#pragma once

#include <memory>

#include "platform/events/Event.h"
#include "platform/value/Value.h"

namespace kalvo::platform {

// A change of one property: the object, the property's name, the old and the new value.
class PropertyChangeEvent : public Event {
public:
    static constexpr const char* PROPERTY_CHANGE = "propertyChange";
    static constexpr const char* UPDATE = "update";

    PropertyChangeEvent(Text type, Text kind, Text property, Value oldValue, Value newValue, Object* source);
    // The event of kind update that an observable property sends.
    static std::shared_ptr<PropertyChangeEvent> createUpdateEvent(Object* source, Text property, Value oldValue,
                                                                  Value newValue);

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& kind() const { return kind_; }
    const Text& property() const { return property_; }
    const Value& oldValue() const { return oldValue_; }
    const Value& newValue() const { return newValue_; }
    // Null once the object is gone (or when it was never owned by a shared pointer).
    std::shared_ptr<Object> source() const { return source_.lock(); }

    std::shared_ptr<Event> clone() const override;

private:
    Text kind_;
    Text property_;
    Value oldValue_;
    Value newValue_;
    std::weak_ptr<Object> source_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::PropertyChangeEvent;
}  // namespace kalvo
