#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <exception>
#include <optional>
#include <unordered_map>

#include "platform/loop/EventLoop.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace kalvo::platform {

namespace {

void initCurlOnce() {
    // Process-wide library set-up, done once before the first handle; no state of ours.
    static const CURLcode init = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (init != CURLE_OK) throw Error(Text(std::string("curl could not start: ") + curl_easy_strerror(init)));
}

struct SlistDeleter {
    void operator()(curl_slist* list) const noexcept { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

Slist appendOrThrow(Slist list, const std::string& line) {
    curl_slist* grown = curl_slist_append(list.get(), line.c_str());
    if (!grown) throw Error(Text("HttpClient: out of memory for a header list"));
    list.release();
    return Slist(grown);
}

// A header that smuggles a line break would let outside text add headers or requests.
bool unsafeHeaderText(std::string_view s) {
    return s.find_first_of(std::string_view("\r\n\0", 3)) != s.npos;
}

bool validHeaderName(std::string_view s) {
    if (s.empty()) return false;
    return std::all_of(s.begin(), s.end(), [](unsigned char c) {
        return c > 32 && c < 127 && c != ':' && c != '(' && c != ')' && c != ',' && c != ';' && c != '"';
    });
}

// The address as error texts show it: without user information, query or fragment.
std::string addressForMessages(std::string_view url) {
    std::string_view rest = url.substr(0, url.find_first_of("?#"));
    const std::size_t scheme = rest.find("://");
    if (scheme == rest.npos) return std::string(rest);
    const std::size_t authorityStart = scheme + 3;
    const std::size_t authorityEnd = std::min(rest.find('/', authorityStart), rest.size());
    const std::size_t at = rest.substr(0, authorityEnd).rfind('@');
    if (at == rest.npos || at < authorityStart) return std::string(rest);
    return std::string(rest.substr(0, authorityStart)) + std::string(rest.substr(at + 1));
}

HttpErrorKind kindOf(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return HttpErrorKind::Resolve;
        case CURLE_COULDNT_CONNECT:
            return HttpErrorKind::Connect;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpErrorKind::Timeout;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_SSL_CLIENTCERT:
        case CURLE_USE_SSL_FAILED:
            return HttpErrorKind::Tls;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return HttpErrorKind::BadUrl;
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_PARTIAL_FILE:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
        case CURLE_WEIRD_SERVER_REPLY:
            return HttpErrorKind::Connection;
        default:
            return HttpErrorKind::Transfer;
    }
}

std::string trim(std::string_view s) {
    const auto notSpace = [](char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; };
    const auto b = std::find_if(s.begin(), s.end(), notSpace);
    const auto e = std::find_if(s.rbegin(), s.rend(), notSpace).base();
    return b < e ? std::string(b, e) : std::string();
}

struct Transfer {
    uint64_t id = 0;
    CURL* easy = nullptr;
    HttpRequest request;
    HttpCallbacks callbacks;
    Slist headerList;
    std::shared_ptr<curl_slist> connectTo;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // Recorded by curl's callbacks, handed on by loop tasks.
    int status = 0;
    HttpHeaders headers;
    bool inHeaderBlock = false;
    std::string body;
    uint64_t total = 0;
    bool touched = false;              // bytes or headers arrived since the last look
    std::exception_ptr recordFailure;  // what a callback could not record; the transfer fails with it

    bool statusPosted = false;
    bool progressQueued = false;
    uint64_t reportedLoaded = 0;
    bool finished = false;  // curl is done with it; its end is queued
    std::string effectiveUrl;
    std::optional<HttpError> error;
};

}  // namespace

struct HttpClient::Impl : std::enable_shared_from_this<Impl> {
    EventLoop& loop;
    CURLM* multi = nullptr;
    CURLSH* share = nullptr;
    CURL* cookieView = nullptr;  // reads and clears the shared jar
    std::unordered_map<uint64_t, std::unique_ptr<Transfer>> transfers;
    std::unordered_map<curl_socket_t, WatchHandle> watches;
    std::exception_ptr callbackFailure;  // why a socket or timer callback refused; the next failed transfer says it
    PendingTimer curlTimer;
    std::vector<std::string> connectToLines;
    std::shared_ptr<curl_slist> connectTo;
    std::string caPem;
    int64_t defaultTimeout = defaultTimeoutMs;
    std::string userAgent = "Kalvo";
    uint64_t nextId = 1;

    explicit Impl(EventLoop& l) : loop(l) {
        initCurlOnce();
        multi = curl_multi_init();
        share = curl_share_init();
        cookieView = curl_easy_init();
        if (!multi || !share || !cookieView) {
            release();
            throw Error(Text("HttpClient: curl could not make its handles"));
        }
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
        curl_easy_setopt(cookieView, CURLOPT_SHARE, share);
        curl_easy_setopt(cookieView, CURLOPT_COOKIEFILE, "");
        curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, &Impl::onCurlSocket);
        curl_multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
        curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION, &Impl::onCurlTimer);
        curl_multi_setopt(multi, CURLMOPT_TIMERDATA, this);
    }

    ~Impl() { release(); }

    void release() noexcept {
        // Dropping a transfer drops its callbacks, whose owners may call cancel() from their
        // destructors: take the transfers out of the table before any of them goes.
        auto doomed = std::move(transfers);
        transfers.clear();
        for (auto& [id, t] : doomed) detach(*t);
        doomed.clear();
        if (multi) curl_multi_cleanup(multi);  // may still report sockets to drop: the loop is alive
        multi = nullptr;
        for (auto& [fd, watch] : watches) loop.unwatchFd(watch);
        watches.clear();
        curlTimer.reset();
        if (cookieView) curl_easy_cleanup(cookieView);
        cookieView = nullptr;
        if (share) curl_share_cleanup(share);
        share = nullptr;
    }

    void detach(Transfer& t) noexcept {
        if (!t.easy) return;
        curl_multi_remove_handle(multi, t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
        t.headerList.reset();
        t.connectTo.reset();
    }

    // --- curl's callbacks: record only, never drive curl, never throw.

    static int onCurlSocket(CURL*, curl_socket_t s, int what, void* userp, void*) noexcept {
        auto* self = static_cast<Impl*>(userp);
        auto it = self->watches.find(s);
        if (what == CURL_POLL_REMOVE) {
            if (it != self->watches.end()) {
                self->loop.unwatchFd(it->second);
                self->watches.erase(it);
            }
            return 0;
        }
        unsigned events = 0;
        if (what == CURL_POLL_IN || what == CURL_POLL_INOUT) events |= FdReadable;
        if (what == CURL_POLL_OUT || what == CURL_POLL_INOUT) events |= FdWritable;
        if (it != self->watches.end()) {
            self->loop.setWatchEvents(it->second, events);
            return 0;
        }
        try {
            const WatchHandle watch = self->loop.watchFd(s, events, weakly(self, &Impl::onSocketReady));
            self->watches.emplace(s, watch);
            return 0;
        } catch (...) {
            self->callbackFailure = std::current_exception();
            return -1;
        }
    }

    static int onCurlTimer(CURLM*, long timeoutMs, void* userp) noexcept {
        auto* self = static_cast<Impl*>(userp);
        self->curlTimer.reset();
        if (timeoutMs < 0) return 0;  // -1: curl wants no timer
        try {
            self->curlTimer = self->loop.setRealTimeout(timeoutMs, weakly(self, &Impl::onTimeout));
            return 0;
        } catch (...) {
            self->callbackFailure = std::current_exception();
            return -1;
        }
    }

    static size_t onCurlWrite(char* data, size_t size, size_t count, void* userp) noexcept {
        auto* t = static_cast<Transfer*>(userp);
        try {
            t->body.append(data, size * count);
            t->touched = true;
            return size * count;
        } catch (...) {
            t->recordFailure = std::current_exception();
            return CURL_WRITEFUNC_ERROR;
        }
    }

    static size_t onCurlHeader(char* data, size_t size, size_t count, void* userp) noexcept {
        auto* t = static_cast<Transfer*>(userp);
        const std::string_view line(data, size * count);
        try {
            if (line.starts_with("HTTP/")) {
                // A new response (after a redirect or an interim 100): its headers replace the last ones.
                t->headers.clear();
                t->inHeaderBlock = true;
                const std::size_t sp = line.find(' ');
                int code = 0;
                if (sp != line.npos) std::from_chars(line.data() + sp + 1, line.data() + line.size(), code);
                t->status = code;
            } else if (trim(line).empty()) {
                t->inHeaderBlock = false;
            } else if (const std::size_t colon = line.find(':'); colon != line.npos && t->inHeaderBlock) {
                t->headers.push_back(HttpHeader{trim(line.substr(0, colon)), trim(line.substr(colon + 1))});
            }
            t->touched = true;
            return size * count;
        } catch (...) {
            t->recordFailure = std::current_exception();
            return 0;
        }
    }

    // --- driven by the loop

    void onSocketReady(int fd, unsigned ready) {
        int mask = 0;
        if (ready & FdReadable) mask |= CURL_CSELECT_IN;
        if (ready & FdWritable) mask |= CURL_CSELECT_OUT;
        if (ready & FdError) mask |= CURL_CSELECT_ERR;
        int running = 0;
        curl_multi_socket_action(multi, fd, mask, &running);
        afterCurl();
    }

    void onTimeout() {
        curlTimer = {};
        int running = 0;
        curl_multi_socket_action(multi, CURL_SOCKET_TIMEOUT, 0, &running);
        afterCurl();
    }

    // Hands on what curl's callbacks recorded, as later tasks of the loop.
    void afterCurl() {
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
            if (t) finish(*t, msg->data.result);
        }
        for (auto& [id, tp] : transfers) {
            Transfer& t = *tp;
            if (t.finished || !t.touched) continue;
            t.touched = false;
            curl_off_t length = -1;
            curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
            t.total = length > 0 ? static_cast<uint64_t>(length) : 0;
            if (t.body.empty()) continue;
            if (!t.statusPosted) postStatus(t);
            postProgress(t);
        }
    }

    void finish(Transfer& t, CURLcode code) {
        char* url = nullptr;
        curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &url);
        if (url) t.effectiveUrl = url;
        long responseCode = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &responseCode);
        if (responseCode > 0) t.status = static_cast<int>(responseCode);
        curl_off_t length = -1;
        curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        if (length > 0) t.total = static_cast<uint64_t>(length);
        detach(t);
        t.finished = true;
        if (code != CURLE_OK) {
            HttpError e;
            e.kind = t.recordFailure ? HttpErrorKind::Transfer : kindOf(code);
            e.curlCode = static_cast<int>(code);
            std::string detail =
                t.recordFailure ? "receiving failed: " + errorMessage(t.recordFailure).str() : t.errorBuffer;
            if (callbackFailure) {
                detail +=
                    (detail.empty() ? "" : "; ") + ("the loop refused curl: " + errorMessage(callbackFailure).str());
                callbackFailure = nullptr;
            }
            if (detail.empty()) detail = curl_easy_strerror(code);
            e.message =
                std::string(httpErrorKindName(e.kind)) + " (" + addressForMessages(t.request.url) + "): " + detail;
            t.error = std::move(e);
            postEnd(t);
            return;
        }
        if (t.total == 0) t.total = t.body.size();
        if (!t.statusPosted) postStatus(t);
        if (t.body.size() != t.reportedLoaded) postProgress(t);
        postEnd(t);
    }

    template <class F>
    void post(const Transfer& t, F fn) {
        loop.later(weakly(this, [id = t.id, fn = std::move(fn)](auto* self) {
            auto it = self->transfers.find(id);
            if (it == self->transfers.end()) return;  // cancelled
            fn(*self, *it->second);
        }));
    }

    void postStatus(Transfer& t) {
        t.statusPosted = true;
        post(t, [](Impl&, Transfer& tr) {
            auto cb = tr.callbacks.onStatus;  // copies: the callback may cancel its own transfer
            if (cb) cb(tr.status, HttpHeaders(tr.headers));
        });
    }

    void postProgress(Transfer& t) {
        if (t.progressQueued) return;  // one queued report carries the latest count
        t.progressQueued = true;
        post(t, [](Impl&, Transfer& tr) {
            tr.progressQueued = false;
            const uint64_t loaded = tr.body.size();
            if (loaded == tr.reportedLoaded) return;
            tr.reportedLoaded = loaded;
            auto cb = tr.callbacks.onProgress;
            if (cb) cb(loaded, tr.total);
        });
    }

    void postEnd(Transfer& t) {
        post(t, [](Impl& self, Transfer& tr) {
            auto node = self.transfers.extract(tr.id);
            Transfer& done = *node.mapped();
            if (done.error) {
                if (done.callbacks.onError) done.callbacks.onError(*done.error);
                return;
            }
            HttpResponse response{done.status, std::move(done.headers), std::move(done.body),
                                  std::move(done.effectiveUrl)};
            if (done.callbacks.onComplete) done.callbacks.onComplete(std::move(response));
        });
    }

    // --- requests

    TransferHandle start(HttpRequest request, HttpCallbacks callbacks) {
        if (request.url.empty()) throw Error(Text("HttpClient: a request needs an address"));
        if (request.method != "GET" && request.method != "POST")
            throw Error(Text("HttpClient: unsupported method " + request.method));
        if (unsafeHeaderText(request.url)) throw Error(Text("HttpClient: the address contains a line break"));
        for (const auto& h : request.headers) {
            if (!validHeaderName(h.name) || unsafeHeaderText(h.value))
                throw Error(Text("HttpClient: invalid request header " + h.name));
        }
        if (unsafeHeaderText(request.contentType)) throw Error(Text("HttpClient: invalid content type"));

        auto t = std::make_unique<Transfer>();
        t->id = nextId++;
        t->request = std::move(request);
        t->callbacks = std::move(callbacks);
        t->easy = curl_easy_init();
        if (!t->easy) throw Error(Text("HttpClient: curl could not make a transfer"));
        try {
            configure(*t);
        } catch (...) {
            curl_easy_cleanup(t->easy);
            throw;
        }
        if (curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
            curl_easy_cleanup(t->easy);
            throw Error(Text("HttpClient: curl refused the transfer"));
        }
        const TransferHandle handle{t->id};
        transfers.emplace(t->id, std::move(t));
        return handle;
    }

    void configure(Transfer& t) {
        CURL* e = t.easy;
        const HttpRequest& r = t.request;
        curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
        curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
        curl_easy_setopt(e, CURLOPT_NOPROXY, "*");
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!caPem.empty()) {
            curl_blob blob{caPem.data(), caPem.size(), CURL_BLOB_COPY};
            curl_easy_setopt(e, CURLOPT_CAINFO_BLOB, &blob);
        }
        curl_easy_setopt(e, CURLOPT_SHARE, share);
        curl_easy_setopt(e, CURLOPT_COOKIEFILE, "");  // the in-memory jar, never a file
        curl_easy_setopt(e, CURLOPT_USERAGENT, userAgent.c_str());
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::onCurlWrite);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Impl::onCurlHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
        const int64_t timeout = r.timeoutMs.value_or(defaultTimeout);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<int64_t>(timeout, 0)));
        if (connectTo) {
            t.connectTo = connectTo;
            curl_easy_setopt(e, CURLOPT_CONNECT_TO, t.connectTo.get());
        }

        Slist list;
        for (const auto& h : r.headers) list = appendOrThrow(std::move(list), h.name + ": " + h.value);
        if (r.method == "POST") {
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
            if (!r.contentType.empty()) list = appendOrThrow(std::move(list), "Content-Type: " + r.contentType);
            // No 100-continue round trip: servers that ignore it would stall every larger POST.
            list = appendOrThrow(std::move(list), "Expect:");
        } else {
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        }
        t.headerList = std::move(list);
        if (t.headerList) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList.get());
    }

    bool cancel(uint64_t id) noexcept {
        auto it = transfers.find(id);
        if (it == transfers.end()) return false;
        // The transfer dies after it has left the table: its callbacks' owners may cancel again.
        std::unique_ptr<Transfer> doomed = std::move(it->second);
        transfers.erase(it);
        detach(*doomed);
        return true;
    }

    void rebuildConnectTo() {
        Slist list;
        for (const auto& line : connectToLines) list = appendOrThrow(std::move(list), line);
        connectTo = std::shared_ptr<curl_slist>(list.release(), SlistDeleter{});
    }
};

HttpClient::HttpClient(EventLoop& loop) : impl_(std::make_shared<Impl>(loop)) {}

HttpClient::~HttpClient() = default;

HttpClient& HttpClient::of(Runtime& runtime) {
    return runtime.lazy<HttpClient>([&runtime] { return std::make_shared<HttpClient>(EventLoop::of(runtime)); });
}

TransferHandle HttpClient::start(HttpRequest request, HttpCallbacks callbacks) {
    return impl_->start(std::move(request), std::move(callbacks));
}

bool HttpClient::cancel(TransferHandle transfer) noexcept {
    return impl_->cancel(transfer.id);
}

std::size_t HttpClient::activeTransfers() const noexcept {
    return impl_->transfers.size();
}

void HttpClient::addConnectTo(std::string_view host, int port, std::string_view toHost, int toPort) {
    const auto bad = [](std::string_view s) {
        return s.empty() || s.find_first_of(std::string_view(":\r\n\0 ", 5)) != s.npos;
    };
    // IPv6 literals would need brackets; loopback tests use 127.0.0.1.
    if (bad(host) || bad(toHost) || port <= 0 || port > 65535 || toPort <= 0 || toPort > 65535)
        throw Error(Text("HttpClient: invalid connect-to rule"));
    impl_->connectToLines.push_back(std::string(host) + ":" + std::to_string(port) + ":" + std::string(toHost) + ":" +
                                    std::to_string(toPort));
    impl_->rebuildConnectTo();
}

std::string HttpClient::connectTarget(std::string_view host, int port) const {
    const std::string prefix = std::string(host) + ":" + std::to_string(port) + ":";
    std::string target;
    // curl takes the first rule that matches.
    for (const auto& line : impl_->connectToLines) {
        if (line.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string rest = line.substr(prefix.size());
        target = rest.substr(0, rest.rfind(':'));
        break;
    }
    return target;
}

void HttpClient::clearConnectTo() {
    impl_->connectToLines.clear();
    impl_->connectTo.reset();
}

void HttpClient::setCaCertificates(std::string pem) {
    impl_->caPem = std::move(pem);
}

void HttpClient::setDefaultTimeoutMs(int64_t ms) {
    impl_->defaultTimeout = std::max<int64_t>(ms, 0);
}

void HttpClient::setUserAgent(std::string userAgent) {
    if (unsafeHeaderText(userAgent)) throw Error(Text("HttpClient: invalid user agent"));
    impl_->userAgent = std::move(userAgent);
}

std::vector<HttpCookie> HttpClient::cookies() const {
    std::vector<HttpCookie> out;
    curl_slist* list = nullptr;
    if (curl_easy_getinfo(impl_->cookieView, CURLINFO_COOKIELIST, &list) != CURLE_OK) return out;
    Slist owned(list);
    for (curl_slist* item = list; item; item = item->next) {
        // Netscape cookie-file line: domain, subdomains, path, secure, expires, name, value.
        std::string_view line(item->data);
        std::vector<std::string_view> fields;
        for (std::size_t pos = 0;;) {
            const std::size_t tab = line.find('\t', pos);
            fields.push_back(line.substr(pos, tab == line.npos ? line.npos : tab - pos));
            if (tab == line.npos) break;
            pos = tab + 1;
        }
        if (fields.size() < 7) continue;
        HttpCookie c;
        std::string_view domain = fields[0];
        if (domain.starts_with("#HttpOnly_")) {
            c.httpOnly = true;
            domain.remove_prefix(10);
        }
        if (domain.starts_with('.')) domain.remove_prefix(1);
        c.domain = std::string(domain);
        c.includeSubdomains = fields[1] == "TRUE";
        c.path = std::string(fields[2]);
        c.secure = fields[3] == "TRUE";
        std::from_chars(fields[4].data(), fields[4].data() + fields[4].size(), c.expires);
        c.name = std::string(fields[5]);
        c.value = std::string(fields[6]);
        out.push_back(std::move(c));
    }
    return out;
}

void HttpClient::clearCookies() {
    curl_easy_setopt(impl_->cookieView, CURLOPT_COOKIELIST, "ALL");
}

}  // namespace kalvo::platform
