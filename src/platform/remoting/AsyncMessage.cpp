#include "platform/remoting/AsyncMessage.h"

#include "platform/remoting/MessageFields.h"

namespace kalvo::platform {

using namespace messagefields;

// Class info written by hand: its property table is code.
const ClassInfo& AsyncMessage::classInfoStatic() {
    using M = AsyncMessage;
    static const PropertyInfo props[] = {
        {.name = "correlationId",
         .type = "String",
         .getter = getText<M, &M::correlationId>,
         .setter = setText<M, &M::correlationId>},
    };
    static const ClassInfo info({.qualifiedName = "mx.messaging.messages::AsyncMessage",
                                 .alias = kAlias,
                                 .base = &AbstractMessage::classInfoStatic(),
                                 .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<M>()); },
                                 .properties = props});
    return info;
}

}  // namespace kalvo::platform
