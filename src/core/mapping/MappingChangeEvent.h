#pragma once

#include "platform/events/Event.h"

namespace kalvo {

// A change of one watched setting of Mapping: the setting's name and its new value.
class MappingChangeEvent : public Event {
public:
    static constexpr const char* PROPERTY_CHANGE = "propertyChange";

    MappingChangeEvent(Text property, Value oldValue, Value newValue)
        : Event(Text(PROPERTY_CHANGE)),
          property_(std::move(property)),
          oldValue_(std::move(oldValue)),
          newValue_(std::move(newValue)) {}

    const Text& property() const { return property_; }
    const Value& oldValue() const { return oldValue_; }
    const Value& newValue() const { return newValue_; }
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<MappingChangeEvent>(property_, oldValue_, newValue_);
    }

private:
    Text property_;
    Value oldValue_;
    Value newValue_;
};

}  // namespace kalvo
