#include "support/world/TestWorld.h"

#include <httplib.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "platform/amf/AmfDump.h"
#include "platform/amf/AmfEnvelope.h"
#include "platform/net/HttpClient.h"
#include "platform/remoting/AcknowledgeMessageExt.h"
#include "platform/remoting/CommandMessage.h"
#include "platform/remoting/ErrorMessage.h"
#include "platform/remoting/MessagingClasses.h"
#include "platform/remoting/RemotingMessage.h"
#include "platform/util/Base64.h"
#include "platform/value/Coerce.h"
#include "support/world/CertificateAuthority.h"
#include "support/world/WorldSubscriptions.h"
#include "support/world/WorldValues.h"
#include "support/world/services/LookupService.h"

namespace kalvo::testing {

using platform::AbstractMessage;
using platform::AcknowledgeMessage;
using platform::AcknowledgeMessageExt;
using platform::AsyncMessage;
using platform::CommandMessage;
using platform::ErrorMessage;
using platform::RemotingMessage;

namespace {

void require(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test world: ") + what);
}

}  // namespace

struct TestWorld::Listener {
    std::string host;
    std::string serverId;
    int port = 0;
    bool https = false;
    KeyPtr key;           // an HTTPS listener's
    CertificatePtr cert;  // for its host name, signed by the world's authority
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    bool running = false;
    bool unresponsive = false;
    uint64_t generation = 0;  // advances at each stop: what was held for an older one is dropped
    std::map<std::string, Session> sessions;
    std::map<std::string, int> requests;
    std::vector<std::string> gets;
    std::vector<std::string> errorCounts;  // the queries of the error counter's requests
    std::map<int, int> commands;
    std::vector<std::string> logins;
    int duplicateSessions = 0;
    std::string lastBody;
};

// What one message of a request becomes.
struct TestWorld::Outcome {
    bool drop = false;
    std::shared_ptr<AbstractMessage> reply;  // an acknowledgement or an error message
};

namespace {

std::string firstLabel(const std::string& host) {
    return host.substr(0, host.find('.'));
}

std::string sessionCookieOf(const httplib::Request& req) {
    const std::string cookie = req.get_header_value("Cookie");
    const std::string key = "JSESSIONID=";
    auto at = cookie.find(key);
    if (at == std::string::npos) return {};
    auto end = cookie.find(';', at);
    return cookie.substr(at + key.size(), end == std::string::npos ? std::string::npos : end - at - key.size());
}

void dropConnection(httplib::Response& res) {
    // A body announced and never sent: the client sees the connection end without an answer.
    res.set_content_provider(64, "application/x-amf",
                             [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
}

}  // namespace

TestWorld::TestWorld() {
    // A runtime becomes current on the thread that makes it: make the world's on a thread of its
    // own, so the test's runtime stays current on the test's thread.
    std::thread([this] { runtime_ = std::make_unique<Runtime>(); }).join();
    platform::registerMessagingClasses(runtime_->classes());
    lookup_ = std::make_unique<LookupService>(*this);
}

TestWorld::~TestWorld() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    files_.stop();
    for (auto& l : listeners_) {
        if (l->server) l->server->stop();
        if (l->thread.joinable()) l->thread.join();
    }
    std::lock_guard lock(mutex_);
    subscriptions_.clear();
}

void TestWorld::run(Listener& l) {
    if (l.https) {
        auto server = std::make_unique<httplib::SSLServer>(l.cert.get(), l.key.get());
        require(server->is_valid(), "an HTTPS listener could not take its certificate");
        l.server = std::move(server);
    } else {
        l.server = std::make_unique<httplib::Server>();
    }
    auto post = [this, &l](const httplib::Request& req, httplib::Response& res) { handlePost(l, req, res); };
    l.server->Post(brokerPath, post);
    l.server->Post(pollingPath, post);
    l.server->Get(".*", [this, &l](const httplib::Request& req, httplib::Response& res) { handleGet(l, req, res); });
    if (l.port == 0) {
        l.port = l.server->bind_to_any_port("127.0.0.1");
    } else if (!l.server->bind_to_port("127.0.0.1", l.port)) {
        throw std::runtime_error("test world: listener " + l.host + " could not bind its port again");
    }
    if (l.port <= 0) throw std::runtime_error("test world: listener " + l.host + " could not bind");
    l.thread = std::thread([&l] { l.server->listen_after_bind(); });
    while (!l.server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::lock_guard lock(mutex_);
    l.running = true;
}

void TestWorld::addListener(const std::string& host) {
    addListener(host, false);
}

void TestWorld::addHttpsListener(const std::string& host) {
    addListener(host, true);
}

void TestWorld::addListener(const std::string& host, bool https) {
    auto l = std::make_unique<Listener>();
    l->host = host;
    l->serverId = firstLabel(host);
    l->https = https;
    Listener& ref = *l;
    {
        std::lock_guard lock(mutex_);
        if (https) {
            if (!authority_) authority_ = std::make_unique<CertificateAuthority>();
            auto issued = authority_->issue(host);
            l->key = std::move(issued.key);
            l->cert = std::move(issued.cert);
        }
        listeners_.push_back(std::move(l));
    }
    run(ref);
}

TestWorld::Listener& TestWorld::listener(const std::string& host) const {
    for (auto& l : listeners_)
        if (l->host == host) return *l;
    throw std::runtime_error("test world: no listener " + host);
}

std::vector<std::string> TestWorld::hosts() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (auto& l : listeners_) out.push_back(l->host);
    return out;
}

int TestWorld::port(const std::string& host) const {
    std::lock_guard lock(mutex_);
    return listener(host).port;
}

std::string TestWorld::urlOf(const std::string& host, const char* path) const {
    std::lock_guard lock(mutex_);
    const Listener& l = listener(host);
    return std::string(l.https ? "https://" : "http://") + host + ":" + std::to_string(l.port) + path;
}

std::string TestWorld::brokerUrl(const std::string& host) const {
    return urlOf(host, brokerPath);
}

std::string TestWorld::pollingUrl(const std::string& host) const {
    return urlOf(host, pollingPath);
}

std::string TestWorld::brokerUrls() const {
    std::string out;
    for (const auto& h : hosts()) out += (out.empty() ? "" : ",") + brokerUrl(h);
    return out;
}

void TestWorld::connect(platform::HttpClient& http) const {
    for (const auto& h : hosts()) http.addConnectTo(h, port(h), "127.0.0.1", port(h));
    if (const std::string pem = certificateAuthorityPem(); !pem.empty()) http.setCaCertificates(pem);
}

std::string TestWorld::certificateAuthorityPem() const {
    std::lock_guard lock(mutex_);
    return authority_ ? authority_->pem() : std::string();
}

void TestWorld::stopListener(const std::string& host) {
    Listener* l;
    {
        std::lock_guard lock(mutex_);
        l = &listener(host);
        if (!l->running) return;
        l->running = false;
        ++l->generation;
    }
    changed_.notify_all();
    files_.abandon(host);
    l->server->stop();
    if (l->thread.joinable()) l->thread.join();
    l->server.reset();
}

void TestWorld::startListener(const std::string& host) {
    Listener* l;
    {
        std::lock_guard lock(mutex_);
        l = &listener(host);
        if (l->running) return;
    }
    run(*l);
}

void TestWorld::setUnresponsive(const std::string& host, bool unresponsive) {
    {
        std::lock_guard lock(mutex_);
        listener(host).unresponsive = unresponsive;
    }
    changed_.notify_all();
}

void TestWorld::setHandler(const std::string& destination, const std::string& operation, WorldHandler handler) {
    std::lock_guard lock(mutex_);
    auto [it, added] = handlers_.try_emplace({destination, operation}, std::move(handler));
    if (!added)
        throw std::logic_error("test world: " + destination + "." + operation +
                               " already has a handler; use replaceHandler to take it over");
}

void TestWorld::replaceHandler(const std::string& destination, const std::string& operation, WorldHandler handler) {
    std::lock_guard lock(mutex_);
    handlers_[{destination, operation}] = std::move(handler);
}

void TestWorld::script(const std::string& destination, const std::string& operation, int number, WorldReply reply) {
    std::lock_guard lock(mutex_);
    scripts_[{destination, operation}][number] = std::move(reply);
}

void TestWorld::release(const std::string& key) {
    {
        std::lock_guard lock(mutex_);
        released_.insert(key);
    }
    changed_.notify_all();
    files_.release(key);
}

int TestWorld::waitingCount(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = waiting_.find(key);
    return (it == waiting_.end() ? 0 : it->second) + files_.waitingCount(key);
}

void TestWorld::addAccount(const std::string& user, const std::string& password) {
    std::lock_guard lock(mutex_);
    accounts_[user] = password;
}

void TestWorld::setDuplicateSessionDetection(bool on) {
    std::lock_guard lock(mutex_);
    detectDuplicateSessions_ = on;
}

int TestWorld::duplicateSessionCount(const std::string& host) const {
    std::lock_guard lock(mutex_);
    return listener(host).duplicateSessions;
}

void TestWorld::setLongPolling(int64_t waitMs) {
    {
        std::lock_guard lock(mutex_);
        subscriptions_.setLongPolling(waitMs);
    }
    changed_.notify_all();
}

int TestWorld::heldPollCount() const {
    std::lock_guard lock(mutex_);
    return subscriptions_.heldPollCount();
}

TestWorld::Server TestWorld::serverOf(const std::string& host) const {
    return Server{firstLabel(host), {brokerUrl(host)}, amfClientType};
}

void TestWorld::setServers(const std::string& destination, std::vector<Server> servers) {
    lookup_->setServers(destination, std::move(servers));
}

void TestWorld::setRoomAddresses(bool on) {
    std::lock_guard lock(mutex_);
    roomAddresses_ = on;
}

bool TestWorld::roomAddresses() const {
    std::lock_guard lock(mutex_);
    return roomAddresses_;
}

void TestWorld::setRoomServers(const std::string& service, const std::string& roomId, std::vector<Server> servers) {
    lookup_->setRoomServers(service, roomId, std::move(servers));
}

std::vector<TestWorld::Publication> TestWorld::published() const {
    std::lock_guard lock(mutex_);
    return published_;
}

std::vector<TestWorld::Recorded> TestWorld::calls() const {
    std::lock_guard lock(mutex_);
    return recorded_;
}

std::vector<TestWorld::Recorded> TestWorld::calls(const std::string& destination, const std::string& operation) const {
    std::lock_guard lock(mutex_);
    std::vector<Recorded> out;
    for (const auto& r : recorded_)
        if (r.destination == destination && r.operation == operation) out.push_back(r);
    return out;
}

int TestWorld::callCount(const std::string& destination, const std::string& operation) const {
    return static_cast<int>(calls(destination, operation).size());
}

int TestWorld::commandCount(const std::string& host, int operation) const {
    std::lock_guard lock(mutex_);
    auto& c = listener(host).commands;
    auto it = c.find(operation);
    return it == c.end() ? 0 : it->second;
}

std::vector<std::string> TestWorld::logins(const std::string& host) const {
    std::lock_guard lock(mutex_);
    return listener(host).logins;
}

int TestWorld::requestCount(const std::string& host, const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto& r = listener(host).requests;
    auto it = r.find(path);
    return it == r.end() ? 0 : it->second;
}

std::string TestWorld::lastRequestBody(const std::string& host) const {
    std::lock_guard lock(mutex_);
    return listener(host).lastBody;
}

void TestWorld::addFile(const std::string& path, std::string body, std::string contentType) {
    files_.addFile(path, std::move(body), std::move(contentType));
}

void TestWorld::holdFile(const std::string& path, const std::string& key) {
    // A key the test let go already holds nothing, as with held calls.
    if (std::lock_guard lock(mutex_); released_.count(key)) return;
    files_.hold(path, key);
}

std::vector<std::string> TestWorld::fileRequests(const std::string& host) const {
    std::lock_guard lock(mutex_);
    return listener(host).gets;
}

std::vector<std::string> TestWorld::errorCounterQueries(const std::string& host) const {
    std::lock_guard lock(mutex_);
    return listener(host).errorCounts;
}

std::string TestWorld::newId() {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%08llX-0000-4000-8000-%012llX", 0xC0DE0000ull + nextId_,
                  static_cast<unsigned long long>(nextId_));
    ++nextId_;
    return buf;
}

void TestWorld::handleGet(Listener& l, const httplib::Request& req, httplib::Response& res) {
    res.set_header("Connection", "close");
    {
        std::lock_guard lock(mutex_);
        ++l.requests[req.path];
        l.gets.push_back(req.path);
        if (req.path == errorCounterPath) {
            const auto query = req.target.find('?');
            l.errorCounts.push_back(query == std::string::npos ? std::string() : req.target.substr(query + 1));
            res.set_content("OK", "text/plain");
            return;
        }
    }
    if (req.path == "/crossdomain.xml") {
        res.set_content(
            "<?xml version=\"1.0\"?><cross-domain-policy><allow-access-from domain=\"*\"/></cross-domain-policy>",
            "text/x-cross-domain-policy");
        return;
    }
    files_.serve(req, res, l.host);
}

void TestWorld::handlePost(Listener& l, const httplib::Request& req, httplib::Response& res) {
    Runtime::Scope scope(*runtime_);
    // One request per connection: a stopped listener then has no kept-alive connection to wait for.
    res.set_header("Connection", "close");
    std::unique_lock lock(mutex_);
    ++l.requests[req.path];
    l.lastBody = req.body;
    const uint64_t generation = l.generation;
    if (l.unresponsive) {
        changed_.wait(lock, [&] { return stopping_ || l.generation != generation || !l.unresponsive; });
        if (stopping_ || l.generation != generation) {
            dropConnection(res);
            return;
        }
    }
    AmfEnvelope request;
    try {
        const auto* p = reinterpret_cast<const uint8_t*>(req.body.data());
        request = readAmfEnvelope(std::span<const uint8_t>(p, req.body.size()), runtime_->classes());
    } catch (const std::exception& e) {
        res.status = 400;
        res.set_content(e.what(), "text/plain");
        return;
    }
    std::string cookie = sessionCookieOf(req);
    if (cookie.empty() || !l.sessions.count(cookie)) {
        cookie = "S" + newId();
        l.sessions[cookie];
        res.set_header("Set-Cookie", "JSESSIONID=" + cookie + "; Path=/");
    }
    const std::string boundRoom = req.has_param(roomQueryKey) ? req.get_param_value(roomQueryKey) : std::string();
    AmfEnvelope reply;
    for (auto& body : request.bodies) {
        auto list = body.value.as<Array>();
        std::shared_ptr<AbstractMessage> message;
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
        if (o.drop || stopping_ || l.generation != generation) {
            dropConnection(res);
            return;
        }
        const bool fault = std::dynamic_pointer_cast<ErrorMessage>(o.reply) != nullptr;
        reply.bodies.push_back(
            {Text(body.response.str() + (fault ? "/onStatus" : "/onResult")), Text(""), Value(o.reply)});
    }
    if (l.sessions[cookie].ended) l.sessions.erase(cookie);
    auto bytes = writeAmfEnvelope(reply, runtime_->classes());
    res.set_content(std::string(bytes.begin(), bytes.end()), "application/x-amf");
}

namespace {
// A session signed on as a profile publishes as it; otherwise a login that is a profile id names it.
int32_t publisherId(int32_t profileId, const std::string& login) {
    if (profileId != 0) return profileId;
    int32_t id = 0;
    const char* end = login.data() + login.size();
    auto [at, error] = std::from_chars(login.data(), end, id);
    return error == std::errc() && at == end ? id : 0;
}
}  // namespace

TestWorld::Outcome TestWorld::handleMessage(Listener& l, Session& session, const std::shared_ptr<AbstractMessage>& m,
                                            const std::string& boundRoom,
                                            std::unique_lock<std::recursive_mutex>& lock) {
    // Which profile each client speaks for, so that a message can go to one client alone.
    if (const std::string client = textOf(m->header(AbstractMessage::FLEX_CLIENT_ID_HEADER)); !client.empty())
        if (const int32_t who = publisherId(session.profileId, session.user); who != 0)
            subscriptions_.setProfile(client, who);
    if (std::dynamic_pointer_cast<CommandMessage>(m)) return handleCommand(l, session, m, lock);
    const std::string flexClientId = textOf(m->header(AbstractMessage::FLEX_CLIENT_ID_HEADER));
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
        call.number = ++counts_[{call.destination, call.operation}];
        call.flexClientId = flexClientId;
        call.loggedInUser = session.user;
        call.profileId = session.profileId;
        call.boundRoom = boundRoom;
        recorded_.push_back(
            {l.host, call.destination, call.operation, dumpAmfValue(remoting->body), call.number, flexClientId, ""});
        WorldReply r = handleCall(call);
        if (r.signsOnAs != 0) session.profileId = r.signsOnAs;
        if (!r.holdKey.empty() && !released_.count(r.holdKey)) {
            const uint64_t generation = l.generation;
            ++waiting_[r.holdKey];
            changed_.wait(lock, [&] { return stopping_ || l.generation != generation || released_.count(r.holdKey); });
            --waiting_[r.holdKey];
        }
        if (r.drop) return {true, nullptr};
        std::shared_ptr<AcknowledgeMessage> out;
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
        if (!r.piggyback.empty()) out->setHeader("KalvoPiggy", Value(makeArray(r.piggyback)));
        return {false, out};
    }
    // A published message: to every subscriber of its destination and subtopic.
    if (auto async = std::dynamic_pointer_cast<AsyncMessage>(m)) {
        // The broker names the publisher, whatever the client wrote there: the profile the session
        // signed on as or logged in with, 0 for a session without one.
        async->setHeader(senderHeader, Value(publisherId(session.profileId, session.user)));
        published_.push_back(
            {async->destination.str(), textOf(async->header(AsyncMessage::SUBTOPIC_HEADER)), dumpAmfValue(Value(m))});
        fanOut(async->destination.str(), textOf(async->header(AsyncMessage::SUBTOPIC_HEADER)), Value(m));
        return {false, ack(Value::null())};
    }
    return {false, ErrorMessage::make(Text("Server.Processing"), Text("unknown message kind"))};
}

TestWorld::Outcome TestWorld::handleCommand(Listener& l, Session& session, const std::shared_ptr<AbstractMessage>& m,
                                            std::unique_lock<std::recursive_mutex>& lock) {
    auto& command = static_cast<CommandMessage&>(*m);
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
            if (flexClientId.empty() || flexClientId == "nil" || !flexClients_.count(flexClientId)) {
                flexClientId = newId();
                flexClients_.insert(flexClientId);
            }
            a->setHeader(AbstractMessage::FLEX_CLIENT_ID_HEADER, Value(flexClientId));
            return {false, a};
        case CommandMessage::LOGIN_OPERATION: {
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
            if (!subscriptions_.holdPoll(flexClientId, lock, changed_,
                                         [&] { return stopping_ || l.generation != generation; }))
                return {true, nullptr};
            std::vector<Value> messages;
            if (!subscriptions_.poll(flexClientId, messages))
                return fault("Server.Processing.NotSubscribed", "the client's subscriptions were dropped");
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

WorldReply TestWorld::handleCall(const WorldCall& call) {
    const auto key = std::make_pair(call.destination, call.operation);
    if (auto it = scripts_.find(key); it != scripts_.end()) {
        const WorldReply* script = nullptr;
        if (auto s = it->second.find(call.number); s != it->second.end())
            script = &s->second;
        else if (auto all = it->second.find(0); all != it->second.end())
            script = &all->second;
        if (script && !script->standard) return *script;
        if (script) {
            WorldReply r = usualReply(call);
            r.holdKey = script->holdKey;
            r.smallForm = script->smallForm;
            if (!script->piggyback.empty()) r.piggyback = script->piggyback;
            return r;
        }
    }
    return usualReply(call);
}

WorldReply TestWorld::usualReply(const WorldCall& call) {
    const auto key = std::make_pair(call.destination, call.operation);
    if (auto it = handlers_.find(key); it != handlers_.end()) return it->second(call);
    bool known = false;
    for (auto& [k, h] : handlers_) known = known || k.first == call.destination;
    for (auto& [k, s] : scripts_) known = known || k.first == call.destination;
    if (known) return WorldReply::ok();
    return WorldReply::failure("Server.Processing",
                               "No destination with id '" + call.destination + "' is registered with any service.");
}

void TestWorld::dropSubscribers(const std::string& destination) {
    {
        std::lock_guard lock(mutex_);
        subscriptions_.dropSubscribers(destination);
    }
    changed_.notify_all();
}

void TestWorld::push(const std::string& destination, const std::string& subtopic, Value message) {
    std::lock_guard lock(mutex_);
    fanOut(destination, subtopic, message);
}

void TestWorld::pushTo(int32_t profileId, const std::string& destination, const std::string& subtopic, Value message) {
    std::lock_guard lock(mutex_);
    if (profileId != 0) fanOut(destination, subtopic, message, profileId);
}

void TestWorld::fanOut(const std::string& destination, const std::string& subtopic, const Value& message,
                       int32_t onlyProfile) {
    subscriptions_.fanOut(destination, subtopic, message, onlyProfile, [this] { return newId(); });
    // A held poll of a subscriber answers now.
    changed_.notify_all();
}

int TestWorld::subscriberCount(const std::string& destination, const std::string& subtopic) const {
    std::lock_guard lock(mutex_);
    return subscriptions_.subscriberCount(destination, subtopic);
}

}  // namespace kalvo::testing
