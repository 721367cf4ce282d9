#pragma once

#include "platform/events/Event.h"

namespace kalvo {

// The login dialog's hand-over: the typed e-mail address and password, unchanged.
class LoginEvent : public Event {
public:
    static constexpr const char* LOGINEVENT = "loginevent";

    LoginEvent(Text type, Text nick, Text password, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), nick(std::move(nick)), password(std::move(password)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<LoginEvent>(type(), nick, password, bubbles(), cancelable());
    }

    Text nick;
    Text password;
};

}  // namespace kalvo
