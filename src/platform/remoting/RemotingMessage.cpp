/*
 * Describes RemotingMessage to the reflection system: its name, wire alias, base class, factory
 * and the two text properties it adds to AbstractMessage.
 */
#include "platform/remoting/RemotingMessage.h"

#include "platform/remoting/MessageFields.h"

namespace kalvo::platform {

using namespace messagefields;

// Class info written by hand: its property table is code.
const ClassInfo& RemotingMessage::classInfoStatic() {
    using M = RemotingMessage;
    // Through setText a nullish value stores a null Text; other values are coerced to text.
    static const PropertyInfo props[] = {
        {.name = "operation",
         .type = "String",
         .getter = getText<M, &M::operation>,
         .setter = setText<M, &M::operation>},
        {.name = "source", .type = "String", .getter = getText<M, &M::source>, .setter = setText<M, &M::source>},
    };
    // Built on the first call; every later call returns the same object.
    static const ClassInfo info({.qualifiedName = "mx.messaging.messages::RemotingMessage",
                                 .alias = kAlias,
                                 .base = &AbstractMessage::classInfoStatic(),
                                 .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<M>()); },
                                 .properties = props});
    return info;
}

}  // namespace kalvo::platform
