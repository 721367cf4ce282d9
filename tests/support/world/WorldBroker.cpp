/*
 * Answers the client's AMF requests: handlePost decodes the envelope, finds or makes the cookie's
 * session and passes each body's message to handleMessage. From there commands go to
 * handleCommand, remoting calls through handleCall to a script or a handler, and published
 * messages through push to the subscribers. The state is guarded by sync_.mutex, which a request
 * holds from the moment it is counted until it is answered. Only the waits on sync_.changed
 * (unresponsive listener, held reply, held poll) let go of it, and after a wait the listener's
 * generation tells whether the request may still be answered.
 */
#include "support/world/WorldBroker.h"

#include <httplib.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "platform/amf/AmfDump.h"
#include "platform/amf/AmfEnvelope.h"
#include "platform/remoting/CommandMessage.h"
#include "platform/remoting/ErrorMessage.h"
#include "platform/remoting/MessageExt.h"
#include "platform/remoting/RemotingMessage.h"
#include "platform/util/Base64.h"
#include "platform/value/Coerce.h"
#include "platform/value/Runtime.h"
#include "support/world/TestWorld.h"
#include "support/world/WorldListeners.h"
#include "support/world/WorldSubscriptions.h"
#include "support/world/WorldValues.h"

namespace kalvo::testing {

using platform::AbstractMessage;
using platform::AcknowledgeMessage;
using platform::AcknowledgeMessageExt;
using platform::AsyncMessage;
using platform::CommandMessage;
using platform::ErrorMessage;
using platform::RemotingMessage;

// What one message of a request becomes.
struct WorldBroker::Outcome {
    // When set, reply may be null, so handlePost tests this before it touches reply.
    bool drop = false;
    std::shared_ptr<AbstractMessage> reply;  // an acknowledgement or an error message
};

namespace {

// Gives the text between "JSESSIONID=" and the next ';' or the end of the header: "a=1;
// JSESSIONID=S5; b=2" gives "S5". A request without that cookie gives an empty string, which
// handlePost treats as a client without a session.
std::string sessionCookieOf(const httplib::Request& req) {
    const std::string cookie = req.get_header_value("Cookie");
    const std::string key = "JSESSIONID=";
    auto at = cookie.find(key);
    if (at == std::string::npos) return {};
    auto end = cookie.find(';', at);
    return cookie.substr(at + key.size(), end == std::string::npos ? std::string::npos : end - at - key.size());
}

double machineNowMs() {
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

void dropConnection(httplib::Response& res) {
    // A body announced and never sent: the client sees the connection end without an answer.
    res.set_content_provider(64, "application/x-amf",
                             [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
}

}  // namespace

WorldBroker::WorldBroker(WorldSync& sync, Runtime& runtime, WorldSubscriptions& subscriptions)
    : sync_(sync), runtime_(runtime), subscriptions_(subscriptions) {}

void WorldBroker::setHandler(const std::string& destination, const std::string& operation, WorldHandler handler) {
    std::lock_guard lock(sync_.mutex);
    // try_emplace leaves the present handler untouched when the key is taken, so a caller that
    // catches the exception still has the first service answering.
    auto [it, added] = handlers_.try_emplace({destination, operation}, std::move(handler));
    if (!added)
        throw std::logic_error("test world: " + destination + "." + operation +
                               " already has a handler; use replaceHandler to take it over");
}

void WorldBroker::replaceHandler(const std::string& destination, const std::string& operation, WorldHandler handler) {
    std::lock_guard lock(sync_.mutex);
    handlers_[{destination, operation}] = std::move(handler);
}

void WorldBroker::script(const std::string& destination, const std::string& operation, int number, WorldReply reply) {
    std::lock_guard lock(sync_.mutex);
    // A second script for the same number replaces the first. Call numbers only rise, so a script
    // for a number that has already gone by is not reached.
    scripts_[{destination, operation}][number] = std::move(reply);
}

void WorldBroker::release(const std::string& key) {
    {
        std::lock_guard lock(sync_.mutex);
        // The key stays in the set, which is why a reply that names it later does not wait at all.
        released_.insert(key);
    }
    // Notified after the lock is gone, so woken threads can take it at once. It has to be
    // notify_all: held replies, held polls and unresponsive listeners share this one condition,
    // and waking a single thread could pick one whose own condition is still false.
    sync_.changed.notify_all();
}

bool WorldBroker::released(const std::string& key) const {
    std::lock_guard lock(sync_.mutex);
    return released_.count(key) > 0;
}

int WorldBroker::waitingCount(const std::string& key) const {
    std::lock_guard lock(sync_.mutex);
    auto it = waiting_.find(key);
    // A key that nothing has waited for has no entry and counts as 0; the lookup does not add one.
    return it == waiting_.end() ? 0 : it->second;
}

void WorldBroker::addAccount(const std::string& user, const std::string& password) {
    std::lock_guard lock(sync_.mutex);
    accounts_[user] = password;
}

void WorldBroker::setDuplicateSessionDetection(bool on) {
    std::lock_guard lock(sync_.mutex);
    detectDuplicateSessions_ = on;
}

double WorldBroker::clockMs() const {
    std::lock_guard lock(sync_.mutex);
    return machineNowMs() + clockOffsetMs_;
}

void WorldBroker::setClock(double nowMs) {
    std::lock_guard lock(sync_.mutex);
    // Only the difference is stored, so the clock keeps running. Set to 5000 while the machine
    // reads 1000, the offset is 4000, and when the machine reads 1250 the world reads 5250.
    clockOffsetMs_ = nowMs - machineNowMs();
}

// Takes no lock, so the caller must hold sync_.mutex or two threads could get the same id. The
// counter appears in the first and the last group: with nextId_ at 1 the id is
// "C0DE0001-0000-4000-8000-000000000001", 36 characters that fit the buffer with their terminator.
std::string WorldBroker::newId() {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%08llX-0000-4000-8000-%012llX", 0xC0DE0000ull + nextId_,
                  static_cast<unsigned long long>(nextId_));
    ++nextId_;
    return buf;
}

void WorldBroker::handlePost(WorldListener& l, const httplib::Request& req, httplib::Response& res) {
    Runtime::Scope scope(runtime_);
    // One request per connection: a stopped listener then has no kept-alive connection to wait for.
    res.set_header("Connection", "close");
    std::unique_lock lock(sync_.mutex);
    // Path and body are noted before anything can fail or wait, so a test sees them even for a
    // request that is never answered or cannot be decoded.
    ++l.requests[req.path];
    l.lastBody = req.body;
    // Remembered before any wait. If the listener's generation differs afterwards, this request
    // belongs to an earlier run of the listener and its connection is dropped.
    const uint64_t generation = l.generation;
    if (l.unresponsive) {
        // The wait lets go of the mutex, so other requests and the test go on. If the listener has
        // become responsive again, the request falls through and is served normally.
        sync_.changed.wait(lock, [&] { return sync_.stopping || l.generation != generation || !l.unresponsive; });
        if (sync_.stopping || l.generation != generation) {
            dropConnection(res);
            return;
        }
    }
    AmfEnvelope request;
    try {
        const auto* p = reinterpret_cast<const uint8_t*>(req.body.data());
        request = readAmfEnvelope(std::span<const uint8_t>(p, req.body.size()), runtime_.classes());
    } catch (const std::exception& e) {
        res.status = 400;
        res.set_content(e.what(), "text/plain");
        return;
    }
    std::string cookie = sessionCookieOf(req);
    // A cookie this listener does not know is treated like none, for instance one whose session
    // was ended and erased: the client gets a fresh session and a new cookie.
    if (cookie.empty() || !l.sessions.count(cookie)) {
        cookie = "S" + newId();
        // The bare lookup creates the empty session under the new cookie.
        l.sessions[cookie];
        res.set_header("Set-Cookie", "JSESSIONID=" + cookie + "; Path=/");
    }
    const std::string boundRoom =
        req.has_param(TestWorld::roomQueryKey) ? req.get_param_value(TestWorld::roomQueryKey) : std::string();
    AmfEnvelope reply;
    for (auto& body : request.bodies) {
        auto list = body.value.as<Array>();
        std::shared_ptr<AbstractMessage> message;
        // Each body must be an array whose first item is a message; further items are not read.
        // Anything else answers the whole request with 400, and the replies gathered for earlier
        // bodies are not sent, although what those messages did remains done.
        if (list && !list->items().empty()) message = list->items()[0].as<AbstractMessage>();
        if (!message) {
            res.status = 400;
            return;
        }
        if (l.sessions[cookie].ended) {
            // What follows in the request of a session found twice gets the same answer.
            auto e = ErrorMessage::make(Text("Server.Processing.DuplicateSessionDetected"),
                                        Text("Duplicate session detected."));
            e->correlationId = message->messageId;
            reply.bodies.push_back({Text(body.response.str() + "/onStatus"), Text(""), Value(e)});
            continue;
        }
        Outcome o = handleMessage(l, l.sessions[cookie], message, boundRoom, lock);
        // Checked before o.reply is used, since a dropped outcome has none. The envelope's bodies
        // share one connection, so a drop also loses the replies already gathered for earlier
        // bodies.
        if (o.drop || sync_.stopping || l.generation != generation) {
            dropConnection(res);
            return;
        }
        // Stamped when it leaves, after any hold: the time the client receives it.
        o.reply->timestamp = machineNowMs() + clockOffsetMs_;
        // The suffix tells the client which callback the answer is for: a body with response "/1"
        // is answered to "/1/onResult", or to "/1/onStatus" for an error message.
        const bool fault = std::dynamic_pointer_cast<ErrorMessage>(o.reply) != nullptr;
        reply.bodies.push_back(
            {Text(body.response.str() + (fault ? "/onStatus" : "/onResult")), Text(""), Value(o.reply)});
    }
    // Erased only after the loop, because later bodies of the same request must still find the
    // session marked as ended. The next request with this cookie then gets a new session.
    if (l.sessions[cookie].ended) l.sessions.erase(cookie);
    auto bytes = writeAmfEnvelope(reply, runtime_.classes());
    res.set_content(std::string(bytes.begin(), bytes.end()), "application/x-amf");
}

namespace {
// A session signed on as a profile publishes as it; otherwise a login that is a profile id names it.
int32_t publisherId(int32_t profileId, const std::string& login) {
    if (profileId != 0) return profileId;
    int32_t id = 0;
    const char* end = login.data() + login.size();
    auto [at, error] = std::from_chars(login.data(), end, id);
    // The whole login has to be a number that fits int32_t: "1234567" gives 1234567, while "anna",
    // "12ab", an empty login and a number out of range give 0.
    return error == std::errc() && at == end ? id : 0;
}
}  // namespace

// Expects lock to be held on entry and holds it again on return, but a held reply or poll lets it
// go in between, so shared state may have changed by then.
WorldBroker::Outcome WorldBroker::handleMessage(WorldListener& l, WorldSession& session,
                                                const std::shared_ptr<AbstractMessage>& m, const std::string& boundRoom,
                                                std::unique_lock<std::recursive_mutex>& lock) {
    // Which profile each client speaks for, so that a message can go to one client alone.
    if (const std::string client = textOf(m->header(AbstractMessage::FLEX_CLIENT_ID_HEADER)); !client.empty())
        if (const int32_t who = publisherId(session.profileId, session.user); who != 0)
            subscriptions_.setProfile(client, who);
    // Commands leave here, ahead of the branch for async messages, so that a command is never
    // published to subscribers.
    if (std::dynamic_pointer_cast<CommandMessage>(m)) return handleCommand(l, session, m, lock);
    const std::string flexClientId = textOf(m->header(AbstractMessage::FLEX_CLIENT_ID_HEADER));
    // The correlation id repeats the request's message id, by which the client matches the answer
    // to its call; the acknowledgement's own id is new.
    auto ack = [&](Value body) {
        auto a = std::make_shared<AcknowledgeMessage>();
        a->correlationId = m->messageId;
        a->clientId = m->clientId;
        a->messageId = Text(newId());
        a->body = std::move(body);
        return a;
    };
    if (auto remoting = std::dynamic_pointer_cast<RemotingMessage>(m)) {
        WorldCall call;
        call.listener = l.host;
        call.destination = remoting->destination.str();
        call.operation = remoting->operation.str();
        if (auto args = remoting->body.as<Array>()) call.arguments = args->items();
        // Counted per destination and operation across all listeners, and a new entry starts at 0,
        // so the first call is number 1, as scripts expect.
        call.number = ++counts_[{call.destination, call.operation}];
        call.flexClientId = flexClientId;
        call.loggedInUser = session.user;
        call.profileId = session.profileId;
        call.boundRoom = boundRoom;
        // Recorded before the call is answered, so calls that end in a fault, a hold or a dropped
        // connection are listed too. The arguments are kept as text, which a handler cannot change
        // afterwards.
        recorded_.push_back(
            {l.host, call.destination, call.operation, dumpAmfValue(remoting->body), call.number, flexClientId, ""});
        // Handlers run with the mutex held. It is recursive, so a handler may call this class's
        // locking methods, but one that blocks would stall the other requests.
        WorldReply r = handleCall(call);
        // Applied before any hold, so other requests of the session already count as this profile
        // while the reply still waits.
        if (r.signsOnAs != 0) session.profileId = r.signsOnAs;
        if (!r.holdKey.empty() && !released_.count(r.holdKey)) {
            const uint64_t generation = l.generation;
            ++waiting_[r.holdKey];
            // waiting_ is raised before the wait and lowered after it whatever ended it, so
            // waitingCount shows just the replies held now. When a stop or a new generation ended
            // it, the reply is still built, but handlePost drops it.
            sync_.changed.wait(
                lock, [&] { return sync_.stopping || l.generation != generation || released_.count(r.holdKey); });
            --waiting_[r.holdKey];
        }
        // Comes after the hold: a reply with both a key and a drop keeps its connection open until
        // the key is released, then closes it.
        if (r.drop) return {true, nullptr};
        std::shared_ptr<AcknowledgeMessage> out;
        // A fault takes precedence over the small form: a reply marked as both goes out as an
        // ErrorMessage.
        if (r.isFault) {
            auto e = ErrorMessage::make(Text(r.fault.code), Text(r.fault.string), Text(r.fault.detail));
            e->rootCause = r.fault.rootCause;
            e->extendedData = r.fault.extendedData;
            e->correlationId = m->messageId;
            e->clientId = m->clientId;
            e->messageId = Text(newId());
            out = e;
        } else if (r.smallForm) {
            auto a = std::make_shared<AcknowledgeMessageExt>();
            a->correlationId = m->messageId;
            a->clientId = m->clientId;
            a->messageId = Text(newId());
            a->body = r.result;
            out = a;
        } else {
            out = ack(r.result);
        }
        // Set on whichever kind of answer was built, so a fault can carry piggy-backed messages as
        // well.
        if (!r.piggyback.empty()) out->setHeader("KalvoPiggy", Value(makeArray(r.piggyback)));
        return {false, out};
    }
    // A published message: to every subscriber of its destination and subtopic.
    if (auto async = std::dynamic_pointer_cast<AsyncMessage>(m)) {
        // The broker names the publisher, whatever the client wrote there: the profile the session
        // signed on as or logged in with, 0 for a session without one.
        async->setHeader(TestWorld::senderHeader, Value(publisherId(session.profileId, session.user)));
        // Dumped before push, which overwrites the timestamp on this same message object: the
        // record keeps the time the client wrote.
        published_.push_back(
            {async->destination.str(), textOf(async->header(AsyncMessage::SUBTOPIC_HEADER)), dumpAmfValue(Value(m))});
        push(async->destination.str(), textOf(async->header(AsyncMessage::SUBTOPIC_HEADER)), Value(m));
        return {false, ack(Value::null())};
    }
    return {false, ErrorMessage::make(Text("Server.Processing"), Text("unknown message kind"))};
}

WorldBroker::Outcome WorldBroker::handleCommand(WorldListener& l, WorldSession& session,
                                                const std::shared_ptr<AbstractMessage>& m,
                                                std::unique_lock<std::recursive_mutex>& lock) {
    // The cast needs no check because handleMessage calls this only after testing for a
    // CommandMessage.
    auto& command = static_cast<CommandMessage&>(*m);
    // Counted ahead of the switch, so refused logins and unsupported commands are included.
    ++l.commands[command.operation];
    std::string flexClientId = textOf(m->header(AbstractMessage::FLEX_CLIENT_ID_HEADER));
    auto a = std::make_shared<AcknowledgeMessage>();
    a->correlationId = m->messageId;
    a->clientId = m->clientId;
    a->messageId = Text(newId());
    auto fault = [&](const char* code, const char* string) {
        auto e = ErrorMessage::make(Text(code), Text(string));
        e->correlationId = m->messageId;
        return Outcome{false, e};
    };
    switch (command.operation) {
        case CommandMessage::CLIENT_PING_OPERATION:
            // A client that has no id yet sends none or "nil". An id this broker handed out
            // earlier is kept, at whichever listener the ping arrives, since flexClients_ is
            // shared by them; an unknown one is replaced by a new id.
            if (flexClientId.empty() || flexClientId == "nil" || !flexClients_.count(flexClientId)) {
                flexClientId = newId();
                flexClients_.insert(flexClientId);
            }
            a->setHeader(AbstractMessage::FLEX_CLIENT_ID_HEADER, Value(flexClientId));
            return {false, a};
        case CommandMessage::LOGIN_OPERATION: {
            // The body is Base64 of "user:password", split at the first colon, so "anna:x:y" is
            // user "anna" with password "x:y". Without a colon the whole text is the user and the
            // password is empty; text that does not decode leaves both empty.
            const auto bytes = Base64::decode(textOf(m->body)).value_or(std::vector<uint8_t>{});
            const std::string pair(bytes.begin(), bytes.end());
            const auto colon = pair.find(':');
            const std::string user = pair.substr(0, colon);
            const std::string password = colon == std::string::npos ? std::string() : pair.substr(colon + 1);
            if (!accounts_.empty()) {
                auto it = accounts_.find(user);
                if (it == accounts_.end() || it->second != password)
                    return fault("Client.Authentication", "Invalid login credentials.");
            }
            // Tested after the credentials, so a wrong password does not end the session. The
            // session is only marked here, because handlePost still needs it for the rest of the
            // request and erases it at the end.
            if (detectDuplicateSessions_ && !session.user.empty()) {
                ++l.duplicateSessions;
                session.ended = true;
                return fault("Server.Processing.DuplicateSessionDetected", "Duplicate session detected.");
            }
            session.user = user;
            l.logins.push_back(user);
            return {false, a};
        }
        case CommandMessage::LOGOUT_OPERATION:
            // Only the login name goes: the session, its cookie, a profile set by a service reply
            // and the client's subscriptions stay.
            session.user.clear();
            return {false, a};
        case CommandMessage::SUBSCRIBE_OPERATION:
            subscriptions_.subscribe(flexClientId, m->clientId.str(), m->destination.str(),
                                     textOf(m->header(AsyncMessage::SUBTOPIC_HEADER)));
            return {false, a};
        case CommandMessage::MULTI_SUBSCRIBE_OPERATION: {
            auto subtopics = [&](std::string_view header) {
                std::vector<std::string> out;
                if (auto list = m->header(header).as<Array>())
                    for (const Value& v : list->items()) {
                        std::string entry = textOf(v);
                        // Only the part before the first separator is the subtopic. An entry
                        // without a separator is kept whole, as find then gives npos, and a
                        // missing header gives an empty list.
                        out.push_back(entry.substr(0, entry.find(CommandMessage::SUBTOPIC_SEPARATOR)));
                    }
                return out;
            };
            subscriptions_.changeSubtopics(flexClientId, m->clientId.str(), m->destination.str(),
                                           subtopics(CommandMessage::ADD_SUBSCRIPTIONS),
                                           subtopics(CommandMessage::REMOVE_SUBSCRIPTIONS));
            return {false, a};
        }
        case CommandMessage::UNSUBSCRIBE_OPERATION:
            subscriptions_.unsubscribe(flexClientId, m->clientId.str());
            return {false, a};
        case CommandMessage::POLL_OPERATION: {
            const uint64_t generation = l.generation;
            // The lambda lets a stop or a new generation end the wait. False from holdPoll means
            // the poll gets no answer and its connection is dropped.
            if (!subscriptions_.holdPoll(flexClientId, lock, sync_.changed,
                                         [&] { return sync_.stopping || l.generation != generation; }))
                return {true, nullptr};
            std::vector<Value> messages;
            if (!subscriptions_.poll(flexClientId, messages))
                return fault("Server.Processing.NotSubscribed", "the client's subscriptions were dropped");
            // With no messages the body is an empty array, not null.
            auto list = makeArray();
            for (auto& v : messages) list->push(std::move(v));
            a->body = Value(list);
            return {false, a};
        }
        case CommandMessage::DISCONNECT_OPERATION:
            subscriptions_.disconnect(flexClientId);
            return {false, a};
        default:
            return fault("Server.Processing", "unsupported command");
    }
}

// A script for the exact call number wins over the one for number 0. With scripts 0 and 2, calls 1
// and 3 get script 0 and call 2 gets script 2. A script that is not marked standard is the entire
// answer, and the handler does not run.
WorldReply WorldBroker::handleCall(const WorldCall& call) {
    const auto key = std::make_pair(call.destination, call.operation);
    if (auto it = scripts_.find(key); it != scripts_.end()) {
        const WorldReply* script = nullptr;
        if (auto s = it->second.find(call.number); s != it->second.end())
            script = &s->second;
        else if (auto all = it->second.find(0); all != it->second.end())
            script = &all->second;
        if (script && !script->standard) return *script;
        if (script) {
            // The handler runs first, so its effects happen even when the script then turns the
            // answer into a fault or drops it. The hold key, small form and drop are taken from
            // the script even where it leaves them unset; the handler's fault and piggy-backed
            // messages are replaced only if the script brings its own.
            WorldReply r = usualReply(call);
            r.holdKey = script->holdKey;
            r.smallForm = script->smallForm;
            // The call is served as usual, then its connection closes: the answer is lost.
            r.drop = script->drop;
            if (script->isFault) {
                r.isFault = true;
                r.fault = script->fault;
            }
            if (!script->piggyback.empty()) r.piggyback = script->piggyback;
            return r;
        }
    }
    return usualReply(call);
}

WorldReply WorldBroker::usualReply(const WorldCall& call) {
    const auto key = std::make_pair(call.destination, call.operation);
    if (auto it = handlers_.find(key); it != handlers_.end()) return it->second(call);
    // A destination counts as known once any of its operations has a handler or a script. With a
    // handler for "A.x" alone, a call of "A.y" gets a plain success and a call of "B.y" the fault
    // for an unregistered destination.
    bool known = false;
    for (auto& [k, h] : handlers_) known = known || k.first == call.destination;
    for (auto& [k, s] : scripts_) known = known || k.first == call.destination;
    if (known) return WorldReply::ok();
    return WorldReply::failure("Server.Processing",
                               "No destination with id '" + call.destination + "' is registered with any service.");
}

// Takes no lock: the caller must hold sync_.mutex, since the clock offset is read here and newId
// changes the id counter.
void WorldBroker::push(const std::string& destination, const std::string& subtopic, const Value& message,
                       int32_t onlyProfile) {
    // What a client published carries the client's time; the broker's own replaces it.
    if (auto m = message.as<AbstractMessage>()) m->timestamp = machineNowMs() + clockOffsetMs_;
    subscriptions_.fanOut(destination, subtopic, message, onlyProfile, [this] { return newId(); });
    // A held poll of a subscriber answers now.
    sync_.changed.notify_all();
}

std::vector<WorldBroker::Recorded> WorldBroker::calls() const {
    std::lock_guard lock(sync_.mutex);
    // A copy made under the lock, so the test can walk through it while further calls are being
    // recorded.
    return recorded_;
}

std::vector<WorldBroker::Publication> WorldBroker::published() const {
    std::lock_guard lock(sync_.mutex);
    return published_;
}

}  // namespace kalvo::testing
