#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/value/ClassInfo.h"
#include "platform/value/Runtime.h"
#include "support/world/FileHost.h"
#include "support/world/WorldBroker.h"
#include "support/world/WorldListeners.h"
#include "support/world/WorldReply.h"
#include "support/world/WorldSubscriptions.h"
#include "support/world/WorldSync.h"

namespace httplib {
class Request;
class Response;
}  // namespace httplib

namespace kalvo::platform {
class HttpClient;
}

namespace kalvo::testing {

class LookupService;

// The local test world: the operator's servers on loopback. Each listener is one server with a
// host name of its own (for instance "s1.kalvo.test", server id "s1"), on an ephemeral port, with
// its own threads; the client reaches it through the HTTP client's connect-to rules, so its
// addresses keep their production form. Every listener speaks the message broker's envelope
// through the project's own codec, with a runtime and class registry of the world's own, and
// serves static files and the cross-domain policy file.
//
// The broker: sessions (a cookie per listener, a client id "DSId" per connect), login and logout,
// ping, subscribe, multi-subscribe, poll and publish with fan-out by subtopic to every subscriber
// of the world (the publisher included; each published message stamped with its publisher's
// profile id in senderHeader), and scripted services: per destination, operation and
// call number a result, a fault, a hold until the test releases it, messages piggy-backed in
// "KalvoPiggy", or a dropped connection. The services themselves live one per file under
// services/ and install their handlers with setHandler; the lookup destination
// "ServiceRepository" (LookupService) comes with every world. Nothing ever sleeps:
// a held reply waits for release(), a held poll (long polling) for a message or its wait time.
// Every method may be called from the test while the world runs.
//
// A listener speaks plain HTTP or HTTPS; the HTTPS ones show a certificate for their host name,
// made at run time and signed by an authority of the world's own, which connect() has the client
// trust (verification stays on).
class TestWorld {
public:
    static constexpr const char* brokerPath = "/kalvo-services/messagebroker/amf";
    static constexpr const char* pollingPath = "/kalvo-services/messagebroker/amfpolling";
    static constexpr const char* amfEndpointType = "flex.messaging.endpoints.AMFEndpoint";
    static constexpr const char* amfClientType = "mx.messaging.channels.AMFChannel";
    static constexpr const char* rtmpClientType = "com.kalvo.core.rpc.channels.KalvoRTMPChannel";
    // Set by the broker on every message a client publishes: the publisher's profile id.
    static constexpr const char* senderHeader = "KalvoSenderId";
    // Where the operator's web host counts the clients' fatal errors: every listener answers it.
    static constexpr const char* errorCounterPath = "/kalvo-web/client/errors/incr.do";
    // The query key of a room's own broker address: once room addresses are on, the lookup
    // answers a room-bound destination ("RoomService(1-3100-0)") with addresses that end
    // "?room=1-3100-0", so every call that arrives there is for that room (WorldCall::boundRoom).
    static constexpr const char* roomQueryKey = "room";

    TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;
    // Drops held replies and stops every listener.
    ~TestWorld();

    // --- listeners
    // Starts a listener for host; the first label of host is its server id.
    void addListener(const std::string& host);
    // The same over HTTPS: its addresses begin "https://".
    void addHttpsListener(const std::string& host);
    // An HTTPS listener of an outside web service (the stand-ins of page handlers): it serves
    // pages and files as any listener, but it is none of the operator's servers. The lookup never
    // offers it and brokerUrls() leaves it out, so no client's calls or session move there: a
    // client picks among the offered servers at random, and a listener without the client's
    // sign-on would take its later calls without a caller.
    void addOutsideHttpsListener(const std::string& host);
    // The same over plain HTTP, for outside hosts whose addresses begin "http://" (picture files).
    void addOutsideListener(const std::string& host);
    // Every listener (the outside ones too), in the order they were added.
    std::vector<std::string> hosts() const;
    // The listeners that are the operator's servers, in the order they were added.
    std::vector<std::string> serverHosts() const;
    int port(const std::string& host) const;
    std::string brokerUrl(const std::string& host) const;
    std::string pollingUrl(const std::string& host) const;
    // The comma-separated broker addresses of the servers, as the start parameters give them.
    std::string brokerUrls() const;
    // Sends every listener's host name (at its port) to 127.0.0.1, and, once there are HTTPS
    // listeners, has http trust the world's certificate authority (in place of the system's).
    void connect(platform::HttpClient& http) const;
    // The world's certificate authority (PEM); empty until the first HTTPS listener.
    std::string certificateAuthorityPem() const;
    // A stopped listener refuses connections; start again on the same port. Replies it held
    // are dropped.
    void stopListener(const std::string& host);
    void startListener(const std::string& host);
    // An unresponsive listener accepts every request and never answers (until it is made
    // responsive again, stopped, or the world ends, which drop the connection).
    void setUnresponsive(const std::string& host, bool unresponsive);

    // --- services
    // The handler of every call of destination.operation without a script for its number. One
    // service answers each operation: a second handler for a taken one throws std::logic_error
    // naming "destination.operation", so a test never gets whichever service happened to be built
    // last. A test that means to take an operation over says so with replaceHandler.
    void setHandler(const std::string& destination, const std::string& operation, WorldHandler handler);
    void replaceHandler(const std::string& destination, const std::string& operation, WorldHandler handler);
    // The reply to call `number` (1 the first) of destination.operation; number 0 for every call
    // without a script of its own.
    void script(const std::string& destination, const std::string& operation, int number, WorldReply reply);
    // Lets every reply held under key go, now and from now on.
    void release(const std::string& key);
    // How many replies wait under key now.
    int waitingCount(const std::string& key) const;
    // Accounts for the login command; with none, any login is accepted.
    void addAccount(const std::string& user, const std::string& password);
    // As a broker that finds one session used twice: a login on a session that already holds a
    // login answers "Server.Processing.DuplicateSessionDetected" and ends that session (the
    // client gets a new cookie with its next request). Off unless a test turns it on.
    void setDuplicateSessionDetection(bool on);
    // How many logins host refused as a duplicate session.
    int duplicateSessionCount(const std::string& host) const;
    // As a broker configured for long polling: a poll that finds no message waiting for its
    // client is held until one arrives (or the client's subscriptions are dropped) or waitMs pass
    // on the real clock, then answered. 0 (the default) answers every poll at once.
    void setLongPolling(int64_t waitMs);
    // How many polls are held now.
    int heldPollCount() const;

    // --- the world's clock
    // What the broker stamps in the timestamp of every answer and pushed message: the machine's
    // real time, or, after setClock, nowMs running on in real time from the moment it was set (a
    // world whose clock differs from its clients' device clocks).
    double clockMs() const;
    void setClock(double nowMs);

    // --- the lookup destination
    struct Server {
        std::string uuid;
        std::vector<std::string> uris;  // the first is the server's primary channel
        std::string clientType = amfClientType;
        // The client type of each channel by position where it is not clientType (a streaming
        // channel listed first, say); empty entries and missing ones take clientType.
        std::vector<std::string> clientTypes = {};
    };
    // The server of a listener: its id and its broker address.
    Server serverOf(const std::string& host) const;
    // Who offers destination (a service name); without a setting, every server (serverHosts) in
    // the order they were added. An empty list makes the lookup answer nothing.
    void setServers(const std::string& destination, std::vector<Server> servers);
    // Room-bound destinations at the rooms' own addresses (off unless a service that runs rooms
    // turns it on).
    void setRoomAddresses(bool on);
    bool roomAddresses() const;
    void setRoomServers(const std::string& service, const std::string& roomId, std::vector<Server> servers);

    // --- what arrived
    using Recorded = WorldBroker::Recorded;
    std::vector<Recorded> calls() const;
    std::vector<Recorded> calls(const std::string& destination, const std::string& operation) const;
    int callCount(const std::string& destination, const std::string& operation) const;
    // Commands of one operation number (5 ping, 8 login ...) that host received.
    int commandCount(const std::string& host, int operation) const;
    // The user names that logged in at host, in order.
    std::vector<std::string> logins(const std::string& host) const;
    int requestCount(const std::string& host, const std::string& path) const;
    // The bytes of the last POST that host received.
    std::string lastRequestBody(const std::string& host) const;

    // --- messaging
    // Sends message (an AsyncMessage the test built) to every subscriber of destination whose
    // subscription covers subtopic (empty: to all of the destination).
    void push(const std::string& destination, const std::string& subtopic, Value message);
    // The same, to the subscriptions of one client only: the one whose session signed on as (or
    // logged in with) profileId. Nothing goes out while that client has no subscription.
    void pushTo(int32_t profileId, const std::string& destination, const std::string& subtopic, Value message);
    // flexClientId: only that client's subscriptions, when it is not empty.
    int subscriberCount(const std::string& destination, const std::string& subtopic,
                        const std::string& flexClientId = {}) const;
    // What clients published, in order of arrival: destination, subtopic and the message as the
    // codec's dump prints it (the broker's sender stamp included).
    using Publication = WorldBroker::Publication;
    std::vector<Publication> published() const;
    // Forgets every subscription to destination, as a broker that lost its clients: the next
    // poll of each client that had one fails once.
    void dropSubscribers(const std::string& destination);

    // --- static files, which every listener serves from the world's one file host
    void addFile(const std::string& path, std::string body, std::string contentType = "application/octet-stream");
    // Replies for path wait under key until release(key), as held calls do.
    void holdFile(const std::string& path, const std::string& key);
    // The file host itself: failures, dropped transfers, cookies, and its own counts.
    FileHost& files() { return files_; }
    // The paths of the GET requests host received, in the order they arrived.
    std::vector<std::string> fileRequests(const std::string& host) const;
    // The queries ("err=30&pid=7") of the error counter requests host received, in order.
    std::vector<std::string> errorCounterQueries(const std::string& host) const;

    // --- pages that answer by their query (outside web services' stand-ins)
    struct PageReply {
        int status = 200;
        std::string body;
        std::string contentType = "text/plain";
    };
    // The query's parameters, decoded.
    using PageHandler = std::function<PageReply(const std::map<std::string, std::string>& query)>;
    // Answers every GET of path, on every listener, with the handler; one handler per path
    // (a second throws std::logic_error).
    void setPageHandler(const std::string& path, PageHandler handler);
    // The raw queries of the GETs of path that arrived, in order, with the scheme they came by
    // ("https://" or "http://") in front.
    std::vector<std::string> pageRequests(const std::string& path) const;

    // The world's own class registry (the messaging classes are registered in it).
    const ClassRegistry& classes() const { return runtime_->classes(); }
    // For services that exchange wire classes: register them before the first call arrives.
    ClassRegistry& classRegistry() { return runtime_->classes(); }

private:
    void handleGet(WorldListener& l, const httplib::Request& req, httplib::Response& res);

    // The parts, each of one job; they share the world's lock. The runtime outlives every value
    // the others keep.
    std::unique_ptr<Runtime> runtime_;
    mutable WorldSync sync_;
    WorldSubscriptions subscriptions_;
    FileHost files_;
    std::unique_ptr<WorldBroker> broker_;
    std::unique_ptr<WorldListeners> listeners_;
    bool roomAddresses_ = false;
    std::unique_ptr<LookupService> lookup_;
    std::set<std::string> outsideHosts_;
    std::map<std::string, PageHandler> pages_;
    std::map<std::string, std::vector<std::string>> pageRequests_;
};

}  // namespace kalvo::testing
