#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/world/CertificateAuthority.h"
#include "support/world/WorldSync.h"

namespace httplib {
class Server;
}

namespace kalvo::testing {

// One session of a listener: a cookie's login and sign-on.
struct WorldSession {
    std::string user;
    int32_t profileId = 0;  // set by a call that signs the user on
    bool ended = false;     // dropped once the request that ended it is answered
};

// One of the world's servers: a host name of its own, an ephemeral port, threads of its own, and
// what arrived there. Guarded by the world's lock.
struct WorldListener {
    std::string host;
    std::string serverId;  // the first label of host
    int port = 0;
    bool https = false;
    KeyPtr key;           // an HTTPS listener's
    CertificatePtr cert;  // for its host name, signed by the world's authority
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    bool running = false;
    bool unresponsive = false;
    uint64_t generation = 0;  // advances at each stop: what was held for an older one is dropped
    std::map<std::string, WorldSession> sessions;
    std::map<std::string, int> requests;
    std::vector<std::string> gets;
    std::vector<std::string> errorCounts;  // the queries of the error counter's requests
    std::map<int, int> commands;
    std::vector<std::string> logins;
    int duplicateSessions = 0;
    std::string lastBody;
};

// The world's listeners: each on 127.0.0.1, plain HTTP or HTTPS with a certificate from the world's
// authority (made with the first HTTPS listener), stopped and started again on the same port.
class WorldListeners {
public:
    // routes installs the world's handlers on a listener's server before it binds; stopped is
    // told of a listener that stops, before its threads are joined.
    WorldListeners(WorldSync& sync, std::function<void(WorldListener&, httplib::Server&)> routes,
                   std::function<void(const std::string& host)> stopped);
    WorldListeners(const WorldListeners&) = delete;
    WorldListeners& operator=(const WorldListeners&) = delete;
    ~WorldListeners();

    void add(const std::string& host, bool https);
    // The listener of host, with the world's lock held; throws for an unknown host.
    WorldListener& find(const std::string& host) const;
    std::vector<std::string> hosts() const;
    int port(const std::string& host) const;
    // "http(s)://host:port" + path.
    std::string url(const std::string& host, const char* path) const;
    // Empty until the first HTTPS listener.
    std::string certificateAuthorityPem() const;
    void stop(const std::string& host);
    void start(const std::string& host);
    void setUnresponsive(const std::string& host, bool unresponsive);
    // Stops every listener's threads (the world ends; sync.stopping is set).
    void stopAll();

private:
    void run(WorldListener& l);

    WorldSync& sync_;
    std::function<void(WorldListener&, httplib::Server&)> routes_;
    std::function<void(const std::string&)> stopped_;
    std::unique_ptr<CertificateAuthority> authority_;
    std::vector<std::unique_ptr<WorldListener>> listeners_;
};

}  // namespace kalvo::testing
