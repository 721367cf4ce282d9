#pragma once

#include <memory>
#include <string_view>

#include "platform/events/Event.h"

namespace kalvo {

// The e-mail form's request to invite a friend: the address, the text and the sender's name
// (none from the form).
class InvitationEvent : public platform::Event {
public:
    static constexpr std::string_view INVITATION = "invitation";

    InvitationEvent(Text type, Text inviteeEmail, Text inviteeMessage, Text sendersName, bool bubbles = false,
                    bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable),
          inviteeEmail(std::move(inviteeEmail)),
          inviteeMessage(std::move(inviteeMessage)),
          sendersName(std::move(sendersName)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<InvitationEvent>(type(), inviteeEmail, inviteeMessage, sendersName, bubbles(),
                                                 cancelable());
    }

    Text inviteeEmail;
    Text inviteeMessage;
    Text sendersName;
};

}  // namespace kalvo
