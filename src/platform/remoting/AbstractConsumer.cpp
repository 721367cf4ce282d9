#include "platform/remoting/AbstractConsumer.h"

#include "platform/remoting/MessageEvent.h"
#include "platform/util/WeakSelf.h"

namespace kalvo::platform {

void AbstractConsumer::setSubscribed(bool subscribed) {
    if (subscribed_ == subscribed) return;
    subscribed_ = subscribed;
    if (channelSet()) channelSet()->agentStateChanged();
}

void AbstractConsumer::unsubscribe() {
    if (!subscribed_) return;
    setSubscribed(false);
    sendCommand(std::make_shared<CommandMessage>(CommandMessage::UNSUBSCRIBE_OPERATION), false);
}

void AbstractConsumer::receive(const AsyncMessagePtr& message) {
    dispatchEvent(std::make_shared<MessageEvent>(Text(MessageEvent::MESSAGE), message));
}

void AbstractConsumer::sendCommand(const std::shared_ptr<CommandMessage>& command, bool subscribes,
                                   std::function<void()> acknowledged) {
    auto weak = weakOf(this);
    MessageResponder responder;
    responder.onAck =
        weakly(weak, [subscribes, command, acknowledged](AbstractConsumer* self, const AcknowledgeMessagePtr& ack) {
            if (subscribes) {
                self->setSubscribed(true);
                self->subscribedListeners_.notify();
            }
            if (acknowledged) acknowledged();
            self->dispatchEvent(std::make_shared<MessageEvent>(Text(MessageEvent::ACKNOWLEDGE), ack, command));
        });
    responder.onFault = weakly(weak, [](AbstractConsumer* self, const ErrorMessagePtr& error) {
        self->dispatchEvent(std::make_shared<MessageFaultEvent>(error));
    });
    sendMessage(command, std::move(responder));
}

}  // namespace kalvo::platform
