#include "platform/remoting/AsyncMessageExt.h"

#include "platform/remoting/SmallMessageForm.h"

namespace kalvo::platform {

// Class info written by hand: it carries its wire alias, which a declaration line does not state.
const ClassInfo& AsyncMessageExt::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "mx.messaging.messages::AsyncMessageExt",
         .alias = kSmallAlias,
         .base = &AsyncMessage::classInfoStatic(),
         .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<AsyncMessageExt>()); },
         .externalizable = true});
    return info;
}

void AsyncMessageExt::readExternal(IDataInput& input) {
    smallform::readAsyncPart(input, *this);
}

void AsyncMessageExt::writeExternal(IDataOutput& output) const {
    smallform::writeAsyncPart(output, *this);
}

}  // namespace kalvo::platform
