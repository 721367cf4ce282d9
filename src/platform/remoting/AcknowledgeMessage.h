#pragma once

#include "platform/remoting/AsyncMessage.h"

namespace kalvo::platform {

// The broker's answer to a message it handled; correlationId names that message.
class AcknowledgeMessage : public AsyncMessage {
public:
    static constexpr std::string_view kAlias = "flex.messaging.messages.AcknowledgeMessage";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

using AcknowledgeMessagePtr = std::shared_ptr<AcknowledgeMessage>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::AcknowledgeMessage;
using platform::AcknowledgeMessagePtr;
}  // namespace kalvo
