#pragma once

#include "platform/events/Event.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/remoting/ErrorMessage.h"

namespace kalvo::platform {

// A message a consumer received ("message") or the acknowledgement of one an agent sent
// ("acknowledge").
class MessageEvent : public Event {
public:
    static constexpr const char* MESSAGE = "message";
    static constexpr const char* ACKNOWLEDGE = "acknowledge";
    MessageEvent(Text type, AbstractMessagePtr message, AbstractMessagePtr correlation = nullptr)
        : Event(std::move(type)), message(std::move(message)), correlation(std::move(correlation)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<MessageEvent>(type(), message, correlation);
    }

    AbstractMessagePtr message;
    AbstractMessagePtr correlation;  // for "acknowledge": the message it answers
};

// The failure of a message an agent sent ("fault").
class MessageFaultEvent : public Event {
public:
    static constexpr const char* FAULT = "fault";
    explicit MessageFaultEvent(ErrorMessagePtr message) : Event(Text(FAULT)), message(std::move(message)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override { return std::make_shared<MessageFaultEvent>(message); }

    const Text& faultCode() const { return message->faultCode; }
    ErrorMessagePtr message;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::MessageEvent;
using platform::MessageFaultEvent;
}  // namespace kalvo
