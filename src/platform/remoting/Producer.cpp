#include "platform/remoting/Producer.h"

#include "platform/remoting/MessageEvent.h"
#include "platform/util/WeakSelf.h"

namespace kalvo::platform {

void Producer::send(const AsyncMessagePtr& message, MessageResponder responder) {
    if (!subtopic_.isNull() && !message->hasHeader(AsyncMessage::SUBTOPIC_HEADER))
        message->setHeader(AsyncMessage::SUBTOPIC_HEADER, Value(subtopic_));
    auto weak = weakOf(this);
    MessageResponder mine;
    mine.onAck = [weak, message, onAck = std::move(responder.onAck)](const AcknowledgeMessagePtr& ack) {
        if (onAck) onAck(ack);
        if (auto self = weak.lock())
            self->dispatchEvent(std::make_shared<MessageEvent>(Text(MessageEvent::ACKNOWLEDGE), ack, message));
    };
    mine.onFault = [weak, onFault = std::move(responder.onFault)](const ErrorMessagePtr& error) {
        if (onFault) onFault(error);
        if (auto self = weak.lock()) self->dispatchEvent(std::make_shared<MessageFaultEvent>(error));
    };
    sendMessage(message, std::move(mine));
}

}  // namespace kalvo::platform
