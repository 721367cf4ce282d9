/*
 * Turns each message into one HTTP POST and its answer into an Outcome, and finds a broker address
 * that replies. connect() lists the addresses to try, tryNext() pings them one at a time through
 * post(), and finishConnect() tells the callers that were waiting. send() goes through the same
 * post(), which encodes the envelope and leaves the reply to readReply() for sorting. The mutable
 * state sits in a shared State that HTTP callbacks hold weakly, so an answer arriving after the
 * channel has gone does nothing. send() does not connect by itself, so a successful connect() has
 * to come first.
 */
#include "platform/remoting/Channel.h"

#include <algorithm>
#include <set>
#include <string>

#include "platform/amf/AmfEnvelope.h"
#include "platform/loop/EventLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/remoting/CommandMessage.h"
#include "platform/remoting/RemotingSettings.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace kalvo::platform {

// Held by shared_ptr so that weakOf(this) can give callbacks a weak reference. An acknowledged
// ping sets connected and flexClientId together, and disconnect() clears them together.
struct Channel::State : std::enable_shared_from_this<State> {
    Runtime* runtime = nullptr;
    Text id, uri, endpoint;
    std::vector<Text> failover;
    int failoverIndex = -1;  // position of the endpoint in the fail-over list, -1 when not in it
    bool connected = false;
    bool connecting = false;
    Text flexClientId;
    int64_t timeoutMs = 20000;
    bool polling = false;
    int64_t pollingMs = 3000;
    int requests = 0;
    int nextResponse = 0;
    // Ids of the requests in flight: post() adds them, the HTTP callbacks remove them, and the
    // destructor cancels what is left.
    std::set<uint64_t> transfers;
    std::vector<ConnectDone> waiting;
    std::vector<Text> hunt;  // addresses still to try while connecting
    Text lastDetail;

    void post(const Text& url, const AbstractMessagePtr& message, SendDone done);
    void tryNext();
    void finishConnect(bool ok, const Text& detail);
};

Channel::Channel(Text id, Text uri) : state_(std::make_shared<State>()) {
    // The runtime that is current at construction is kept, because later calls and the destructor
    // find the HTTP client and the event loop through it.
    state_->runtime = &Runtime::current();
    auto& settings = RemotingSettings::of(*state_->runtime);
    state_->timeoutMs = settings.requestTimeoutMs;
    state_->pollingMs = settings.pollingIntervalMs;
    state_->id = std::move(id);
    // Copied before uri is moved from on the next line; the order matters.
    state_->endpoint = uri;
    state_->uri = std::move(uri);
}

Channel::~Channel() {
    auto& http = HttpClient::of(*state_->runtime);
    for (uint64_t t : state_->transfers) http.cancel(TransferHandle{t});
}

const Text& Channel::id() const {
    return state_->id;
}
const Text& Channel::uri() const {
    return state_->uri;
}
const Text& Channel::endpoint() const {
    return state_->endpoint;
}
const std::vector<Text>& Channel::failoverURIs() const {
    return state_->failover;
}
bool Channel::connected() const {
    return state_->connected;
}
bool Channel::connecting() const {
    return state_->connecting;
}
const Text& Channel::flexClientId() const {
    return state_->flexClientId;
}
int64_t Channel::requestTimeoutMs() const {
    return state_->timeoutMs;
}
// Negative values become 0. The change reaches requests posted afterwards, since post() copies the
// timeout into each request.
void Channel::setRequestTimeoutMs(int64_t ms) {
    state_->timeoutMs = std::max<int64_t>(ms, 0);
}
bool Channel::pollingEnabled() const {
    return state_->polling;
}
void Channel::setPollingEnabled(bool enabled) {
    state_->polling = enabled;
}
int64_t Channel::pollingIntervalMs() const {
    return state_->pollingMs;
}
void Channel::setPollingIntervalMs(int64_t ms) {
    state_->pollingMs = std::max<int64_t>(ms, 1);
}
int Channel::requestCount() const {
    return state_->requests;
}

// Keeps failoverIndex in step with the new list without touching the endpoint or the connection.
// If the endpoint B at index 1 of A, B, C is dropped, leaving A, C, the index becomes min(1, 2) -
// 1 = 0, and the next fail-over goes to index 1, which is C.
void Channel::setFailoverURIs(std::vector<Text> uris) {
    auto& s = *state_;
    auto it = std::find(uris.begin(), uris.end(), s.endpoint);
    if (it != uris.end()) {
        s.failoverIndex = static_cast<int>(it - uris.begin());
    } else {
        // The endpoint left the list: the next fail-over goes to the address that took its place.
        s.failoverIndex = std::min<int>(s.failoverIndex, static_cast<int>(uris.size())) - 1;
        // An endpoint outside the old list had index -1, which the line above lowers to -2. Back
        // at -1, the next fail-over starts with entry 0.
        if (s.failoverIndex < -1) s.failoverIndex = -1;
    }
    s.failover = std::move(uris);
}

bool Channel::failOverToNext() {
    auto& s = *state_;
    if (s.failover.empty()) return false;
    // The modulo wraps the end: with three addresses, index 2 leads to 0, and so does -1.
    s.failoverIndex = (s.failoverIndex + 1) % static_cast<int>(s.failover.size());
    s.endpoint = s.failover[static_cast<std::size_t>(s.failoverIndex)];
    // The client id belongs to the broker just left, so it must not go out with messages to the
    // new address.
    disconnect();
    return true;
}

// Purely local: nothing is sent to the broker, and requests in flight keep running and still
// report their outcome.
void Channel::disconnect() {
    state_->connected = false;
    state_->flexClientId = Text();
}

// May call done before returning, either because the channel is connected or because it has no
// transport. Callers must set up their own state before they call.
void Channel::connect(ConnectDone done) {
    auto& s = *state_;
    if (s.connected) {
        done(true, Text());
        return;
    }
    // Queued even when an attempt is already running, so several callers share one hunt and hear
    // the same result.
    s.waiting.push_back(std::move(done));
    if (s.connecting) return;
    s.connecting = true;
    s.hunt.clear();
    s.hunt.push_back(s.endpoint);
    const int n = static_cast<int>(s.failover.size());
    for (int k = 1; k <= n; ++k) {
        // With endpoint B at index 1 of A, B, C, k = 1, 2, 3 gives C, A, B. B is already in the
        // hunt and is skipped, so the order tried is B, C, A. From index -1 the walk starts at
        // entry 0.
        const Text& next = s.failover[static_cast<std::size_t>((s.failoverIndex + k + n) % n)];
        if (std::find(s.hunt.begin(), s.hunt.end(), next) == s.hunt.end()) s.hunt.push_back(next);
    }
    std::reverse(s.hunt.begin(), s.hunt.end());  // taken from the back
    s.lastDetail = Text();
    // Emptying the hunt makes tryNext() report the failure at once, with this detail and without a
    // request.
    if (!supportsTransport()) {
        s.hunt.clear();
        s.lastDetail = Text("no transport for channel " + s.id.str());
    }
    s.tryNext();
}

// Takes one address per call and continues from the ping's callback, so the addresses are tried in
// turn, not in parallel. An empty hunt ends the attempt with the detail of the last failure.
void Channel::State::tryNext() {
    if (hunt.empty()) {
        finishConnect(false, lastDetail);
        return;
    }
    Text url = hunt.back();
    hunt.pop_back();
    auto ping = std::make_shared<CommandMessage>(CommandMessage::CLIENT_PING_OPERATION);
    ping->messageId = createUID(EventLoop::of(*runtime).random());
    ping->setHeader(CommandMessage::MESSAGING_VERSION, Value(1));
    ping->setHeader(AbstractMessage::FLEX_CLIENT_ID_HEADER, Value("nil"));
    auto weak = weakOf(this);
    // Posted directly and not through send(), because the address under test is not the endpoint
    // until it has answered.
    post(url, ping, weakly(weak, [url](State* self, Outcome o) {
             if (o.kind == Outcome::Acknowledged) {
                 self->endpoint = url;
                 // The index follows the address that answered, so a later fail-over moves on from
                 // there.
                 auto it = std::find(self->failover.begin(), self->failover.end(), url);
                 if (it != self->failover.end()) self->failoverIndex = static_cast<int>(it - self->failover.begin());
                 Value dsId = o.ack->header(AbstractMessage::FLEX_CLIENT_ID_HEADER);
                 // An answer without a text id still counts as connected; send() then leaves the
                 // client id header as it is.
                 self->flexClientId = dsId.isText() ? dsId.asText() : Text();
                 self->connected = true;
                 self->finishConnect(true, Text());
                 return;
             }
             // An error message from the broker counts as a failure of this address too, and the
             // hunt goes on.
             self->lastDetail = o.kind == Outcome::Faulted ? o.error->faultString : o.detail;
             self->tryNext();
         }));
}

// Clears connecting and empties the queue before calling anyone, so a callback may call connect()
// again and start a new attempt without disturbing the callbacks being run.
void Channel::State::finishConnect(bool ok, const Text& detail) {
    connecting = false;
    auto callbacks = std::move(waiting);
    waiting.clear();
    for (auto& cb : callbacks) cb(ok, detail);
}

// Writes the headers into the caller's message itself. On a resend they are overwritten with the
// values of the current connection.
void Channel::send(const AbstractMessagePtr& message, SendDone done) {
    auto& s = *state_;
    if (!s.flexClientId.isNull()) message->setHeader(AbstractMessage::FLEX_CLIENT_ID_HEADER, Value(s.flexClientId));
    message->setHeader(AbstractMessage::ENDPOINT_HEADER, Value(s.id));
    s.post(s.endpoint, message, std::move(done));
}

namespace {

Channel::Outcome failed(Text detail) {
    Channel::Outcome o;
    o.kind = Channel::Outcome::Failed;
    o.detail = std::move(detail);
    return o;
}

// The answer to the body "/n" of a request: "/n/onResult" or "/n/onStatus".
Channel::Outcome readReply(const HttpResponse& response, int n, const ClassRegistry& classes) {
    if (response.status != 200) return failed(Text("HTTP: Status " + std::to_string(response.status)));
    AmfEnvelope envelope;
    try {
        const auto* p = reinterpret_cast<const uint8_t*>(response.body.data());
        envelope = readAmfEnvelope(std::span<const uint8_t>(p, response.body.size()), classes);
    } catch (const std::exception& e) {
        return failed(Text(std::string("unreadable reply: ") + e.what()));
    }
    // The closing slash matters: the prefix "/1/" does not match the target "/12/onResult".
    const std::string prefix = "/" + std::to_string(n) + "/";
    Channel::Outcome o = failed(Text("no answer for the request in the reply"));
    for (auto& body : envelope.bodies) {
        std::string_view target = body.target.view();
        // The rest of the target is ignored; whether the outcome is an acknowledgement or a fault
        // depends on the type of the value.
        if (target.substr(0, prefix.size()) != prefix) continue;
        if (auto error = body.value.as<ErrorMessage>()) {
            o.kind = Channel::Outcome::Faulted;
            o.error = std::move(error);
        } else if (auto ack = body.value.as<AcknowledgeMessage>()) {
            o.kind = Channel::Outcome::Acknowledged;
            o.ack = std::move(ack);
        } else {
            o = failed(Text("the reply holds no message"));
        }
        break;
    }
    // Unlinks the values that are not handed out. The acknowledgement or error in the outcome must
    // be spared, since the receiver still uses it.
    for (auto& body : envelope.bodies)
        if (o.error.get() != body.value.identity() && o.ack.get() != body.value.identity()) unlinkGraph(body.value);
    return o;
}

}  // namespace

void Channel::State::post(const Text& url, const AbstractMessagePtr& message, SendDone done) {
    auto& loop = EventLoop::of(*runtime);
    // Numbers start at 1 and are not reused within the channel, so each reply can be matched to
    // its own request.
    const int n = ++nextResponse;
    ++requests;
    HttpRequest request;
    request.url = url.str();
    request.method = "POST";
    request.contentType = "application/x-amf";
    request.timeoutMs = timeoutMs;
    try {
        AmfEnvelope envelope;
        envelope.bodies.push_back({Text("null"), Text("/" + std::to_string(n)), Value(makeArray({Value(message)}))});
        auto bytes = writeAmfEnvelope(envelope, runtime->classes());
        request.body.assign(bytes.begin(), bytes.end());
    } catch (const std::exception& e) {
        // A message that cannot be written never leaves; its sender hears it like any failure.
        Outcome o;
        o.error = ErrorMessage::make(Text("Client.Error.MessageSend"), Text("Send failed"),
                                     Text(std::string("the message cannot be encoded: ") + e.what()));
        // Faulted and not Failed: ChannelSet passes a fault to the sender and keeps the
        // connection, whereas Failed would make it disconnect.
        o.kind = Outcome::Faulted;
        loop.later([done = std::move(done), o] { done(o); });
        return;
    }
    auto weak = weakOf(this);
    // The callbacks need the transfer id, which exists only once start() has returned, so they
    // share a cell that is filled in afterwards. This relies on start() not calling back before it
    // returns.
    auto handle = std::make_shared<uint64_t>(0);
    HttpCallbacks callbacks;
    auto shared = std::make_shared<SendDone>(std::move(done));
    callbacks.onComplete = weakly(weak, [handle, shared, n](State* self, HttpResponse response) {
        // Removed before the sender is told, so a channel dropped by that callback does not cancel
        // a finished transfer.
        self->transfers.erase(*handle);
        (*shared)(readReply(response, n, self->runtime->classes()));
    });
    callbacks.onError = weakly(weak, [handle, shared](State* self, const HttpError& error) {
        self->transfers.erase(*handle);
        Outcome o;
        // These kinds mean that no request reached a broker, which lets ChannelSet send the
        // message again. Other errors may come after the broker has acted on it.
        const bool neverSent = error.kind == HttpErrorKind::Connect || error.kind == HttpErrorKind::Resolve ||
                               error.kind == HttpErrorKind::BadUrl;
        o.kind = neverSent ? Outcome::NotDelivered : Outcome::Failed;
        o.detail = Text(error.message);
        (*shared)(std::move(o));
    });
    *handle = HttpClient::of(*runtime).start(std::move(request), std::move(callbacks)).id;
    transfers.insert(*handle);
}

// Returns a view into url, so the text behind url must outlive the result. Without a slash after
// the host, everything after "//" is returned.
std::string_view hostOfUrl(std::string_view url) {
    auto start = url.find("//");
    if (start == std::string_view::npos) return {};
    start += 2;
    auto end = url.find('/', start);
    return url.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

}  // namespace kalvo::platform
