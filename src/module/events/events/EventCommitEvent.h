#pragma once

#include <memory>
#include <vector>

#include "platform/events/Event.h"
#include "platform/value/ByteArray.h"

namespace kalvo {

class FormBase;

// A form to commit: a new event ("createNewEvent") or a change of one ("updateEvent"), with the
// three square JPEG pictures (large, medium, small) or none when the picture is not to change.
class EventCommitEvent : public platform::Event {
public:
    static constexpr const char* CREATE_NEW_EVENT = "createNewEvent";
    static constexpr const char* UPDATE_EVENT = "updateEvent";
    using Images = std::vector<std::shared_ptr<ByteArray>>;

    EventCommitEvent(Text type, std::shared_ptr<FormBase> form, std::shared_ptr<Images> images, bool bubbles = false,
                     bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), form(std::move(form)), images(std::move(images)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<EventCommitEvent>(type(), form, images, bubbles(), cancelable());
    }

    std::shared_ptr<FormBase> form;
    std::shared_ptr<Images> images;
};

}  // namespace kalvo
