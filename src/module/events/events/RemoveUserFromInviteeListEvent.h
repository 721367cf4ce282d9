#pragma once

#include "platform/events/Event.h"
#include "platform/value/Value.h"

namespace kalvo {

// A row of an invitee list asks to be taken off its list: a member's entry or an outside
// person's, with the entry itself.
class RemoveUserFromInviteeListEvent : public platform::Event {
public:
    static constexpr const char* REMOVE_USER = "removeUser";
    static constexpr uint32_t KALVO_USER = 0;
    static constexpr uint32_t EXTERN_USER = 1;

    RemoveUserFromInviteeListEvent(Text type, uint32_t userType, Value dataObject, bool bubbles = false,
                                   bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), userType(userType), dataObject(std::move(dataObject)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<RemoveUserFromInviteeListEvent>(type(), userType, dataObject, bubbles(), cancelable());
    }

    uint32_t userType;
    Value dataObject;
};

}  // namespace kalvo
