#include "platform/remoting/RemoteObject.h"

#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/RemotingMessage.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/util/WeakSelf.h"

namespace kalvo::platform {

AsyncTokenPtr RemoteObject::call(Text operation, ValueList arguments) {
    return callWithBody(std::move(operation), Value(makeArray(std::move(arguments))));
}

AsyncTokenPtr RemoteObject::callWithBody(Text operation, Value body) {
    auto message = std::make_shared<RemotingMessage>();
    message->operation = std::move(operation);
    message->body = std::move(body);
    if (!source_.isNull()) message->source = source_;
    auto token = std::make_shared<AsyncToken>(message);
    auto weak = weakOf(this);
    MessageResponder responder;
    responder.onAck = [weak, token](const AcknowledgeMessagePtr& ack) {
        auto event = std::make_shared<ResultEvent>(ack->body, token, ack);
        token->applyResult(event);
        auto self = weak.lock();
        if (self && !event->isImmediatePropagationStopped()) self->dispatchEvent(event);
    };
    responder.onFault = [weak, token](const ErrorMessagePtr& error) {
        auto event = FaultEvent::fromErrorMessage(error, token);
        token->applyFault(event);
        auto self = weak.lock();
        if (self && !event->isImmediatePropagationStopped()) self->dispatchEvent(event);
    };
    sendMessage(message, std::move(responder));
    return token;
}

}  // namespace kalvo::platform
