#pragma once

#include "platform/remoting/AbstractMessage.h"

namespace kalvo::platform {

// A message published to a destination or pushed by the broker; the answers to a message name
// it in correlationId.
class AsyncMessage : public AbstractMessage {
public:
    static constexpr std::string_view kAlias = "flex.messaging.messages.AsyncMessage";
    static constexpr std::string_view SUBTOPIC_HEADER = "DSSubtopic";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text correlationId;
};

using AsyncMessagePtr = std::shared_ptr<AsyncMessage>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::AsyncMessage;
using platform::AsyncMessagePtr;
}  // namespace kalvo
