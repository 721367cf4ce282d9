#pragma once

#include "platform/events/Event.h"
#include "platform/value/Value.h"

namespace kalvo {

// How a form reports a commit; the form dispatches it itself, so the form is its target.
class FormEvent : public Event {
public:
    static constexpr const char* COMMITED = "formCommitResult";
    static constexpr const char* COMMITFAULT = "formCommitFault";

    explicit FormEvent(Text type, Value result = Value::null(), Value extendedData = Value::null(),
                       bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable),
          result(std::move(result)),
          extendedData(std::move(extendedData)) {}

    std::shared_ptr<Event> clone() const override {
        return std::make_shared<FormEvent>(type(), result, extendedData, bubbles(), cancelable());
    }

    Value result;
    Value extendedData;
};

}  // namespace kalvo
