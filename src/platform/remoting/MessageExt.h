#pragma once

#include "platform/remoting/AcknowledgeMessage.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/remoting/CommandMessage.h"
#include "platform/value/IExternalizable.h"

namespace kalvo::platform {

// The small form of a message that brokers may send in its place ("DSK" for AcknowledgeMessage,
// "DSA" for AsyncMessage, "DSC" for CommandMessage); it reads as the full one.
template <class Full>
class MessageExt : public Full, public IExternalizable {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void readExternal(IDataInput& input) override;
    void writeExternal(IDataOutput& output) const override;
};

using AcknowledgeMessageExt = MessageExt<AcknowledgeMessage>;
using AsyncMessageExt = MessageExt<AsyncMessage>;
using CommandMessageExt = MessageExt<CommandMessage>;

extern template class MessageExt<AcknowledgeMessage>;
extern template class MessageExt<AsyncMessage>;
extern template class MessageExt<CommandMessage>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::AcknowledgeMessageExt;
using platform::AsyncMessageExt;
using platform::CommandMessageExt;
}  // namespace kalvo
