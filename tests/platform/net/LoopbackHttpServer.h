#pragma once

#include <httplib.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace kalvo::platform::testing {

// A reply that a handler holds until the test releases it; never a sleep.
class Gate {
public:
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        cv_.notify_all();
    }
    // Called on a server thread; returns once open() was called.
    void wait() {
        std::unique_lock lock(mutex_);
        ++waiting_;
        cv_.wait(lock, [this] { return open_; });
    }
    int waiting() const {
        std::lock_guard lock(mutex_);
        return waiting_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool open_ = false;
    int waiting_ = 0;
};

// cpp-httplib on 127.0.0.1 at an ephemeral port, on its own thread. Register routes on
// server() before start(); the destructor releases held replies and stops the thread.
class LoopbackHttpServer {
public:
    LoopbackHttpServer() : server_(std::make_unique<httplib::Server>()) {}
    // Another kind of server, e.g. an httplib::SSLServer.
    explicit LoopbackHttpServer(std::unique_ptr<httplib::Server> server) : server_(std::move(server)) {}
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;
    ~LoopbackHttpServer();

    httplib::Server& server() { return *server_; }
    Gate& gate() { return gate_; }
    void start();
    int port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    std::unique_ptr<httplib::Server> server_;
    Gate gate_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace kalvo::platform::testing
