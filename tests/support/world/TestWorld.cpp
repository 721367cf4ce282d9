/*
 * Stands in for the servers a client talks to, joining listeners, broker, subscriptions, files and
 * lookup behind one object that a test can steer and question. A POST to one of the two messaging
 * paths goes to the broker; a GET goes to handleGet, which tries the error counter, then page
 * handlers, then files. The request threads and the test share sync_: its mutex guards the
 * listeners' records, the pages and the subscriptions, and its condition is signalled when
 * something that waiting requests depend on has changed.
 */
#include "support/world/TestWorld.h"

#include <httplib.h>

#include <stdexcept>
#include <thread>

#include "platform/net/HttpClient.h"
#include "platform/remoting/MessagingClasses.h"
#include "support/world/services/LookupService.h"

namespace kalvo::testing {

namespace {

std::string firstLabel(const std::string& host) {
    // Without a dot, find gives npos and the whole host is returned; "room1.example.test" gives
    // "room1".
    return host.substr(0, host.find('.'));
}

}  // namespace

TestWorld::TestWorld() {
    // A runtime becomes current on the thread that makes it: make the world's on a thread of its
    // own, so the test's runtime stays current on the test's thread.
    std::thread([this] { runtime_ = std::make_unique<Runtime>(); }).join();
    // The order from here on matters: the broker is handed the runtime by reference, the
    // listeners' routes use the broker, and the lookup service gets the whole world, so it is made
    // last.
    platform::registerMessagingClasses(runtime_->classes());
    broker_ = std::make_unique<WorldBroker>(sync_, *runtime_, subscriptions_);
    listeners_ = std::make_unique<WorldListeners>(
        sync_,
        [this](WorldListener& l, httplib::Server& server) {
            // Keeps a reference to the listener, which must therefore outlive the server's routes.
            // Both messaging paths share this handler.
            auto post = [this, &l](const httplib::Request& req, httplib::Response& res) {
                broker_->handlePost(l, req, res);
            };
            server.Post(brokerPath, post);
            server.Post(pollingPath, post);
            // The pattern matches every path, so unknown ones are counted by handleGet too.
            server.Get(".*",
                       [this, &l](const httplib::Request& req, httplib::Response& res) { handleGet(l, req, res); });
        },
        [this](const std::string& host) { files_.abandon(host); });
    lookup_ = std::make_unique<LookupService>(*this);
}

TestWorld::~TestWorld() {
    {
        std::lock_guard lock(sync_.mutex);
        // Set under the mutex, so a thread that has just tested the flag and is about to wait
        // cannot miss the signal that follows.
        sync_.stopping = true;
    }
    sync_.changed.notify_all();
    files_.stop();
    // The mutex must be free by now: handleGet takes it, so stopping while holding it could wait
    // for ever on a request that is waiting for the lock.
    listeners_->stopAll();
    std::lock_guard lock(sync_.mutex);
    subscriptions_.clear();
}

void TestWorld::addListener(const std::string& host) {
    listeners_->add(host, false);
}

void TestWorld::addHttpsListener(const std::string& host) {
    listeners_->add(host, true);
}

void TestWorld::addOutsideHttpsListener(const std::string& host) {
    {
        std::lock_guard lock(sync_.mutex);
        // Noted before the listener exists, so serverHosts() cannot list the host as one of the
        // world's own in between.
        outsideHosts_.insert(host);
    }
    listeners_->add(host, true);
}

void TestWorld::addOutsideListener(const std::string& host) {
    {
        std::lock_guard lock(sync_.mutex);
        outsideHosts_.insert(host);
    }
    listeners_->add(host, false);
}

std::vector<std::string> TestWorld::hosts() const {
    return listeners_->hosts();
}

std::vector<std::string> TestWorld::serverHosts() const {
    // Fetched before the lock is taken, because the listeners work with the same sync_.
    std::vector<std::string> servers = hosts();
    std::lock_guard lock(sync_.mutex);
    std::erase_if(servers, [this](const std::string& host) { return outsideHosts_.count(host) > 0; });
    return servers;
}

int TestWorld::port(const std::string& host) const {
    return listeners_->port(host);
}

std::string TestWorld::brokerUrl(const std::string& host) const {
    return listeners_->url(host, brokerPath);
}

std::string TestWorld::pollingUrl(const std::string& host) const {
    return listeners_->url(host, pollingPath);
}

std::string TestWorld::brokerUrls() const {
    std::string out;
    // Joined by commas with none at the end; without any server host the result is empty. Outside
    // hosts are left out.
    for (const auto& h : serverHosts()) out += (out.empty() ? "" : ",") + brokerUrl(h);
    return out;
}

void TestWorld::connect(platform::HttpClient& http) const {
    // Every host, outside ones included, is sent to this machine at its listener's port, so the
    // client keeps using the real host names in its URLs.
    for (const auto& h : hosts()) http.addConnectTo(h, port(h), "127.0.0.1", port(h));
    // An empty certificate text leaves the client's own setting as it is.
    if (const std::string pem = certificateAuthorityPem(); !pem.empty()) http.setCaCertificates(pem);
}

std::string TestWorld::certificateAuthorityPem() const {
    return listeners_->certificateAuthorityPem();
}

void TestWorld::stopListener(const std::string& host) {
    listeners_->stop(host);
}

void TestWorld::startListener(const std::string& host) {
    listeners_->start(host);
}

void TestWorld::setUnresponsive(const std::string& host, bool unresponsive) {
    listeners_->setUnresponsive(host, unresponsive);
}

void TestWorld::setHandler(const std::string& destination, const std::string& operation, WorldHandler handler) {
    broker_->setHandler(destination, operation, std::move(handler));
}

void TestWorld::replaceHandler(const std::string& destination, const std::string& operation, WorldHandler handler) {
    broker_->replaceHandler(destination, operation, std::move(handler));
}

void TestWorld::script(const std::string& destination, const std::string& operation, int number, WorldReply reply) {
    broker_->script(destination, operation, number, std::move(reply));
}

void TestWorld::release(const std::string& key) {
    broker_->release(key);
    // Calls and files share their keys: one release lets go of both, and waitingCount() adds both
    // up.
    files_.release(key);
}

int TestWorld::waitingCount(const std::string& key) const {
    return broker_->waitingCount(key) + files_.waitingCount(key);
}

void TestWorld::addAccount(const std::string& user, const std::string& password) {
    broker_->addAccount(user, password);
}

void TestWorld::setDuplicateSessionDetection(bool on) {
    broker_->setDuplicateSessionDetection(on);
}

int TestWorld::duplicateSessionCount(const std::string& host) const {
    // Request threads write to the listener's record, so this and the getters like it read it
    // under the mutex and return a copy.
    std::lock_guard lock(sync_.mutex);
    return listeners_->find(host).duplicateSessions;
}

void TestWorld::setLongPolling(int64_t waitMs) {
    {
        std::lock_guard lock(sync_.mutex);
        subscriptions_.setLongPolling(waitMs);
    }
    // Wakes the waiting threads, so that a change of the waiting time need not wait for the old
    // one to run out. The mutex is released first, so they can go on at once.
    sync_.changed.notify_all();
}

int TestWorld::heldPollCount() const {
    std::lock_guard lock(sync_.mutex);
    return subscriptions_.heldPollCount();
}

TestWorld::Server TestWorld::serverOf(const std::string& host) const {
    // The server's name is the host's first label, and the broker URL is its only address.
    return Server{firstLabel(host), {brokerUrl(host)}, amfClientType};
}

void TestWorld::setServers(const std::string& destination, std::vector<Server> servers) {
    lookup_->setServers(destination, std::move(servers));
}

void TestWorld::setRoomAddresses(bool on) {
    std::lock_guard lock(sync_.mutex);
    roomAddresses_ = on;
}

bool TestWorld::roomAddresses() const {
    std::lock_guard lock(sync_.mutex);
    return roomAddresses_;
}

void TestWorld::setRoomServers(const std::string& service, const std::string& roomId, std::vector<Server> servers) {
    lookup_->setRoomServers(service, roomId, std::move(servers));
}

std::vector<TestWorld::Publication> TestWorld::published() const {
    return broker_->published();
}

std::vector<TestWorld::Recorded> TestWorld::calls() const {
    return broker_->calls();
}

std::vector<TestWorld::Recorded> TestWorld::calls(const std::string& destination, const std::string& operation) const {
    std::vector<Recorded> out;
    // Matches keep the order in which the broker lists them.
    for (auto& r : broker_->calls())
        if (r.destination == destination && r.operation == operation) out.push_back(std::move(r));
    return out;
}

int TestWorld::callCount(const std::string& destination, const std::string& operation) const {
    return static_cast<int>(calls(destination, operation).size());
}

int TestWorld::commandCount(const std::string& host, int operation) const {
    std::lock_guard lock(sync_.mutex);
    auto& c = listeners_->find(host).commands;
    // Looked up with find, as indexing would add an entry for a command that never came.
    auto it = c.find(operation);
    return it == c.end() ? 0 : it->second;
}

std::vector<std::string> TestWorld::logins(const std::string& host) const {
    std::lock_guard lock(sync_.mutex);
    return listeners_->find(host).logins;
}

int TestWorld::requestCount(const std::string& host, const std::string& path) const {
    std::lock_guard lock(sync_.mutex);
    auto& r = listeners_->find(host).requests;
    auto it = r.find(path);
    return it == r.end() ? 0 : it->second;
}

std::string TestWorld::lastRequestBody(const std::string& host) const {
    std::lock_guard lock(sync_.mutex);
    return listeners_->find(host).lastBody;
}

void TestWorld::addFile(const std::string& path, std::string body, std::string contentType) {
    files_.addFile(path, std::move(body), std::move(contentType));
}

void TestWorld::holdFile(const std::string& path, const std::string& key) {
    // A key the test let go already holds nothing, as with held calls.
    if (broker_->released(key)) return;
    files_.hold(path, key);
}

std::vector<std::string> TestWorld::fileRequests(const std::string& host) const {
    std::lock_guard lock(sync_.mutex);
    return listeners_->find(host).gets;
}

std::vector<std::string> TestWorld::errorCounterQueries(const std::string& host) const {
    std::lock_guard lock(sync_.mutex);
    return listeners_->find(host).errorCounts;
}

void TestWorld::handleGet(WorldListener& l, const httplib::Request& req, httplib::Response& res) {
    // Asks for a new connection for each GET.
    res.set_header("Connection", "close");
    {
        std::lock_guard lock(sync_.mutex);
        // Counted before anything is answered, so a held or missing file shows up in the counts as
        // well. The path has no query; that is read from the target.
        ++l.requests[req.path];
        l.gets.push_back(req.path);
        if (req.path == errorCounterPath) {
            const auto query = req.target.find('?');
            // Keeps the text after the question mark: "a=1&b=2" for a target ending in "?a=1&b=2",
            // and an empty string without a query, so each request has one entry.
            l.errorCounts.push_back(query == std::string::npos ? std::string() : req.target.substr(query + 1));
            res.set_content("OK", "text/plain");
            return;
        }
    }
    PageHandler page;
    {
        std::lock_guard lock(sync_.mutex);
        if (auto it = pages_.find(req.path); it != pages_.end()) {
            // Copied so that it can be called below without the lock; a slow page then holds up no
            // other request, and a handler may call the world's own locking methods.
            page = it->second;
            const auto query = req.target.find('?');
            pageRequests_[req.path].push_back(
                (l.https ? "https://" : "http://") +
                (query == std::string::npos ? std::string() : req.target.substr(query + 1)));
        }
    }
    if (page) {
        std::map<std::string, std::string> query;
        // emplace does not overwrite, so of a repeated key the handler sees only the first value
        // met.
        for (const auto& [key, value] : req.params) query.emplace(key, value);
        const PageReply reply = page(query);
        res.status = reply.status;
        res.set_content(reply.body, reply.contentType);
        return;
    }
    // Reached only if no page handler answered, so a test can put its own page at this path.
    if (req.path == "/crossdomain.xml") {
        res.set_content(
            "<?xml version=\"1.0\"?><cross-domain-policy><allow-access-from domain=\"*\"/></cross-domain-policy>",
            "text/x-cross-domain-policy");
        return;
    }
    // The host goes along because abandon(), called by the listeners, names the files' requests by
    // host.
    files_.serve(req, res, l.host);
}

void TestWorld::setPageHandler(const std::string& path, PageHandler handler) {
    std::lock_guard lock(sync_.mutex);
    // A second handler for a path is refused instead of replacing the first, and there is no call
    // here to remove one.
    if (pages_.count(path)) throw std::logic_error("a page handler for " + path + " is set already");
    pages_[path] = std::move(handler);
}

std::vector<std::string> TestWorld::pageRequests(const std::string& path) const {
    std::lock_guard lock(sync_.mutex);
    // Only requests that came while a handler was set are listed; for other paths the list is
    // empty.
    auto it = pageRequests_.find(path);
    return it == pageRequests_.end() ? std::vector<std::string>() : it->second;
}

void TestWorld::dropSubscribers(const std::string& destination) {
    {
        std::lock_guard lock(sync_.mutex);
        subscriptions_.dropSubscribers(destination);
    }
    // Waiting requests must look again, since their subscriptions may be gone.
    sync_.changed.notify_all();
}

void TestWorld::push(const std::string& destination, const std::string& subtopic, Value message) {
    // Here the world takes the lock round the broker's push, while calls such as setHandler() are
    // passed on without it.
    std::lock_guard lock(sync_.mutex);
    broker_->push(destination, subtopic, message);
}

void TestWorld::pushTo(int32_t profileId, const std::string& destination, const std::string& subtopic, Value message) {
    std::lock_guard lock(sync_.mutex);
    // Profile id 0 means nobody: the message is dropped without an error.
    if (profileId != 0) broker_->push(destination, subtopic, message, profileId);
}

double TestWorld::clockMs() const {
    return broker_->clockMs();
}

void TestWorld::setClock(double nowMs) {
    broker_->setClock(nowMs);
}

int TestWorld::subscriberCount(const std::string& destination, const std::string& subtopic,
                               const std::string& flexClientId) const {
    std::lock_guard lock(sync_.mutex);
    return subscriptions_.subscriberCount(destination, subtopic, flexClientId);
}

}  // namespace kalvo::testing
