/*
 * Puts a FileHost behind an httplib server, with one catch-all GET route that leads to serve.
 */
#include "support/world/FileServer.h"

#include <httplib.h>

#include <chrono>
#include <stdexcept>

namespace kalvo::testing {

FileServer::FileServer() : server_(std::make_unique<httplib::Server>()) {
    server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) { serve(req, res); });
}

FileServer::~FileServer() {
    // Held replies must fail before the join: a handler still waiting in serve would keep the
    // listener thread from ending.
    stop();
    // Not joinable when start was never called or could not bind.
    if (thread_.joinable()) {
        server_->stop();
        thread_.join();
    }
}

void FileServer::start() {
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("file server could not bind");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() before the listener runs would be lost; wait until it accepts.
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace kalvo::testing
