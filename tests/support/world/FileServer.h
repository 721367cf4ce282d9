#pragma once

#include <memory>
#include <string>
#include <thread>

#include "support/world/FileHost.h"

namespace httplib {
class Server;
}

namespace kalvo::testing {

// The world's file host alone, over HTTP on 127.0.0.1 at an ephemeral port, on a thread of its
// own: for tests of loaders that need files and nothing else of the world.
class FileServer : public FileHost {
public:
    FileServer();
    // Fails held replies and stops the thread.
    ~FileServer();

    void start();
    int port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace kalvo::testing
