#pragma once

#include <memory>

#include "platform/events/EventDispatcher.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/remoting/ChannelSet.h"

namespace kalvo::platform {

// The base of everything that sends messages to a destination over a channel set: remote
// objects, consumers and producers. It names the destination and its own client id in every
// message, and passes each through prepareMessage, where a subclass adds its headers.
class MessageAgent : public EventDispatcher {
public:
    MessageAgent();
    ~MessageAgent() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& destination() const { return destination_; }
    void setDestination(Text destination) { destination_ = std::move(destination); }
    const ChannelSetPtr& channelSet() const { return channelSet_; }
    // Credentials given before take effect on the set now.
    void setChannelSet(ChannelSetPtr channelSet);
    // Made on first use, kept for the agent's life.
    const Text& clientId();

    // Kept until a channel set is given, then handed to it.
    void setCredentials(Text user, Text password, Text charset = {});
    void logout();

    // A message the broker pushed for this agent.
    virtual void receive(const AsyncMessagePtr& message) { (void)message; }
    // True while the agent waits for pushed messages.
    virtual bool wantsPushedMessages() const { return false; }
    // Whether a pushed message belongs to this agent.
    virtual bool accepts(const AsyncMessage& message);

protected:
    // Every message of this agent passes here just before it is sent.
    virtual void prepareMessage(AbstractMessage& message) { (void)message; }
    // Fills destination, client id and message id, then sends. Without a channel set the
    // responder hears "Client.Error.MessageSend" in a later turn.
    void sendMessage(const AbstractMessagePtr& message, MessageResponder responder);
    Runtime& runtime() const { return *runtime_; }

private:
    Runtime* runtime_;
    Text destination_;
    ChannelSetPtr channelSet_;
    Text clientId_;
    struct Credentials {
        Text user, password, charset;
    };
    std::unique_ptr<Credentials> credentials_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::MessageAgent;
}  // namespace kalvo
