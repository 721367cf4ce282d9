#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/HttpCookie.h"
#include "platform/net/HttpError.h"
#include "platform/net/HttpHeaders.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

namespace kalvo::platform {

class EventLoop;
class Runtime;

// What a transfer reports. Every call arrives in a turn of the event loop of its own, in
// this order: onStatus once, onProgress any number of times, then exactly one of onComplete
// and onError. After cancel nothing more arrives.
struct HttpCallbacks {
    // The final response's status and headers, before its body.
    std::function<void(int status, const HttpHeaders& headers)> onStatus;
    // Bytes of body so far and the announced total (0 while unknown; the final report of a
    // completed transfer always carries the real total).
    std::function<void(uint64_t loaded, uint64_t total)> onProgress;
    std::function<void(HttpResponse response)> onComplete;
    std::function<void(const HttpError& error)> onError;
};

struct TransferHandle {
    uint64_t id = 0;
    explicit operator bool() const noexcept { return id != 0; }
    friend bool operator==(TransferHandle, TransferHandle) = default;
};

// HTTP(S) on libcurl's multi interface, driven by an EventLoop: curl's sockets become
// descriptor watches and its timeouts real-time timers of the loop, so nothing blocks and
// no thread is made. curl's callbacks only record; results go out in later loop turns.
//
// One cookie jar per client, shared by its transfers: a Set-Cookie is sent back to the host
// (and path) it belongs to, never to another. TLS peers are always verified; proxies from
// the environment are ignored. The loop must outlive the client.
class HttpClient {
public:
    static constexpr int64_t defaultTimeoutMs = 60000;

    explicit HttpClient(EventLoop& loop);
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    // Ends every transfer without calling back.
    ~HttpClient();

    // The client of a runtime, made on first use on the runtime's loop (so it ends before it).
    static HttpClient& of(Runtime& runtime);

    // Queues the request; it starts in a later turn. Throws Error for a request that cannot
    // be sent: an empty address, a method other than GET and POST, a header name or value
    // with a line break.
    TransferHandle start(HttpRequest request, HttpCallbacks callbacks);
    // Stops the transfer; true when it had not delivered its end yet. No callback follows.
    bool cancel(TransferHandle transfer) noexcept;
    std::size_t activeTransfers() const noexcept;

    // Sends connections for host:port to toHost:toPort while the request keeps its own
    // address (Host header, cookies, TLS name), e.g. ("www.kalvo.example", 443, "127.0.0.1", 40123).
    // Applies to transfers started afterwards.
    void addConnectTo(std::string_view host, int port, std::string_view toHost, int toPort);
    void clearConnectTo();
    // The host that connections for host:port go to under the rules above, or an empty text
    // when no rule applies (the host's own address is used).
    std::string connectTarget(std::string_view host, int port) const;

    // Trusts these PEM certificates instead of the system's (verification stays on).
    void setCaCertificates(std::string pem);
    void setDefaultTimeoutMs(int64_t ms);
    void setUserAgent(std::string userAgent);

    std::vector<HttpCookie> cookies() const;
    void clearCookies();

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::HttpCallbacks;
using platform::HttpClient;
using platform::TransferHandle;
}  // namespace kalvo
