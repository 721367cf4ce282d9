/*
 * Turns a call into a RemotingMessage, sends it and returns the AsyncToken that stands for the
 * answer. On the reply, one event is built and given first to the token and then to the object's
 * own listeners.
 */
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
    // The token hears its answer even when the object is gone; the object's listeners only while it lives.
    auto dispatch = weakly(weak, [](RemoteObject* self, const std::shared_ptr<Event>& event) {
        // The token has handled the event by now, so a stop set by one of its responders is
        // visible here.
        if (!event->isImmediatePropagationStopped()) self->dispatchEvent(event);
    });
    // Both callbacks hold the token by shared pointer, so it lives at least as long as they do.
    responder.onAck = [token, dispatch](const AcknowledgeMessagePtr& ack) mutable {
        auto event = std::make_shared<ResultEvent>(ack->body, token, ack);
        token->applyResult(event);
        dispatch(event);
    };
    responder.onFault = [token, dispatch](const ErrorMessagePtr& error) mutable {
        auto event = FaultEvent::fromErrorMessage(error, token);
        token->applyFault(event);
        dispatch(event);
    };
    sendMessage(message, std::move(responder));
    return token;
}

}  // namespace kalvo::platform
