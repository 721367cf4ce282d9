#include "platform/remoting/AsyncMessageExt.h"

#include "platform/remoting/SmallMessageForm.h"

namespace kalvo::platform {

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
