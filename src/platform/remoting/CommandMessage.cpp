/*
 * Builds, on first use, the reflection record of the broker command: its wire alias, its factory
 * and the single property it adds to those of AsyncMessage.
 */
#include "platform/remoting/CommandMessage.h"

#include "platform/remoting/MessageFields.h"

namespace kalvo::platform {

using namespace messagefields;

// Class info written by hand: its property table is code.
const ClassInfo& CommandMessage::classInfoStatic() {
    using M = CommandMessage;
    static const PropertyInfo props[] = {
        {.name = "operation", .type = "uint", .getter = getInt<M, &M::operation>, .setter = setInt<M, &M::operation>},
    };
    // Taking base calls the parent's classInfoStatic, so the parent's record is always complete
    // before this one is built.
    static const ClassInfo info({.qualifiedName = "mx.messaging.messages::CommandMessage",
                                 .alias = kAlias,
                                 .base = &AsyncMessage::classInfoStatic(),
                                 .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<M>()); },
                                 .properties = props});
    return info;
}

}  // namespace kalvo::platform
