/*
 * Serves registered bodies through a single catch-all GET handler, which looks up per-path
 * settings that the test may change between requests. One mutex guards the path tables, and a
 * condition variable parks the handlers of held paths until a release or shutdown. The handler
 * copies a path's settings under the lock and builds the reply outside it, so a reply under way
 * keeps the settings it began with.
 */
#include "support/StaticFileServer.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace kalvo::testing {

StaticFileServer::StaticFileServer() {
    server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); });
}

StaticFileServer::~StaticFileServer() {
    {
        // Held handlers must wake before the join below, or the listener thread would wait for
        // them without end. Setting the flag under the mutex means a handler about to sleep cannot
        // miss it.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        held_.clear();
    }
    released_.notify_all();
    // A server that was never started has no thread to join.
    if (thread_.joinable()) {
        server_.stop();
        thread_.join();
    }
}

void StaticFileServer::start() {
    // Binding happens here and not on the thread, so the port is known, and a failure can be
    // thrown, before start returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("static file server could not bind");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() before the listener runs would be lost; wait until it accepts.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void StaticFileServer::addFile(const std::string& path, std::string body, std::string contentType) {
    std::lock_guard lock(mutex_);
    // Only body and type are replaced; a failure, drop or cookie set earlier for the path stays in
    // force.
    File& f = files_[path];
    f.body = std::move(body);
    f.contentType = std::move(contentType);
}

void StaticFileServer::failWith(const std::string& path, int status, int times) {
    std::lock_guard lock(mutex_);
    // This creates the entry if the path has none, so a failure can be set up before the file is
    // added. A count that is not positive never runs down.
    files_[path].failStatus = status;
    files_[path].failTimes = times;
}

void StaticFileServer::dropConnection(const std::string& path) {
    std::lock_guard lock(mutex_);
    files_[path].drop = true;
}

void StaticFileServer::hold(const std::string& path) {
    std::lock_guard lock(mutex_);
    held_.insert(path);
}

void StaticFileServer::release(const std::string& path) {
    {
        std::lock_guard lock(mutex_);
        held_.erase(path);
    }
    released_.notify_all();
}

int StaticFileServer::requestCount(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = requests_.find(path);
    // Read with find, so asking about a path does not add an entry for it.
    return it == requests_.end() ? 0 : it->second;
}

int StaticFileServer::waitingCount(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = waiting_.find(path);
    return it == waiting_.end() ? 0 : it->second;
}

void StaticFileServer::setCookie(const std::string& path, std::string cookie) {
    std::lock_guard lock(mutex_);
    files_[path].cookie = std::move(cookie);
}

std::string StaticFileServer::lastCookieHeader(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = cookies_.find(path);
    return it == cookies_.end() ? std::string() : it->second;
}

void StaticFileServer::handle(const httplib::Request& req, httplib::Response& res) {
    File file;
    bool found = false;
    {
        std::unique_lock lock(mutex_);
        ++requests_[req.path];
        // A request without the header stores an empty string, overwriting the cookie of an
        // earlier request.
        cookies_[req.path] = req.get_header_value("Cookie");
        if (held_.count(req.path)) {
            ++waiting_[req.path];
            // Waiting gives up the mutex, so the test can go on calling methods. The file is
            // looked up only afterwards, so settings changed during the hold apply to this reply.
            released_.wait(lock, [&] { return stopping_ || !held_.count(req.path); });
            --waiting_[req.path];
        }
        auto it = files_.find(req.path);
        if (it != files_.end()) {
            // The copy is taken before the countdown, so the last failing request still sees its
            // status. With times 2, requests one and two fail, the second clears the status, and
            // the third gets the file.
            file = it->second;
            found = true;
            if (it->second.failStatus && it->second.failTimes > 0 && --it->second.failTimes == 0)
                it->second.failStatus = 0;
        }
    }
    // Set before the error branch, so failing replies carry the cookie as well.
    if (!file.cookie.empty()) res.set_header("Set-Cookie", file.cookie);
    if (!found || file.failStatus) {
        res.status = found ? file.failStatus : 404;
        res.set_content("<html>error " + std::to_string(res.status) + "</html>", "text/html");
        return;
    }
    // The provider runs after this method has returned, so it shares ownership of the body.
    auto body = std::make_shared<std::string>(std::move(file.body));
    // At least one byte per chunk, or a transfer would never advance.
    const std::size_t chunk = std::max<std::size_t>(1, chunkSize_);
    // The full length is still announced for a dropped body, so the client can tell it was cut. A
    // dropped body of 10000 bytes stops at 5000: with chunks of 4096 it sends 4096, then 904, then
    // closes.
    const std::size_t limit = file.drop ? body->size() / 2 : body->size();
    res.set_content_provider(body->size(), file.contentType,
                             [body, chunk, limit](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 // Returning false closes the connection: a dropped transfer.
                                 if (offset >= limit) return false;
                                 std::size_t n = std::min(chunk, limit - offset);
                                 return sink.write(body->data() + offset, n);
                             });
}

}  // namespace kalvo::testing
