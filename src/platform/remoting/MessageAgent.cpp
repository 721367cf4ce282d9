/*
 * Ties an agent to its channel set and completes each message before handing it over.
 * Registration, credentials and logout follow the current set, while the agent keeps its own copy
 * of the credentials for a set given later.
 */
#include "platform/remoting/MessageAgent.h"

#include "platform/value/Runtime.h"

namespace kalvo::platform {

MessageAgent::MessageAgent() : runtime_(&Runtime::current()) {}

MessageAgent::~MessageAgent() {
    if (channelSet_) channelSet_->removeAgent(*this);
}

void MessageAgent::setChannelSet(ChannelSetPtr channelSet) {
    if (channelSet_ == channelSet) return;
    if (channelSet_) channelSet_->removeAgent(*this);
    channelSet_ = std::move(channelSet);
    if (!channelSet_) return;
    // shared_from_this needs an owning shared_ptr, so a set cannot be given from a constructor.
    channelSet_->addAgent(std::static_pointer_cast<MessageAgent>(shared_from_this()));
    if (credentials_) channelSet_->setCredentials(credentials_->user, credentials_->password, credentials_->charset);
}

const Text& MessageAgent::clientId() {
    if (clientId_.isNull()) clientId_ = createUID(EventLoop::of(*runtime_).random());
    return clientId_;
}

void MessageAgent::setCredentials(Text user, Text password, Text charset) {
    credentials_ = std::make_unique<Credentials>(Credentials{user, password, charset});
    if (channelSet_) channelSet_->setCredentials(std::move(user), std::move(password), std::move(charset));
}

void MessageAgent::logout() {
    // Forgotten here too, or the next setChannelSet would hand them on again after a logout.
    credentials_.reset();
    if (channelSet_) channelSet_->logout();
}

bool MessageAgent::accepts(const AsyncMessage& message) {
    // A client id, when present, decides alone; the destination is compared only for messages
    // without one.
    if (!message.clientId.isNull()) return sameUID(message.clientId, clientId());
    return message.destination == destination_;
}

void MessageAgent::sendMessage(const AbstractMessagePtr& message, MessageResponder responder) {
    // Fills only null fields, so ids chosen by the caller survive.
    if (message->destination.isNull()) message->destination = destination_;
    if (message->clientId.isNull()) message->clientId = clientId();
    if (message->messageId.isNull()) message->messageId = createUID(EventLoop::of(*runtime_).random());
    // Runs after the ids are filled, so an override sees them.
    prepareMessage(*message);
    if (!channelSet_) {
        auto fault = std::move(responder.onFault);
        // The lambda captures the callback but not this, so the agent may be gone by the time it
        // runs.
        EventLoop::of(*runtime_).later([fault] {
            if (fault)
                fault(ErrorMessage::make(Text("Client.Error.MessageSend"), Text("Send failed"),
                                         Text("the agent has no channel set")));
        });
        return;
    }
    channelSet_->send(message, std::move(responder));
}

}  // namespace kalvo::platform
