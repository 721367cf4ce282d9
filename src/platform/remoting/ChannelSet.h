#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/events/EventDispatcher.h"
#include "platform/loop/EventLoop.h"
#include "platform/remoting/Channel.h"

namespace kalvo::platform {

class MessageAgent;

// What the sender of one message hears: exactly one of the two, in a later turn.
struct MessageResponder {
    std::function<void(const AcknowledgeMessagePtr&)> onAck;
    std::function<void(const ErrorMessagePtr&)> onFault;
};

// The channels of a remote object or of the messaging agents, in the order they were added.
// Messages wait until a channel is connected: the current one first, each channel hunting
// through its own fail-over list, then the next channels in order. When none connects the
// waiting messages fail with "Client.Error.MessageSend".
//
// A message whose request never reached a broker (no connection) is sent again after the
// channel set has reconnected; one that went out without a usable answer (time-out, dropped
// connection, HTTP error) fails with "Channel.Call.Failed", because the broker may have acted
// on it, and the channel connects anew for the next message.
//
// Credentials go to the broker with a login command before the next message, and again after
// every reconnection. They are sent only over HTTPS or to a loopback host (directly or through
// the HTTP client's connect-to rules): on any other channel the login is refused, an error is
// logged, and messages go out without it.
class ChannelSet : public EventDispatcher {
public:
    ChannelSet();
    ~ChannelSet() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::vector<ChannelPtr>& channels() const { return channels_; }
    void addChannel(ChannelPtr channel);
    // The channel that connected last, or null before any has.
    ChannelPtr currentChannel() const { return current_; }
    bool connected() const { return current_ && current_->connected(); }

    void send(AbstractMessagePtr message, MessageResponder responder);

    void setCredentials(Text user, Text password, Text charset);
    bool hasCredentials() const { return !credentials_.isNull(); }
    bool authenticated() const { return authenticated_; }
    // Logs out from the broker when authenticated, and forgets the credentials.
    void logout();

    // Agents that receive the messages pushed for this client. While one of them wants them,
    // a polling channel fetches them at its interval.
    // A failed poll dispatches a "fault" (MessageFaultEvent) on the set.
    void addAgent(const std::shared_ptr<MessageAgent>& agent);
    void removeAgent(const MessageAgent& agent);
    void agentStateChanged();

    // Whether the credentials may go to the broker at address url.
    static bool credentialsAllowed(std::string_view url, const class HttpClient& http);

private:
    struct Pending {
        AbstractMessagePtr message;
        MessageResponder responder;
        int attempts = 0;
    };
    void pump();
    void dispatch(const ChannelPtr& channel, Pending pending);
    // False (and logged once per host) when the credentials may not go to the channel's endpoint.
    bool mayLogIn(const Channel& channel);
    void failAll(const ErrorMessagePtr& error);
    bool wantsPolling() const;
    void schedulePoll();
    void poll();
    void deliver(const Value& messages);

    Runtime* runtime_;
    std::vector<ChannelPtr> channels_;
    std::size_t index_ = 0;  // the channel tried first
    ChannelPtr current_;
    std::deque<Pending> pending_;
    bool connecting_ = false;
    bool loggingIn_ = false;
    Text credentials_;  // base64 of "user:password"
    Text charset_;
    bool authenticated_ = false;
    std::vector<std::string> refusedHosts_;
    std::vector<std::weak_ptr<MessageAgent>> agents_;
    PendingTimer pollTimer_;
    bool pollInFlight_ = false;
};

using ChannelSetPtr = std::shared_ptr<ChannelSet>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::ChannelSet;
using platform::ChannelSetPtr;
using platform::MessageResponder;
}  // namespace kalvo
