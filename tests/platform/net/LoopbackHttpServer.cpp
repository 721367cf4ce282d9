#include "LoopbackHttpServer.h"

#include <chrono>
#include <stdexcept>

namespace kalvo::platform::testing {

void LoopbackHttpServer::start() {
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("loopback server could not bind");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() before the listener runs would be lost; wait until it accepts.
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackHttpServer::~LoopbackHttpServer() {
    gate_.open();
    if (thread_.joinable()) {
        server_->stop();
        thread_.join();
    }
}

}  // namespace kalvo::platform::testing
