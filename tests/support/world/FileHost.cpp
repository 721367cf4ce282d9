/*
 * Answers HTTP requests from per-path settings that a test may change while server threads read
 * them. One mutex guards all of this state; serve copies what it needs under the lock and sets up
 * the reply after letting go. Held requests sleep on changed_, and release, abandon and stop each
 * change the state first and then wake them all to look again.
 */
#include "support/world/FileHost.h"

#include <httplib.h>

#include <algorithm>
#include <memory>

namespace kalvo::testing {

FileHost::~FileHost() {
    stop();
}

void FileHost::addFile(const std::string& path, std::string body, std::string contentType) {
    std::lock_guard lock(mutex_);
    // Replaces only body and type: a failure, drop or cookie set earlier for the path stays in
    // force.
    File& f = files_[path];
    f.body = std::move(body);
    f.contentType = std::move(contentType);
}

void FileHost::failWith(const std::string& path, int status, int times) {
    std::lock_guard lock(mutex_);
    // This creates the entry when the path has no file yet, so such a path answers with the given
    // status and not with 404.
    files_[path].failStatus = status;
    files_[path].failTimes = times;
}

void FileHost::dropConnection(const std::string& path) {
    std::lock_guard lock(mutex_);
    files_[path].drop = true;
}

void FileHost::hold(const std::string& path, const std::string& key) {
    std::lock_guard lock(mutex_);
    holds_[path] = key.empty() ? path : key;
}

void FileHost::release(const std::string& key) {
    {
        std::lock_guard lock(mutex_);
        // Several paths may share one key, so this can end more than one hold.
        std::erase_if(holds_, [&](const auto& hold) { return hold.second == key; });
    }
    changed_.notify_all();
}

int FileHost::requestCount(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = requests_.find(path);
    return it == requests_.end() ? 0 : it->second;
}

int FileHost::waitingCount(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = waiting_.find(key);
    return it == waiting_.end() ? 0 : it->second;
}

void FileHost::setCookie(const std::string& path, std::string cookie) {
    std::lock_guard lock(mutex_);
    files_[path].cookie = std::move(cookie);
}

std::string FileHost::lastCookieHeader(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = cookies_.find(path);
    return it == cookies_.end() ? std::string() : it->second;
}

void FileHost::setChunkSize(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    // A chunk of 0 bytes would never move a transfer forward, hence the minimum of 1.
    chunkSize_ = std::max<std::size_t>(1, bytes);
}

void FileHost::abandon(const std::string& listener) {
    {
        std::lock_guard lock(mutex_);
        // A count rather than a flag, so that a listener name can be used again: only requests
        // already waiting see the number change.
        ++abandoned_[listener];
    }
    changed_.notify_all();
}

void FileHost::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
}

void FileHost::serve(const httplib::Request& req, httplib::Response& res, const std::string& listener) {
    File file;
    bool found = false;
    std::size_t chunk = 0;
    {
        std::unique_lock lock(mutex_);
        ++requests_[req.path];
        cookies_[req.path] = req.get_header_value("Cookie");
        if (auto held = holds_.find(req.path); held != holds_.end() && !stopping_) {
            // A copy, because release erases the map entry while this thread waits.
            const std::string key = held->second;
            const uint64_t round = abandoned_[listener];
            // The key is compared too: a path released and held again under another key counts as
            // released for this request.
            auto stillHeld = [&] {
                auto h = holds_.find(req.path);
                return h != holds_.end() && h->second == key;
            };
            ++waiting_[key];
            // Waiting gives up the mutex, so the test can go on calling the other methods
            // meanwhile.
            changed_.wait(lock, [&] { return stopping_ || abandoned_[listener] != round || !stillHeld(); });
            --waiting_[key];
            // A hold that is still there means the listener was abandoned. When the hold has ended
            // and the host is not stopping, the request goes on to its file.
            if (stillHeld() || stopping_) {
                res.status = 503;
                return;
            }
        }
        auto it = files_.find(req.path);
        if (it != files_.end()) {
            file = it->second;
            found = true;
            // The copy above was taken first, so the request that uses up the count still fails.
            // With failWith(path, 500, 2) two requests get 500 and the third gets the file; a
            // negative count never runs down.
            if (it->second.failStatus && it->second.failTimes > 0 && --it->second.failTimes == 0)
                it->second.failStatus = 0;
        }
        chunk = chunkSize_;
    }
    if (!file.cookie.empty()) res.set_header("Set-Cookie", file.cookie);
    if (!found || file.failStatus) {
        res.status = found ? file.failStatus : 404;
        res.set_content("<html>error " + std::to_string(res.status) + "</html>", "text/html");
        return;
    }
    // The provider runs after serve has returned, so the body is shared with the lambda to keep it
    // alive.
    auto body = std::make_shared<std::string>(std::move(file.body));
    // The full length is announced even when only half will be sent. A dropped body of 10000 bytes
    // in chunks of 4096 goes out as 4096 and 904, then the provider returns false.
    const std::size_t limit = file.drop ? body->size() / 2 : body->size();
    res.set_content_provider(body->size(), file.contentType,
                             [body, chunk, limit](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 // Returning false closes the connection: a dropped transfer.
                                 if (offset >= limit) return false;
                                 const std::size_t n = std::min(chunk, limit - offset);
                                 return sink.write(body->data() + offset, n);
                             });
}

}  // namespace kalvo::testing
