#pragma once

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace kalvo::testing {

// Static files over HTTP on 127.0.0.1 at an ephemeral port, on a thread of its own: the seed
// of the local test world. Per path it serves a body (in chunks, so clients see progress),
// fails with a status, drops the connection mid-body, holds the reply until the test
// releases it (never a sleep), sets a cookie, and counts requests and remembers the last
// Cookie header it got. Every method may be called from the test while the server runs.
class StaticFileServer {
public:
    StaticFileServer();
    StaticFileServer(const StaticFileServer&) = delete;
    StaticFileServer& operator=(const StaticFileServer&) = delete;
    // Releases held replies and stops the thread.
    ~StaticFileServer();

    void start();
    int port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    void addFile(const std::string& path, std::string body, std::string contentType = "application/octet-stream");
    // Answers with this status (and a short error page) instead of the file; with times > 0
    // only the next that many requests fail.
    void failWith(const std::string& path, int status, int times = -1);
    // Sends the headers and half of the body, then closes the connection.
    void dropConnection(const std::string& path);
    // Replies to path wait until release(path) (or the server ends).
    void hold(const std::string& path);
    void release(const std::string& path);
    // How many requests for path have arrived (held ones included), and how many wait now.
    int requestCount(const std::string& path) const;
    int waitingCount(const std::string& path) const;
    // Adds a Set-Cookie header to replies of path.
    void setCookie(const std::string& path, std::string cookie);
    std::string lastCookieHeader(const std::string& path) const;
    // Bytes per chunk of a body (default 4096).
    void setChunkSize(std::size_t bytes) { chunkSize_ = bytes; }

private:
    struct File {
        std::string body;
        std::string contentType;
        int failStatus = 0;
        int failTimes = -1;
        bool drop = false;
        std::string cookie;
    };
    void handle(const httplib::Request& req, httplib::Response& res);

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::size_t chunkSize_ = 4096;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
    std::map<std::string, File> files_;
    std::set<std::string> held_;
    std::map<std::string, int> requests_;
    std::map<std::string, int> waiting_;
    std::map<std::string, std::string> cookies_;
};

}  // namespace kalvo::testing
