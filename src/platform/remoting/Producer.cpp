/*
 * Stamps the producer's subtopic on an outgoing message, then sends it with a responder that wraps
 * the caller's. An acknowledgement or a fault runs the caller's callback, if there is one, and
 * then becomes an event dispatched by the producer.
 */
#include "platform/remoting/Producer.h"

#include "platform/remoting/MessageEvent.h"
#include "platform/util/WeakSelf.h"

namespace kalvo::platform {

void Producer::send(const AsyncMessagePtr& message, MessageResponder responder) {
    if (!subtopic_.isNull() && !message->hasHeader(AsyncMessage::SUBTOPIC_HEADER))
        message->setHeader(AsyncMessage::SUBTOPIC_HEADER, Value(subtopic_));
    // The sender hears first, then the producer's listeners, while the producer is there.
    MessageResponder mine;
    // Binding the message here lets acknowledged() put it in the event beside the acknowledgement;
    // a fault event is built from the error alone.
    mine.onAck = [onAck = std::move(responder.onAck),
                  tell = weakly(this, &Producer::acknowledged, message)](const AcknowledgeMessagePtr& ack) mutable {
        if (onAck) onAck(ack);
        tell(ack);
    };
    mine.onFault = [onFault = std::move(responder.onFault),
                    tell = weakly(this, &Producer::faulted)](const ErrorMessagePtr& error) mutable {
        if (onFault) onFault(error);
        tell(error);
    };
    sendMessage(message, std::move(mine));
}

void Producer::acknowledged(const AsyncMessagePtr& message, const AcknowledgeMessagePtr& ack) {
    dispatchEvent(std::make_shared<MessageEvent>(Text(MessageEvent::ACKNOWLEDGE), ack, message));
}

void Producer::faulted(const ErrorMessagePtr& error) {
    dispatchEvent(std::make_shared<MessageFaultEvent>(error));
}

}  // namespace kalvo::platform
