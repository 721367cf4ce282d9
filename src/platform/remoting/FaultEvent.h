#pragma once

#include <memory>

#include "platform/events/Event.h"
#include "platform/remoting/AsyncToken.h"
#include "platform/remoting/ErrorMessage.h"
#include "platform/remoting/Fault.h"

namespace kalvo::platform {

// The failure of a remote call. Cancelable: a responder that handled the failure itself
// prevents the default, and whoever acts after the responders asks isDefaultPrevented.
class FaultEvent : public Event {
public:
    static constexpr const char* FAULT = "fault";
    FaultEvent(FaultPtr fault, AsyncTokenPtr token, AbstractMessagePtr message)
        : Event(Text(FAULT), false, true),
          fault(std::move(fault)),
          token(std::move(token)),
          message(std::move(message)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override { return std::make_shared<FaultEvent>(fault, token, message); }

    // The event of an error message: its fault, and the message itself.
    static std::shared_ptr<FaultEvent> fromErrorMessage(const ErrorMessagePtr& message, AsyncTokenPtr token);

    // The message as an error message, when it is one.
    ErrorMessagePtr errorMessage() const { return std::dynamic_pointer_cast<ErrorMessage>(message); }

    FaultPtr fault;  // never null
    AsyncTokenPtr token;
    AbstractMessagePtr message;
};

using FaultEventPtr = std::shared_ptr<FaultEvent>;

// The fault a failure answer carries, given as its fault event or as the fault itself; null for
// any other answer.
FaultPtr faultOf(const Value& answer);
// Its code and its text; null when the answer carries no fault.
Text faultCodeOf(const Value& answer);
Text faultStringOf(const Value& answer);

}  // namespace kalvo::platform

namespace kalvo {
using platform::faultCodeOf;
using platform::FaultEvent;
using platform::FaultEventPtr;
using platform::faultOf;
using platform::faultStringOf;
}  // namespace kalvo
