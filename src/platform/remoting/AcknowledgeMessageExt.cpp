#include "platform/remoting/AcknowledgeMessageExt.h"

#include "platform/remoting/SmallMessageForm.h"

namespace kalvo::platform {

// Class info written by hand: it carries its wire alias, which a declaration line does not state.
const ClassInfo& AcknowledgeMessageExt::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "mx.messaging.messages::AcknowledgeMessageExt",
         .alias = kSmallAlias,
         .base = &AcknowledgeMessage::classInfoStatic(),
         .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<AcknowledgeMessageExt>()); },
         .externalizable = true});
    return info;
}

void AcknowledgeMessageExt::readExternal(IDataInput& input) {
    smallform::readAsyncPart(input, *this);
    smallform::readEmptyPart(input);
}

void AcknowledgeMessageExt::writeExternal(IDataOutput& output) const {
    smallform::writeAsyncPart(output, *this);
    output.writeByte(0);
}

}  // namespace kalvo::platform
