#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/events/EventDispatcher.h"
#include "platform/remoting/AcknowledgeMessage.h"
#include "platform/remoting/ErrorMessage.h"

namespace kalvo::platform {

// One way to a broker: AMF messages in an AMF0 envelope, POSTed over HTTP(S) to an endpoint
// address. The channel starts at its uri and moves along its fail-over list: while connecting
// it hunts through the list until a broker answers the connect (ping) command, and a forced
// fail-over moves it to the next address. What the broker said in the ping's answer (the "DSId"
// of this client) goes with every later message.
//
// Everything arrives through the runtime's event loop; the channel must live until its
// callbacks have run (dropping it cancels its requests without calling back).
class Channel : public EventDispatcher {
public:
    Channel(Text id, Text uri);
    ~Channel() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& id() const;
    const Text& uri() const;
    // The address in use.
    const Text& endpoint() const;
    const std::vector<Text>& failoverURIs() const;
    void setFailoverURIs(std::vector<Text> uris);

    bool connected() const;
    bool connecting() const;
    // The broker's id for this client, from the answer to the connect command; null before.
    const Text& flexClientId() const;

    int64_t requestTimeoutMs() const;
    void setRequestTimeoutMs(int64_t ms);
    bool pollingEnabled() const;
    void setPollingEnabled(bool enabled);
    int64_t pollingIntervalMs() const;
    void setPollingIntervalMs(int64_t ms);

    // False for a kind of channel whose transport this client does not have: it never connects.
    virtual bool supportsTransport() const { return true; }

    // Connects (at once when connected already): the endpoint first, then each address of the
    // fail-over list after the current one, in order, once each. done(true) once one answered;
    // done(false, detail) when none did.
    using ConnectDone = std::function<void(bool connected, const Text& detail)>;
    void connect(ConnectDone done);
    // Forgets the connection (and the broker's client id); the next send connects again.
    void disconnect();

    // What became of one message.
    struct Outcome {
        enum Kind {
            Acknowledged,  // the broker answered with an acknowledgement
            Faulted,       // the broker answered with an error message
            NotDelivered,  // the request never reached a broker (no connection)
            Failed,        // the request went out but no usable answer came back
        };
        Kind kind = Failed;
        AcknowledgeMessagePtr ack;
        ErrorMessagePtr error;
        Text detail;
    };
    using SendDone = std::function<void(Outcome)>;
    // Sends over the current endpoint with the broker's client id and this channel's id in the
    // headers. The result arrives in a later turn.
    void send(const AbstractMessagePtr& message, SendDone done);

    // How many requests this channel has sent (connect commands included).
    int requestCount() const;

protected:
    // Moves to the next address of the fail-over list (after the last one, the first) and drops
    // the connection. False when the list is empty.
    bool failOverToNext();

private:
    struct State;
    std::shared_ptr<State> state_;
};

using ChannelPtr = std::shared_ptr<Channel>;

// A channel that also fetches the messages waiting for this client's consumers, at the polling
// interval of the loop's clock.
class PollingChannel : public Channel {
public:
    PollingChannel(Text id, Text uri) : Channel(std::move(id), std::move(uri)) { setPollingEnabled(true); }
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// The host with its port of an address ("//h:8080/x" gives "h:8080"); empty when it has none.
std::string_view hostOfUrl(std::string_view url);

}  // namespace kalvo::platform

namespace kalvo {
using platform::Channel;
using platform::ChannelPtr;
using platform::hostOfUrl;
using platform::PollingChannel;
}  // namespace kalvo
