#include "platform/remoting/MessageEvent.h"

namespace kalvo::platform {

// Class info written by hand: its property table is code.
const ClassInfo& MessageEvent::classInfoStatic() {
    static const PropertyInfo props[] = {
        {.name = "message",
         .type = "IMessage",
         .getter = [](const Object& o) { return Value(static_cast<const MessageEvent&>(o).message); }},
    };
    static const ClassInfo info(
        {.qualifiedName = "mx.messaging.events::MessageEvent", .base = &Event::classInfoStatic(), .properties = props});
    return info;
}

// Class info written by hand: its property table is code.
const ClassInfo& MessageFaultEvent::classInfoStatic() {
    static const PropertyInfo props[] = {
        {.name = "message",
         .type = "ErrorMessage",
         .getter = [](const Object& o) { return Value(static_cast<const MessageFaultEvent&>(o).message); }},
    };
    static const ClassInfo info({.qualifiedName = "mx.messaging.events::MessageFaultEvent",
                                 .base = &Event::classInfoStatic(),
                                 .properties = props});
    return info;
}

}  // namespace kalvo::platform
