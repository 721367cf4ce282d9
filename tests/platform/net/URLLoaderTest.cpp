#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LoopbackHttpServer.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/net/URLLoader.h"
#include "platform/value/ByteArray.h"

namespace kalvo::platform {
namespace {

using testing::LoopbackHttpServer;

class URLLoaderTest : public ::testing::Test {
protected:
    EventLoop loop{std::make_shared<ManualClock>(), 5};
    LoopbackHttpServer http;
    HttpClient client{loop};
    std::vector<std::string> events;
    std::optional<URLLoaderError> failure;

    void SetUp() override {
        auto& s = http.server();
        s.Get("/text", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("\xEF\xBB\xBFh\xC3\xA9llo " + req.get_param_value("a") + req.get_header_value("Cookie"),
                            "text/plain; charset=utf-8");
        });
        s.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        s.Get("/login", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Set-Cookie", "ac=token123; Path=/");
            res.set_content("", "text/plain");
        });
        s.Get("/held", [this](const httplib::Request&, httplib::Response& res) {
            http.gate().wait();
            res.set_content("held", "text/plain");
        });
        http.start();
        client.addConnectTo("www.kalvo.example", 80, "127.0.0.1", http.port());
    }

    void listen(URLLoader& loader, const std::string& tag = "") {
        loader.onHttpStatus = [this, tag](int status) { events.push_back(tag + "status " + std::to_string(status)); };
        loader.onProgress = [this, tag](uint64_t, uint64_t) {
            if (events.empty() || events.back() != tag + "progress") events.push_back(tag + "progress");
        };
        loader.onComplete = [this, tag] { events.push_back(tag + "complete"); };
        loader.onIoError = [this, tag](const URLLoaderError& e) {
            events.push_back(tag + "ioError");
            failure = e;
        };
    }
    bool ended(const std::string& tag = "") {
        return loop.runUntil(
            [&] { return !events.empty() && (events.back() == tag + "complete" || events.back() == tag + "ioError"); },
            10000);
    }
};

TEST_F(URLLoaderTest, LoadsTextOrBytesWithGetDataAsQuery) {
    URLLoader loader(client);
    listen(loader);
    URLRequest req("http://www.kalvo.example/text");
    req.data = "a=1";
    loader.load(req);
    EXPECT_TRUE(loader.isLoading());
    ASSERT_TRUE(ended());
    EXPECT_EQ(events, (std::vector<std::string>{"status 200", "progress", "complete"}));
    EXPECT_FALSE(loader.isLoading());
    EXPECT_TRUE(loader.data().isText());
    EXPECT_EQ(loader.text(), "h\xC3\xA9llo 1");
    EXPECT_EQ(loader.bytesLoaded(), loader.bytes().size());
    EXPECT_EQ(loader.bytesTotal(), loader.bytes().size());

    loader.dataFormat = URLLoaderDataFormat::Binary;
    auto bytes = std::dynamic_pointer_cast<ByteArray>(loader.data().asObject());
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->length(), loader.bytes().size());
    EXPECT_EQ(bytes->bytes()[0], 0xEF);
}

TEST_F(URLLoaderTest, PostSendsDataWithTheFormContentType) {
    URLLoader loader(client);
    listen(loader);
    URLRequest req("http://www.kalvo.example/form");
    req.method = "POST";
    req.data = "x=1&y=2";
    loader.load(req);
    ASSERT_TRUE(ended());
    EXPECT_EQ(loader.text(), "application/x-www-form-urlencoded|x=1&y=2");
}

TEST_F(URLLoaderTest, FailuresReachTheOwnerAsStatusThenIoError) {
    struct Case {
        std::string url;
        std::string status;
        int failureStatus;
        bool transport;
    };
    const std::vector<Case> cases = {
        {"http://www.kalvo.example/missing", "status 404", 404, false},
        {"http://127.0.0.1:1/nothing-listens", "status 0", 0, true},
    };
    for (const auto& c : cases) {
        events.clear();
        failure.reset();
        URLLoader loader(client);
        listen(loader);
        loader.load(URLRequest(c.url));
        ASSERT_TRUE(ended()) << c.url;
        EXPECT_EQ(events.front(), c.status);
        EXPECT_EQ(events.back(), "ioError");
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->status, c.failureStatus);
        EXPECT_EQ(failure->transport.has_value(), c.transport) << failure->text;
        EXPECT_TRUE(loader.data().isUndefined());
    }
}

TEST_F(URLLoaderTest, ASecondLoadReplacesTheFirstAndCloseIsSilent) {
    URLLoader loader(client);
    listen(loader);
    loader.load(URLRequest("http://www.kalvo.example/held"));
    ASSERT_TRUE(loop.runUntil([&] { return http.gate().waiting() == 1; }, 10000));
    loader.load(URLRequest("http://www.kalvo.example/text"));
    ASSERT_TRUE(ended());
    EXPECT_EQ(loader.text(), "h\xC3\xA9llo ");
    EXPECT_EQ(client.activeTransfers(), 0u);

    events.clear();
    {
        URLLoader dropped(client);
        listen(dropped);
        dropped.load(URLRequest("http://www.kalvo.example/held"));
        ASSERT_TRUE(loop.runUntil([&] { return http.gate().waiting() == 2; }, 10000));
    }
    http.gate().open();
    loop.runUntil([] { return false; }, 100);
    EXPECT_TRUE(events.empty());
}

TEST_F(URLLoaderTest, ACookieSetForOneLoaderIsSentByAnotherToTheSameHost) {
    URLLoader login(client);
    listen(login, "login ");
    login.load(URLRequest("http://www.kalvo.example/login"));
    ASSERT_TRUE(ended("login "));
    URLLoader next(client);
    listen(next, "next ");
    next.load(URLRequest("http://www.kalvo.example/text"));
    ASSERT_TRUE(ended("next "));
    EXPECT_EQ(next.text(), "h\xC3\xA9llo ac=token123");
}

// A handler may reset or replace its own slot, or drop its loader, and still go on with what its
// closure holds (here a text on the heap, which would be freed under it if the slot were called
// in place).
TEST_F(URLLoaderTest, AHandlerMayResetOrReplaceItsOwnSlotOrDropItsLoaderAndGoOn) {
    enum class Act { Reset, Replace, Drop };
    struct Case {
        const char* path;
        std::string slot;
        Act act;
        std::vector<std::string> expected;
    };
    const std::string note(64, 'n');
    const std::vector<Case> cases = {
        {"/text", "status", Act::Reset, {"status " + note, "complete"}},
        {"/text", "status", Act::Drop, {"status " + note}},
        {"/text", "complete", Act::Reset, {"status", "complete " + note}},
        {"/text", "complete", Act::Replace, {"status", "complete " + note}},
        {"/text", "complete", Act::Drop, {"status", "complete " + note}},
        {"/missing", "ioError", Act::Reset, {"status", "ioError " + note}},
        {"/missing", "ioError", Act::Drop, {"status", "ioError " + note}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.slot + " " + std::to_string(static_cast<int>(c.act)));
        events.clear();
        auto loader = std::make_unique<URLLoader>(client);
        auto act = [&loader, &c](auto& slot) {
            if (c.act == Act::Reset) slot = nullptr;
            if (c.act == Act::Replace) slot = [](auto&&...) {};
            if (c.act == Act::Drop) loader.reset();
        };
        auto plain = [this](const std::string& event) { return [this, event](auto&&...) { events.push_back(event); }; };
        loader->onHttpStatus = plain("status");
        loader->onComplete = plain("complete");
        loader->onIoError = plain("ioError");
        URLLoader& l = *loader;
        if (c.slot == "status")
            l.onHttpStatus = [this, &l, act, note](int) {
                act(l.onHttpStatus);
                events.push_back("status " + note);
            };
        if (c.slot == "complete")
            l.onComplete = [this, &l, act, note] {
                act(l.onComplete);
                events.push_back("complete " + note);
            };
        if (c.slot == "ioError")
            l.onIoError = [this, &l, act, note](const URLLoaderError&) {
                act(l.onIoError);
                events.push_back("ioError " + note);
            };
        l.load(URLRequest(std::string("http://www.kalvo.example") + c.path));
        ASSERT_TRUE(
            loop.runUntil([&] { return events.size() == c.expected.size() && client.activeTransfers() == 0; }, 10000));
        // Nothing more arrives, from a dropped loader least of all.
        loop.runOnce();
        EXPECT_EQ(events, c.expected);
    }
}

}  // namespace
}  // namespace kalvo::platform
