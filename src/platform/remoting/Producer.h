#pragma once

#include "platform/remoting/AsyncMessage.h"
#include "platform/remoting/MessageAgent.h"

namespace kalvo::platform {

// Publishes messages to a destination, under its subtopic when it has one. Each message is
// answered by an "acknowledge" or a "fault" event, and by the responder given with it.
class Producer : public MessageAgent {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& subtopic() const { return subtopic_; }
    void setSubtopic(Text subtopic) { subtopic_ = std::move(subtopic); }

    // A subtopic header the message carries already is kept.
    void send(const AsyncMessagePtr& message, MessageResponder responder = {});

private:
    void acknowledged(const AsyncMessagePtr& message, const AcknowledgeMessagePtr& ack);
    void faulted(const ErrorMessagePtr& error);

    Text subtopic_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::Producer;
}  // namespace kalvo
