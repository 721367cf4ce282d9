#include "platform/remoting/AcknowledgeMessage.h"

namespace kalvo::platform {

// Class info written by hand: it carries its wire alias, which a declaration line does not state.
const ClassInfo& AcknowledgeMessage::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "mx.messaging.messages::AcknowledgeMessage",
         .alias = kAlias,
         .base = &AsyncMessage::classInfoStatic(),
         .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<AcknowledgeMessage>()); }});
    return info;
}

}  // namespace kalvo::platform
