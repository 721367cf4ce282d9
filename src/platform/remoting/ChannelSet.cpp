/*
 * Queues outgoing messages and sends them over the first channel that connects, logging in
 * beforehand when credentials are set and may be sent. pump() is the centre: it connects, logs in
 * or empties the queue, and callbacks call it again once a step is done. The flags connecting_ and
 * loggingIn_ hold it back while an answer is awaited, so each must be cleared before pump() is
 * called again. Polling puts its own command through the same queue and passes the messages in the
 * answer to the agents. Callbacks hold the set weakly, and agents are held weakly too.
 */
#include "platform/remoting/ChannelSet.h"

#include <algorithm>
#include <string>

#include "platform/log/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/remoting/CommandMessage.h"
#include "platform/remoting/MessageAgent.h"
#include "platform/remoting/MessageEvent.h"
#include "platform/util/Base64.h"
#include "platform/util/ParseNumber.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Runtime.h"

namespace kalvo::platform {

namespace {

// Beyond the fixed names, a host counts when it starts with "127." and holds nothing but digits
// and dots, so a domain name that merely begins with "127." is turned down.
bool isLoopbackName(std::string_view host) {
    if (host == "localhost" || host == "[::1]" || host == "::1") return true;
    if (host.substr(0, 4) != "127.") return false;
    return host.find_first_not_of("0123456789.") == std::string_view::npos;
}

ErrorMessagePtr sendFailed(const Text& detail) {
    return ErrorMessage::make(
        Text("Client.Error.MessageSend"), Text("Send failed"),
        Text("Channel.Connect.Failed error NetConnection.Call.Failed: HTTP: Failed: " + detail.str()));
}

}  // namespace

// Keeps the runtime current at construction, whose event loop and HTTP client are used from then
// on.
ChannelSet::ChannelSet() : runtime_(&Runtime::current()) {}

ChannelSet::~ChannelSet() = default;

// Null and repeated channels are ignored. The order of adding is the order in which pump() tries
// them.
void ChannelSet::addChannel(ChannelPtr channel) {
    if (channel && std::find(channels_.begin(), channels_.end(), channel) == channels_.end())
        channels_.push_back(std::move(channel));
}

// Credentials may go to an https address, to a loopback host, or where the HTTP client's
// connection target for that host and port is a loopback name. The scheme is compared as written,
// in lower case.
bool ChannelSet::credentialsAllowed(std::string_view url, const HttpClient& http) {
    if (url.substr(0, 8) == "https://") return true;
    std::string_view host = hostOfUrl(url);
    // The default port applies to http alone. With another scheme and no explicit port it stays 0,
    // and then only the loopback name test can allow the address.
    int port = url.substr(0, 7) == "http://" ? 80 : 0;
    if (host.empty()) return false;
    if (host.front() != '[') {
        auto colon = host.rfind(':');
        if (colon != std::string_view::npos) {
            // A port that is no number names no loopback connection.
            port = parseInteger<int>(host.substr(colon + 1)).value_or(0);
            // Cut off because the name test compares the bare host: "localhost:8080" becomes
            // "localhost" with port 8080.
            host = host.substr(0, colon);
        }
    }
    if (isLoopbackName(host)) return true;
    return port > 0 && isLoopbackName(http.connectTarget(host, port));
}

void ChannelSet::setCredentials(Text user, Text password, Text charset) {
    // The password is a secret of the session: it never shows in a log line.
    Log::instance().setSecret("channelPassword", password.view());
    credentials_ = Text(Base64::encode(user.str() + ":" + password.str()));
    // The encoded form is registered as well, since the password can be read back from Base64.
    Log::instance().setSecret("channelCredentials", credentials_.view());
    charset_ = std::move(charset);
    // The new credentials have not been presented yet, so the next pump() logs in again, even over
    // an open connection.
    authenticated_ = false;
    // Lets a refusal be logged again for the new credentials.
    refusedHosts_.clear();
}

// Tells the broker only if a login succeeded and the connection is still up. The command goes
// straight to the channel, past the queue, and its outcome is ignored. The local credentials are
// dropped in either case.
void ChannelSet::logout() {
    if (authenticated_ && connected()) {
        auto command = std::make_shared<CommandMessage>(CommandMessage::LOGOUT_OPERATION);
        command->messageId = createUID(EventLoop::of(*runtime_).random());
        current_->send(command, [](Channel::Outcome) {});
    }
    authenticated_ = false;
    credentials_ = Text();
    charset_ = Text();
}

// The message waits in the queue during a connect or login and leaves when pump() runs again. It
// joins the queue first because pump() does nothing on an empty one.
void ChannelSet::send(AbstractMessagePtr message, MessageResponder responder) {
    pending_.push_back({std::move(message), std::move(responder), 0});
    pump();
}

// Fails the messages queued at this moment; those added before the later turn runs are not
// affected. The callback does not use the set, so senders hear the error even if the set has gone
// by then.
void ChannelSet::failAll(const ErrorMessagePtr& error) {
    if (pending_.empty()) return;
    auto waiting = std::make_shared<decltype(pending_)>(std::move(pending_));
    pending_.clear();
    // A set without a channel that can connect fails inside the send: its sender hears in a later
    // turn all the same, once it has added its own responders to the call's token.
    EventLoop::of(*runtime_).later([waiting, error] {
        for (auto& p : *waiting)
            if (p.responder.onFault) p.responder.onFault(error);
    });
}

// Takes the next possible step and returns. It can be called at any time, because it does nothing
// while a connect or login is under way or the queue is empty.
void ChannelSet::pump() {
    if (connecting_ || loggingIn_ || pending_.empty()) return;
    if (channels_.empty()) {
        failAll(sendFailed(Text("the channel set has no channels")));
        return;
    }
    if (index_ >= channels_.size()) index_ = 0;
    ChannelPtr channel = channels_[index_];
    if (!channel->connected()) {
        // Refused before connecting too: the refusal shows even when no broker answers.
        if (hasCredentials()) mayLogIn(*channel);
        // Must be set before connect(), which can call back before it returns, as with a channel
        // without transport. Set afterwards, the flag would stay true and block the queue.
        connecting_ = true;
        // A login belongs to the connection, so a new one needs its own.
        authenticated_ = false;
        auto weak = weakOf(this);
        // The callback waits inside the channel: holding the channel strongly there would keep
        // channel and set alive for ever when the answer never comes (a client that ends first).
        std::weak_ptr<Channel> weakChannel = channel;
        channel->connect(weakly(weak, [weakChannel](ChannelSet* self, bool ok, const Text& detail) {
            auto channel = weakChannel.lock();
            if (!channel) return;
            self->connecting_ = false;
            if (ok) {
                self->current_ = channel;
                // Queued messages, or the login they need, go ahead of the first poll.
                self->pump();
                self->schedulePoll();
                return;
            }
            // With two channels, a failure at index 0 moves to 1 and tries again; a failure at 1
            // gives 2, which ends the round. The index then returns to 0 and the waiting messages
            // fail.
            if (++self->index_ < self->channels_.size()) {
                self->pump();
                return;
            }
            self->index_ = 0;
            self->failAll(sendFailed(detail.isNull() ? Text("no channel connected") : detail));
        }));
        return;
    }
    current_ = channel;
    // If mayLogIn() refuses, the credentials stay here and the queued messages are sent without a
    // login.
    if (hasCredentials() && !authenticated_) {
        if (mayLogIn(*channel)) {
            loggingIn_ = true;
            auto login = std::make_shared<CommandMessage>(CommandMessage::LOGIN_OPERATION);
            login->messageId = createUID(EventLoop::of(*runtime_).random());
            login->body = Value(credentials_);
            if (!charset_.isNull()) login->setHeader(CommandMessage::CREDENTIALS_CHARSET_HEADER, Value(charset_));
            auto weak = weakOf(this);
            // The strong capture keeps the channel alive until the answer comes. Dropping the
            // channel would cancel the request without a callback, and loggingIn_ would stay set.
            channel->send(login, weakly(weak, [channel](ChannelSet* self, Channel::Outcome o) {
                              self->loggingIn_ = false;
                              if (o.kind == Channel::Outcome::Acknowledged) {
                                  self->authenticated_ = true;
                                  self->pump();
                              } else if (o.kind == Channel::Outcome::Faulted) {
                                  // The connection stays open and authenticated_ stays false, so
                                  // the next send tries the login again.
                                  self->failAll(o.error);
                              } else {
                                  // The connection did not yield a usable answer, so the next send
                                  // has to connect afresh.
                                  channel->disconnect();
                                  self->failAll(ErrorMessage::make(
                                      Text("Channel.Call.Failed"), Text("error"),
                                      Text("NetConnection.Call.Failed: HTTP: Failed: " + o.detail.str())));
                              }
                          }));
            return;
        }
    }
    // Does not wait for answers, so several requests may be in flight together. If the channel
    // loses its connection during the loop, the rest stays queued.
    while (!pending_.empty() && channel->connected()) {
        Pending p = std::move(pending_.front());
        pending_.pop_front();
        dispatch(channel, std::move(p));
    }
}

// Logs a refusal once for each host and port, until setCredentials() clears the list; pump() asks
// again on each pass and would otherwise repeat the line.
bool ChannelSet::mayLogIn(const Channel& channel) {
    if (credentialsAllowed(channel.endpoint().view(), HttpClient::of(*runtime_))) return true;
    // Copied into a string because it is kept in refusedHosts_, while hostOfUrl() returns a view
    // into the endpoint's text.
    const std::string host(hostOfUrl(channel.endpoint().view()));
    if (std::find(refusedHosts_.begin(), refusedHosts_.end(), host) == refusedHosts_.end()) {
        refusedHosts_.push_back(host);
        Log::instance()
            .getLogger("platform.remoting.ChannelSet")
            ->error("login refused: credentials are sent only over HTTPS or to a loopback host, not to {0}",
                    {Value(host)});
    }
    return false;
}

// Sends one message and routes its outcome to the responder. The lambda owns the Pending, with its
// count of attempts, so it can put the message back in the queue. If the set has gone when the
// answer comes, the responder is not called.
void ChannelSet::dispatch(const ChannelPtr& channel, Pending pending) {
    auto weak = weakOf(this);
    auto message = pending.message;
    channel->send(message, weakly(weak, [channel, pending](ChannelSet* self, Channel::Outcome o) mutable {
                      switch (o.kind) {
                          case Channel::Outcome::Acknowledged:
                              if (pending.responder.onAck) pending.responder.onAck(o.ack);
                              return;
                          case Channel::Outcome::Faulted:
                              if (pending.responder.onFault) pending.responder.onFault(o.error);
                              return;
                          case Channel::Outcome::NotDelivered:
                              // Nothing reached a broker: safe to send again once connected elsewhere.
                              channel->disconnect();
                              // The count goes from 0 to 1 and 2 with a new try each time, and the
                              // third failure reaches 3 and is reported, so a message is sent
                              // three times at most.
                              if (++pending.attempts < 3) {
                                  // Put at the front so that it goes ahead of messages still
                                  // waiting.
                                  self->pending_.push_front(std::move(pending));
                                  self->pump();
                              } else if (pending.responder.onFault) {
                                  pending.responder.onFault(sendFailed(o.detail));
                              }
                              return;
                          // Not sent again: the broker may have carried out the request although
                          // no usable answer came back, and a repeat could do it twice.
                          case Channel::Outcome::Failed:
                              channel->disconnect();
                              if (pending.responder.onFault)
                                  pending.responder.onFault(ErrorMessage::make(
                                      Text("Channel.Call.Failed"), Text("error"),
                                      Text("NetConnection.Call.Failed: HTTP: Failed: " + o.detail.str())));
                              // Messages may have been queued in the meantime; this reconnects for
                              // them.
                              self->pump();
                              return;
                      }
                  }));
}

void ChannelSet::addAgent(const std::shared_ptr<MessageAgent>& agent) {
    for (auto& w : agents_)
        if (w.lock() == agent) return;
    agents_.push_back(agent);
}

// Also sweeps out entries whose agent no longer exists.
void ChannelSet::removeAgent(const MessageAgent& agent) {
    std::erase_if(agents_, [&](const std::weak_ptr<MessageAgent>& w) {
        auto a = w.lock();
        return !a || a.get() == &agent;
    });
}

// True when the current channel polls and at least one living agent wants pushed messages.
bool ChannelSet::wantsPolling() const {
    if (!current_ || !current_->pollingEnabled()) return false;
    for (auto& w : agents_)
        if (auto a = w.lock(); a && a->wantsPushedMessages()) return true;
    return false;
}

void ChannelSet::agentStateChanged() {
    schedulePoll();
}

// Allows one timer or one poll in flight, not both. The next timer starts after an answer, so the
// interval runs from answer to poll and a slow broker does not pile up requests.
void ChannelSet::schedulePoll() {
    auto& loop = EventLoop::of(*runtime_);
    if (pollInFlight_ || pollTimer_.pending() || !wantsPolling()) return;
    pollTimer_ = loop.setTimeout(current_->pollingIntervalMs(), weakly(this, &ChannelSet::poll));
}

void ChannelSet::poll() {
    // Agents may have lost interest while the timer ran. Polling then stops until
    // agentStateChanged() or a new connection starts it again.
    if (!wantsPolling()) return;
    pollInFlight_ = true;
    auto command = std::make_shared<CommandMessage>(CommandMessage::POLL_OPERATION);
    command->messageId = createUID(EventLoop::of(*runtime_).random());
    auto weak = weakOf(this);
    MessageResponder responder;
    responder.onAck = weakly(weak, [](ChannelSet* self, const AcknowledgeMessagePtr& ack) {
        // Cleared first, because schedulePoll() returns at once while it is set. If an agent
        // triggers schedulePoll() during delivery, the pending timer keeps the later call from
        // starting a second one.
        self->pollInFlight_ = false;
        self->deliver(ack->body);
        self->schedulePoll();
    });
    responder.onFault = weakly(weak, [](ChannelSet* self, const ErrorMessagePtr& error) {
        self->pollInFlight_ = false;
        // A failed poll does not end polling; the next one is scheduled before listeners hear of
        // the fault.
        self->schedulePoll();
        // Whoever keeps the set learns that pushed messages no longer arrive.
        self->dispatchEvent(std::make_shared<MessageFaultEvent>(error));
    });
    // Through the queue like other messages, so a poll can also reconnect, log in and be retried.
    send(command, std::move(responder));
}

// A body that is not an array is ignored, and so are entries that are not AsyncMessage, so an
// empty answer delivers nothing.
void ChannelSet::deliver(const Value& messages) {
    auto list = messages.as<Array>();
    if (!list) return;
    for (const Value& v : list->items()) {
        auto message = v.as<AsyncMessage>();
        if (!message) continue;
        std::vector<std::shared_ptr<MessageAgent>> targets;
        for (auto& w : agents_)
            if (auto a = w.lock(); a && a->wantsPushedMessages() && a->accepts(*message)) targets.push_back(a);
        // Called after the search is complete, because receive() may add or remove agents and so
        // change agents_ during the loop. The shared pointers keep the chosen agents alive until
        // they have been called.
        for (auto& a : targets) a->receive(message);
    }
}

}  // namespace kalvo::platform
