#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace httplib {
class Request;
class Response;
}  // namespace httplib

namespace kalvo::testing {

// Static files by path: the test world's file host, which every listener serves, and (as
// FileServer) a host of its own on loopback. Per path it serves a body (in chunks, so clients see
// progress), fails with a status, drops the connection mid-body, holds the reply until the test
// releases it (never a sleep), sets a cookie, and counts requests and remembers the last Cookie
// header it got. Every method may be called from the test while the host serves.
class FileHost {
public:
    FileHost() = default;
    FileHost(const FileHost&) = delete;
    FileHost& operator=(const FileHost&) = delete;
    ~FileHost();

    void addFile(const std::string& path, std::string body, std::string contentType = "application/octet-stream");
    // Answers with this status (and a short error page) instead of the file; with times > 0
    // only the next that many requests fail.
    void failWith(const std::string& path, int status, int times = -1);
    // Sends the headers and half of the body, then closes the connection.
    void dropConnection(const std::string& path);
    // Replies to path wait under key (the path itself when empty) until release(key), or until
    // the host ends or the listener they came to goes away (then they fail with 503).
    void hold(const std::string& path, const std::string& key = {});
    // Lets every reply held under key go, and ends the holds under key.
    void release(const std::string& key);
    // How many requests for path have arrived (held ones included), and how many wait under key.
    int requestCount(const std::string& path) const;
    int waitingCount(const std::string& key) const;
    // Adds a Set-Cookie header to replies of path.
    void setCookie(const std::string& path, std::string cookie);
    std::string lastCookieHeader(const std::string& path) const;
    // Bytes per chunk of a body (default 4096).
    void setChunkSize(std::size_t bytes);

    // Answers req on a server thread; listener names who took the request (for abandon).
    void serve(const httplib::Request& req, httplib::Response& res, const std::string& listener = {});
    // The replies held for listener fail now: it stopped.
    void abandon(const std::string& listener);
    // Every held reply fails now and from now on: the host ends.
    void stop();

private:
    struct File {
        std::string body;
        std::string contentType;
        int failStatus = 0;
        int failTimes = -1;
        bool drop = false;
        std::string cookie;
    };

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    std::size_t chunkSize_ = 4096;
    std::map<std::string, File> files_;
    std::map<std::string, std::string> holds_;  // path -> hold key
    std::map<std::string, int> requests_;
    std::map<std::string, int> waiting_;  // by hold key
    std::map<std::string, std::string> cookies_;
    std::map<std::string, uint64_t> abandoned_;  // listener -> how often it went away
};

}  // namespace kalvo::testing
