#pragma once

#include "platform/remoting/AbstractMessage.h"

namespace kalvo::platform {

// A remote call: the operation of the destination, with the argument list as body.
class RemotingMessage : public AbstractMessage {
public:
    static constexpr std::string_view kAlias = "flex.messaging.messages.RemotingMessage";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text operation;
    Text source;
};

using RemotingMessagePtr = std::shared_ptr<RemotingMessage>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::RemotingMessage;
using platform::RemotingMessagePtr;
}  // namespace kalvo
