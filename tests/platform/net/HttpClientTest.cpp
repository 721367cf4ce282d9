/*
 * Checks the HTTP client against real sockets on the loopback interface, from plain round trips to
 * cancellation, cookies and shutdown. A Recorder supplies the callbacks for a transfer and stores
 * what they report, while the test thread turns the event loop until a response or an error is
 * there. Routes registered in SetUp echo request details back in headers, so a test can see what
 * was really sent. The /held route blocks at a gate, which lets a test act while a transfer is
 * known to be in progress.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LoopbackHttpServer.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/net/HttpClient.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace kalvo::platform {
namespace {

using testing::LoopbackHttpServer;

constexpr int64_t kWait = 10000;  // real milliseconds a loopback transfer may take at most

// Fills in just the address and leaves the other request fields at their defaults.
HttpRequest get(std::string url) {
    HttpRequest r;
    r.url = std::move(url);
    return r;
}

// What one transfer reported, in order.
struct Recorder {
    // Holds at most one "progress" in a row, so the list does not depend on how many pieces a body
    // arrived in.
    std::vector<std::string> events;
    int status = -1;
    HttpHeaders statusHeaders;
    std::vector<std::pair<uint64_t, uint64_t>> progress;
    std::optional<HttpResponse> response;
    std::optional<HttpError> error;

    // A transfer ends with either a response or an error, so one of them is enough to stop
    // waiting.
    bool done() const { return response.has_value() || error.has_value(); }
    // The callbacks capture this Recorder's address. It must not move, and it must live as long as
    // the transfer can still report.
    HttpCallbacks callbacks() {
        HttpCallbacks cb;
        cb.onStatus = [this](int s, const HttpHeaders& h) {
            events.push_back("status");
            status = s;
            statusHeaders = h;
        };
        cb.onProgress = [this](uint64_t loaded, uint64_t total) {
            if (events.empty() || events.back() != "progress") events.push_back("progress");
            progress.emplace_back(loaded, total);
        };
        cb.onComplete = [this](HttpResponse r) {
            events.push_back("complete");
            response = std::move(r);
        };
        cb.onError = [this](const HttpError& e) {
            events.push_back("error");
            error = e;
        };
        return cb;
    }
};

// A loopback port where nothing listens: bound, never listening, kept until the test ends.
class RefusingPort {
public:
    RefusingPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves the port at 0, which asks the system to pick a free one;
        // getsockname then tells which it was.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port_ = ntohs(a.sin_port);
    }
    // Closing gives the port back. Until then the bound socket keeps others from taking it, and
    // since it does not listen, a connection attempt is refused.
    ~RefusingPort() { ::close(fd_); }
    int port() const { return port_; }

private:
    int fd_ = -1;
    // Stays 0 if bind or getsockname failed, which the test using it checks for before going on.
    int port_ = 0;
};

// The network runs on real time while the loop's own clock stands still.
class HttpClientTest : public ::testing::Test {
protected:
    // Declared ahead of the client, which is built on this loop and so has to be destroyed before
    // it.
    EventLoop loop{std::make_shared<ManualClock>(), 11};
    LoopbackHttpServer http;  // outlives the client, whose kept-alive connections close first
    HttpClient client{loop};

    void SetUp() override {
        auto& s = http.server();
        s.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("X-Seen", req.get_header_value("X-Test"));
            res.set_header("X-Host", req.get_header_value("Host"));
            res.set_header("X-Cookie", req.get_header_value("Cookie"));
            // The length 6 keeps the zero byte and the "it" behind it. With q=%21, which decodes
            // to "!", the reply is 7 bytes long.
            res.set_content(std::string("got\0it", 6) + req.get_param_value("q"), "application/octet-stream");
        });
        s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("X-Type", req.get_header_value("Content-Type"));
            res.set_content(req.body, "application/octet-stream");
        });
        s.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("status page", "text/plain");
        });
        s.Get(R"(/n/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("body " + std::string(req.matches[1]), "text/plain");
        });
        s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(3 * 1024 * 1024, 'x'), "application/octet-stream");
        });
        // The handler waits on the server's side until a test opens the gate, so the client sees
        // an accepted request without a reply.
        s.Get("/held", [this](const httplib::Request&, httplib::Response& res) {
            http.gate().wait();
            res.set_content("finally", "text/plain");
        });
        s.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/n/7"); });
        s.Get("/set-cookies", [](const httplib::Request&, httplib::Response& res) {
            // No Domain attribute is given, so the cookie belongs to the exact host that sent it.
            res.set_header("Set-Cookie", "ac=s3cr3t-session; Path=/; HttpOnly");
            res.set_content("ok", "text/plain");
        });
        http.start();
    }

    // Returns false when the transfer has not ended within kWait, so a hanging transfer fails the
    // test instead of blocking it.
    bool waitFor(const Recorder& r) {
        return loop.runUntil([&] { return r.done(); }, kWait);
    }
};

TEST_F(HttpClientTest, GetRoundTripWithHeadersAndBinaryBody) {
    Recorder r;
    HttpRequest req;
    req.url = http.url("/echo?q=%21");
    req.headers.push_back({"X-Test", "abc"});
    client.start(req, r.callbacks());
    loop.runOnce();
    EXPECT_TRUE(r.events.empty()) << "nothing may arrive in the turn of the request";
    ASSERT_TRUE(waitFor(r));
    ASSERT_TRUE(r.response) << r.error->message;
    EXPECT_EQ(r.response->status, 200);
    EXPECT_EQ(r.response->body, std::string("got\0it!", 7));
    // The server wrote the name as "X-Seen"; finding it in lower case shows that the lookup
    // ignores case.
    EXPECT_EQ(findHeader(r.response->headers, "x-seen"), "abc");
    EXPECT_EQ(r.status, 200);
    // The headers are already complete when the status is reported, before any of the body is.
    EXPECT_EQ(findHeader(r.statusHeaders, "X-Seen"), "abc");
    EXPECT_EQ(r.events, (std::vector<std::string>{"status", "progress", "complete"}));
    EXPECT_EQ(r.progress.back(), (std::pair<uint64_t, uint64_t>{7, 7}));
    EXPECT_EQ(client.activeTransfers(), 0u);
    EXPECT_EQ(loop.getTimer(), 0) << "the manual clock stood still";
}

TEST_F(HttpClientTest, PostSendsBodyBytesAndContentType) {
    // Three raw bytes and seven characters make 10. The leading zero byte would end a plain C
    // string at once, and 0xFF cannot occur in UTF-8, so any treatment as text would show.
    const std::string body("\x00\x01\xff binary", 10);
    Recorder r;
    HttpRequest req;
    req.url = http.url("/echo");
    req.method = "POST";
    req.body = body;
    req.contentType = "application/x-amf";
    client.start(req, r.callbacks());
    ASSERT_TRUE(waitFor(r));
    ASSERT_TRUE(r.response) << r.error->message;
    EXPECT_EQ(r.response->body, body);
    EXPECT_EQ(findHeader(r.response->headers, "X-Type"), "application/x-amf");

    Recorder large;  // big enough that curl would otherwise ask for 100-continue
    req.body = std::string(200000, 'b');
    client.start(req, large.callbacks());
    ASSERT_TRUE(waitFor(large));
    ASSERT_TRUE(large.response);
    EXPECT_EQ(large.response->body.size(), 200000u);
}

// An error status still comes through onComplete with its body. The error callback is kept for
// transfers that got no usable HTTP reply.
TEST_F(HttpClientTest, ServerErrorStatusesAreResponsesNotTransportErrors) {
    for (int status : {404, 500, 503}) {
        Recorder r;
        client.start(get(http.url("/status/" + std::to_string(status))), r.callbacks());
        ASSERT_TRUE(waitFor(r));
        ASSERT_TRUE(r.response) << status;
        EXPECT_EQ(r.response->status, status);
        EXPECT_EQ(r.status, status);
        EXPECT_EQ(r.response->body, "status page");
    }
}

TEST_F(HttpClientTest, RedirectsAreFollowed) {
    Recorder r;
    client.start(get(http.url("/redirect")), r.callbacks());
    ASSERT_TRUE(waitFor(r));
    ASSERT_TRUE(r.response);
    EXPECT_EQ(r.response->status, 200);
    EXPECT_EQ(r.response->body, "body 7");
    // The effective address is that of the last request in the chain, not the one passed to start.
    EXPECT_EQ(r.response->effectiveUrl, http.url("/n/7"));
    // The Recorder overwrites its status with each report, so this is the latest one and belongs
    // to the target page.
    EXPECT_EQ(r.status, 200);
}

TEST_F(HttpClientTest, TransportFailuresAreErrorsWithAClearMessage) {
    RefusingPort refusing;
    ASSERT_GT(refusing.port(), 0);
    struct Case {
        std::string url;
        HttpErrorKind kind;
        std::string inMessage;
    };
    // The four cases fail at different stages: connecting, resolving a name under the reserved
    // .invalid domain, a TLS handshake with a server that speaks plain HTTP, and a scheme the
    // client does not accept. The last is reported through onError too and does not throw from
    // start.
    const std::vector<Case> cases = {
        {"http://127.0.0.1:" + std::to_string(refusing.port()) + "/x?token=secret", HttpErrorKind::Connect,
         "connection refused"},
        {"http://no-such-host.invalid/x?token=secret", HttpErrorKind::Resolve, "could not resolve host"},
        {"https://127.0.0.1:" + std::to_string(http.port()) + "/n/1?token=secret", HttpErrorKind::Tls, "TLS"},
        {"file:///etc/passwd?token=secret", HttpErrorKind::BadUrl, "bad address"},
    };
    for (const auto& c : cases) {
        Recorder r;
        client.start(get(c.url), r.callbacks());
        ASSERT_TRUE(waitFor(r)) << c.url;
        ASSERT_TRUE(r.error) << c.url;
        EXPECT_EQ(r.error->kind, c.kind) << r.error->message;
        EXPECT_NE(r.error->message.find(c.inMessage), std::string::npos) << r.error->message;
        EXPECT_EQ(r.error->message.find("secret"), std::string::npos) << "the query stays out: " << r.error->message;
        // The error is the sole report; no status or progress comes before it.
        EXPECT_EQ(r.events, (std::vector<std::string>{"error"}));
    }
}

TEST_F(HttpClientTest, HeldReplyTimesOutOnTheRealClock) {
    Recorder r;
    HttpRequest req = get(http.url("/held"));
    // Far below kWait, so the transfer's own limit ends the wait. The loop's clock does not move,
    // so the 150 ms must be measured elsewhere.
    req.timeoutMs = 150;
    client.start(req, r.callbacks());
    ASSERT_TRUE(waitFor(r));
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->kind, HttpErrorKind::Timeout) << r.error->message;
    EXPECT_EQ(loop.getTimer(), 0);
}

TEST_F(HttpClientTest, CancelledTransferNeverCallsBack) {
    Recorder r;
    const TransferHandle t = client.start(get(http.url("/held")), r.callbacks());
    // Once the handler is at the gate the request has reached the server, so the cancel meets a
    // transfer that is waiting for its reply.
    ASSERT_TRUE(loop.runUntil([&] { return http.gate().waiting() == 1; }, kWait));
    EXPECT_TRUE(client.cancel(t));
    // The handle is spent after the first cancel, and a second one reports that there was nothing
    // to end.
    EXPECT_FALSE(client.cancel(t));
    http.gate().open();
    // With the gate open the reply could now arrive; running the loop for a while gives a stray
    // callback time to appear.
    loop.runUntil([] { return false; }, 100);
    EXPECT_TRUE(r.events.empty());

    // Cancelled from its own progress report, in the middle of a large body.
    Recorder mid;
    // Declared before the callback that refers to it and filled in when start returns. This works
    // because no callback runs inside start.
    TransferHandle big;
    HttpCallbacks cb = mid.callbacks();
    // Replaces the Recorder's own progress callback. This one adds an entry on every call, so a
    // second report after the cancel would show in the list.
    cb.onProgress = [&](uint64_t, uint64_t) {
        mid.events.push_back("progress");
        client.cancel(big);
    };
    big = client.start(get(http.url("/big")), std::move(cb));
    ASSERT_TRUE(loop.runUntil([&] { return !mid.events.empty() && mid.events.back() == "progress"; }, kWait));
    loop.runUntil([] { return false; }, 100);
    EXPECT_EQ(mid.events, (std::vector<std::string>{"status", "progress"}));
    EXPECT_EQ(client.activeTransfers(), 0u);

    // A small reply is usually complete before its status is handed on: its queued end is dropped.
    Recorder small;
    TransferHandle quick;
    HttpCallbacks scb = small.callbacks();
    // Cancels from the first callback of all, so neither progress nor completion may follow
    // although the reply may already be in.
    scb.onStatus = [&](int, const HttpHeaders&) {
        small.events.push_back("status");
        client.cancel(quick);
    };
    quick = client.start(get(http.url("/n/1")), std::move(scb));
    ASSERT_TRUE(loop.runUntil([&] { return !small.events.empty(); }, kWait));
    loop.runUntil([] { return false; }, 50);
    EXPECT_EQ(small.events, (std::vector<std::string>{"status"}));
}

TEST_F(HttpClientTest, ProgressGrowsToTheAnnouncedTotal) {
    Recorder r;
    client.start(get(http.url("/big")), r.callbacks());
    ASSERT_TRUE(waitFor(r));
    ASSERT_TRUE(r.response);
    const uint64_t size = 3 * 1024 * 1024;
    ASSERT_FALSE(r.progress.empty());
    for (std::size_t i = 0; i < r.progress.size(); ++i) {
        // The total is known from the first report on, 3145728 bytes, and stays the same.
        EXPECT_EQ(r.progress[i].second, size);
        if (i > 0) {
            // Strictly greater: a report without new bytes would fail here.
            EXPECT_GT(r.progress[i].first, r.progress[i - 1].first);
        }
    }
    EXPECT_EQ(r.progress.back().first, size);
    EXPECT_EQ(r.events.back(), "complete");
}

TEST_F(HttpClientTest, SeveralTransfersRunAtOnce) {
    // Sized once and not grown afterwards, because the callbacks point into its elements and a
    // reallocation would move them.
    std::vector<Recorder> r(12);
    for (std::size_t i = 0; i < r.size(); ++i) client.start(get(http.url("/n/" + std::to_string(i))), r[i].callbacks());
    // Transfers count as active as soon as start returns, before the loop has turned.
    EXPECT_EQ(client.activeTransfers(), r.size());
    ASSERT_TRUE(
        loop.runUntil([&] { return std::all_of(r.begin(), r.end(), [](auto& x) { return x.done(); }); }, kWait));
    for (std::size_t i = 0; i < r.size(); ++i) {
        ASSERT_TRUE(r[i].response);
        EXPECT_EQ(r[i].response->body, "body " + std::to_string(i));
    }
}

TEST_F(HttpClientTest, ConnectToSendsAProductionLookingHostToLoopback) {
    // Changes just where the connection goes. The Host header and the effective address below keep
    // the name and port of the request.
    client.addConnectTo("www.kalvo.example", 8443, "127.0.0.1", http.port());
    Recorder r;
    client.start(get("http://www.kalvo.example:8443/echo"), r.callbacks());
    ASSERT_TRUE(waitFor(r));
    ASSERT_TRUE(r.response) << r.error->message;
    EXPECT_EQ(findHeader(r.response->headers, "X-Host"), "www.kalvo.example:8443");
    EXPECT_EQ(r.response->effectiveUrl, "http://www.kalvo.example:8443/echo");
    // A host name containing a colon is refused with an exception.
    EXPECT_THROW(client.addConnectTo("bad:host", 1, "127.0.0.1", 2), Error);
}

TEST_F(HttpClientTest, CookiesAreKeptPerHostAndNotSentElsewhere) {
    // Both names lead to the same server, so a difference in the cookies sent can only come from
    // the client.
    client.addConnectTo("www.kalvo.example", 80, "127.0.0.1", http.port());
    client.addConnectTo("cdn.elsewhere.example", 80, "127.0.0.1", http.port());
    // Returns the Cookie header the server saw, as echoed by /echo. An absent header and an empty
    // one both give "", while a failed transfer gives "<failed>", so that it cannot pass for a
    // request without cookies.
    const auto cookieSent = [&](const std::string& url) {
        Recorder r;
        client.start(get(url), r.callbacks());
        EXPECT_TRUE(waitFor(r));
        return r.response ? findHeader(r.response->headers, "X-Cookie").value_or("") : "<failed>";
    };
    // The result is ignored; the call is made for the cookie it leaves in the jar.
    cookieSent("http://www.kalvo.example/set-cookies");
    EXPECT_EQ(cookieSent("http://www.kalvo.example/echo"), "ac=s3cr3t-session");
    EXPECT_EQ(cookieSent("http://cdn.elsewhere.example/echo"), "");

    const auto jar = client.cookies();
    ASSERT_EQ(jar.size(), 1u);
    EXPECT_EQ(jar[0].domain, "www.kalvo.example");
    EXPECT_FALSE(jar[0].includeSubdomains);
    EXPECT_TRUE(jar[0].httpOnly);
    EXPECT_EQ(jar[0].name, "ac");

    client.clearCookies();
    EXPECT_TRUE(client.cookies().empty());
    EXPECT_EQ(cookieSent("http://www.kalvo.example/echo"), "");

    HttpClient other(loop);  // each client has a jar of its own
    cookieSent("http://www.kalvo.example/set-cookies");
    EXPECT_TRUE(other.cookies().empty());
}

TEST_F(HttpClientTest, RequestsThatCannotBeSentAreRefusedAtOnce) {
    // Five copies of a valid request, each then spoiled in one way, so a refusal can be put down
    // to that one change.
    std::vector<HttpRequest> bad(5, get(http.url("/n/1")));
    bad[0].url = "";
    bad[1].method = "DELETE";
    // A line break inside a value would end the header and begin another one in the request.
    bad[2].headers = {{"X-Evil", "a\r\nInjected: yes"}};
    bad[3].headers = {{"Bad Name", "v"}};
    bad[4].url += "\r\nX: y";
    for (const auto& req : bad) {
        // These requests throw from start itself, so there is nothing to wait for, and the count
        // below shows that no transfer was left behind.
        Recorder r;
        EXPECT_THROW(client.start(req, r.callbacks()), Error) << req.url;
    }
    EXPECT_EQ(client.activeTransfers(), 0u);
}

TEST_F(HttpClientTest, DestroyingTheClientEndsItsTransfersSilently) {
    // Shared by both transfers and declared outside the block, so it outlives the client and would
    // catch a callback from either.
    Recorder r;
    {
        HttpClient shortLived(loop);
        shortLived.start(get(http.url("/held")), r.callbacks());
        shortLived.start(get(http.url("/held")), r.callbacks());
        // Both requests must be at the gate before the block ends, so that the destructor meets
        // two open transfers.
        ASSERT_TRUE(loop.runUntil([&] { return http.gate().waiting() == 2; }, kWait));
    }
    http.gate().open();
    loop.runUntil([] { return false; }, 100);
    EXPECT_TRUE(r.events.empty());
}

// Uses the runtime's own loop and client in place of the fixture's. Nobody moves a clock by hand
// here, so the interval can fire only if the loop's clock advances by itself.
TEST(HttpClientRealClockTest, HeldReplyDoesNotStopTimersOrOtherTransfers) {
    // Declared before the runtime and therefore destroyed after it, client included.
    LoopbackHttpServer http;
    http.server().Get("/held", [&](const httplib::Request&, httplib::Response& res) {
        http.gate().wait();
        res.set_content("late", "text/plain");
    });
    http.server().Get("/fast",
                      [](const httplib::Request&, httplib::Response& res) { res.set_content("fast", "text/plain"); });
    http.start();

    Runtime rt;
    EventLoop& loop = EventLoop::of(rt);
    HttpClient& client = HttpClient::of(rt);
    // Asking twice gives the same object, so there is one client per runtime.
    EXPECT_EQ(&HttpClient::of(rt), &client);

    Recorder held, fast;
    client.start(get(http.url("/held")), held.callbacks());
    ASSERT_TRUE(loop.runUntil([&] { return http.gate().waiting() == 1; }, kWait));
    int ticks = 0;
    auto tick = loop.setInterval(5, [&] { ++ticks; });
    client.start(get(http.url("/fast")), fast.callbacks());
    // Five ticks and a finished second transfer while the first is still held show that waiting
    // for a reply does not block the loop.
    ASSERT_TRUE(loop.runUntil([&] { return fast.done() && ticks >= 5; }, kWait));
    EXPECT_TRUE(fast.response);
    EXPECT_FALSE(held.done());

    http.gate().open();
    ASSERT_TRUE(loop.runUntil([&] { return held.done(); }, kWait));
    ASSERT_TRUE(held.response);
    EXPECT_EQ(held.response->body, "late");
}

}  // namespace
}  // namespace kalvo::platform
