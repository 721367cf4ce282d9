#include "support/world/WorldListeners.h"

#include <httplib.h>

#include <chrono>
#include <stdexcept>

namespace kalvo::testing {

namespace {

std::string firstLabel(const std::string& host) {
    return host.substr(0, host.find('.'));
}

}  // namespace

WorldListeners::WorldListeners(WorldSync& sync, std::function<void(WorldListener&, httplib::Server&)> routes,
                               std::function<void(const std::string& host)> stopped)
    : sync_(sync), routes_(std::move(routes)), stopped_(std::move(stopped)) {}

WorldListeners::~WorldListeners() {
    stopAll();
}

void WorldListeners::stopAll() {
    for (auto& l : listeners_) {
        if (l->server) l->server->stop();
        if (l->thread.joinable()) l->thread.join();
    }
}

void WorldListeners::run(WorldListener& l) {
    if (l.https) {
        auto server = std::make_unique<httplib::SSLServer>(l.cert.get(), l.key.get());
        if (!server->is_valid())
            throw std::runtime_error("test world: an HTTPS listener could not take its certificate");
        l.server = std::move(server);
    } else {
        l.server = std::make_unique<httplib::Server>();
    }
    routes_(l, *l.server);
    if (l.port == 0) {
        l.port = l.server->bind_to_any_port("127.0.0.1");
    } else if (!l.server->bind_to_port("127.0.0.1", l.port)) {
        throw std::runtime_error("test world: listener " + l.host + " could not bind its port again");
    }
    if (l.port <= 0) throw std::runtime_error("test world: listener " + l.host + " could not bind");
    l.thread = std::thread([&l] { l.server->listen_after_bind(); });
    while (!l.server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::lock_guard lock(sync_.mutex);
    l.running = true;
}

void WorldListeners::add(const std::string& host, bool https) {
    auto l = std::make_unique<WorldListener>();
    l->host = host;
    l->serverId = firstLabel(host);
    l->https = https;
    WorldListener& ref = *l;
    {
        std::lock_guard lock(sync_.mutex);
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

WorldListener& WorldListeners::find(const std::string& host) const {
    for (auto& l : listeners_)
        if (l->host == host) return *l;
    throw std::runtime_error("test world: no listener " + host);
}

std::vector<std::string> WorldListeners::hosts() const {
    std::lock_guard lock(sync_.mutex);
    std::vector<std::string> out;
    for (auto& l : listeners_) out.push_back(l->host);
    return out;
}

int WorldListeners::port(const std::string& host) const {
    std::lock_guard lock(sync_.mutex);
    return find(host).port;
}

std::string WorldListeners::url(const std::string& host, const char* path) const {
    std::lock_guard lock(sync_.mutex);
    const WorldListener& l = find(host);
    return std::string(l.https ? "https://" : "http://") + host + ":" + std::to_string(l.port) + path;
}

std::string WorldListeners::certificateAuthorityPem() const {
    std::lock_guard lock(sync_.mutex);
    return authority_ ? authority_->pem() : std::string();
}

void WorldListeners::stop(const std::string& host) {
    WorldListener* l;
    {
        std::lock_guard lock(sync_.mutex);
        l = &find(host);
        if (!l->running) return;
        l->running = false;
        ++l->generation;
    }
    sync_.changed.notify_all();
    stopped_(host);
    l->server->stop();
    if (l->thread.joinable()) l->thread.join();
    l->server.reset();
}

void WorldListeners::start(const std::string& host) {
    WorldListener* l;
    {
        std::lock_guard lock(sync_.mutex);
        l = &find(host);
        if (l->running) return;
    }
    run(*l);
}

void WorldListeners::setUnresponsive(const std::string& host, bool unresponsive) {
    {
        std::lock_guard lock(sync_.mutex);
        find(host).unresponsive = unresponsive;
    }
    sync_.changed.notify_all();
}

}  // namespace kalvo::testing
