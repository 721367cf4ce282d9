/*
 * Wraps a failed call's error message in an event and gets the fault back out of an answer. The
 * two text helpers go through faultOf, so they accept the same answers: a FaultEvent, a bare
 * Fault, or anything else, which counts as no fault.
 */
#include "platform/remoting/FaultEvent.h"

namespace kalvo::platform {

// Class info written by hand: its property table is code.
const ClassInfo& FaultEvent::classInfoStatic() {
    static const PropertyInfo props[] = {
        {.name = "fault",
         .type = "Fault",
         .getter = [](const Object& o) { return Value(static_cast<const FaultEvent&>(o).fault); }},
        {.name = "token",
         .type = "AsyncToken",
         .getter = [](const Object& o) { return Value(static_cast<const FaultEvent&>(o).token); }},
        {.name = "message",
         .type = "IMessage",
         .getter = [](const Object& o) { return Value(static_cast<const FaultEvent&>(o).message); }},
    };
    static const ClassInfo info(
        {.qualifiedName = "mx.rpc.events::FaultEvent", .base = &Event::classInfoStatic(), .properties = props});
    return info;
}

// Dereferences the message, so it must not be null. The event keeps the same message object, which
// is why errorMessage() can return it later.
std::shared_ptr<FaultEvent> FaultEvent::fromErrorMessage(const ErrorMessagePtr& message, AsyncTokenPtr token) {
    return std::make_shared<FaultEvent>(Fault::fromErrorMessage(*message), std::move(token), message);
}

// The event is tried first because its fault lies one level deeper; the last cast gives null when
// the answer is neither type.
FaultPtr faultOf(const Value& answer) {
    if (auto event = answer.as<FaultEvent>()) return event->fault;
    return answer.as<Fault>();
}

// A null result has two possible causes: no fault at all, or a fault whose code is itself null.
Text faultCodeOf(const Value& answer) {
    auto fault = faultOf(answer);
    return fault ? fault->faultCode : Text();
}

Text faultStringOf(const Value& answer) {
    auto fault = faultOf(answer);
    return fault ? fault->faultString : Text();
}

}  // namespace kalvo::platform
