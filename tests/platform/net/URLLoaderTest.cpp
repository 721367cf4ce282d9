#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "LoopbackHttpServer.h"
#include "platform/events/HTTPStatusEvent.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/events/ProgressEvent.h"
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
    // Members are destroyed in reverse order, so the client goes while the server and the loop it
    // was given still exist, and the subscriptions below go before the vector their listeners
    // write to.
    HttpClient client{loop};
    std::vector<std::string> events;
    std::optional<URLLoaderError> failure;
    std::string failureText;  // what the "ioError" event said
    std::vector<Subscription> listening;

    void SetUp() override {
        auto& s = http.server();
        s.Get("/text", [](const httplib::Request& req, httplib::Response& res) {
            // The body opens with the three bytes of a UTF-8 byte order mark, so tests can tell
            // raw bytes from decoded text. The query value a and the Cookie header are echoed at
            // the end and add nothing when absent.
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
        // The port is known once start() has returned, so this has to come after it. It lets the
        // tests use URLs without a port, which mean port 80.
        client.addConnectTo("www.kalvo.example", 80, "127.0.0.1", http.port());
    }

    // The tag goes before each entry, so two loaders can share the list. The loader is captured by
    // reference and asked for its error on ioError, so it must be alive when that event is sent.
    void listen(URLLoader& loader, const std::string& tag = "") {
        listening.push_back(loader.addEventListener(Text(HTTPStatusEvent::HTTP_STATUS), [this, tag](Event& e) {
            events.push_back(tag + "status " + std::to_string(static_cast<HTTPStatusEvent&>(e).status));
        }));
        listening.push_back(loader.addEventListener(Text(ProgressEvent::PROGRESS), [this, tag](Event&) {
            // A body may arrive in any number of pieces, so a run of progress events counts as one
            // entry and the expected lists stay fixed.
            if (events.empty() || events.back() != tag + "progress") events.push_back(tag + "progress");
        }));
        listening.push_back(loader.addEventListener(Text(Event::COMPLETE),
                                                    [this, tag](Event&) { events.push_back(tag + "complete"); }));
        listening.push_back(loader.addEventListener(Text(IOErrorEvent::IO_ERROR), [this, tag, &loader](Event& e) {
            events.push_back(tag + "ioError");
            failure = loader.error();
            failureText = static_cast<IOErrorEvent&>(e).text.str();
        }));
    }
    // Looks at the last entry alone: an ending left over from an earlier load with the same tag
    // satisfies it at once, so clear the list before reusing it. The result is false if the limit
    // passes first.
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
    // The byte counts include the order mark: 3 for it, 6 for the accented word, 1 for the space
    // and 1 for the digit make 11, while the text above has 8.
    EXPECT_EQ(loader.bytesLoaded(), loader.bytes().size());
    EXPECT_EQ(loader.bytesTotal(), loader.bytes().size());

    // The format changes after the load has finished, so data() must build the ByteArray from the
    // bytes kept, mark included, without a second request.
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
        // Without this, ended() would see the ioError of the previous case and return before the
        // new load had done anything.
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
        EXPECT_EQ(failureText, failure->text);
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
        // The gate's count does not fall when a client gives up, so the held request of the first
        // load still counts and this one makes 2. The loader is destroyed at the end of this block
        // with its reply outstanding.
        ASSERT_TRUE(loop.runUntil([&] { return http.gate().waiting() == 2; }, 10000));
    }
    http.gate().open();
    // The condition is never true, so the loop runs for its full limit and gives the released
    // replies time to show up if a listener could still hear them.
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

// A listener may drop or replace its own registration, or drop its loader (owned by no shared_ptr),
// and still go on with what its closure holds (here a text on the heap, which would be freed under
// it if the listener were destroyed while it runs); after a drop no other listener hears more.
TEST_F(URLLoaderTest, AListenerMayDropOrReplaceItsOwnRegistrationOrDropItsLoaderAndGoOn) {
    enum class Act { Reset, Replace, Drop };
    struct Case {
        const char* path;
        std::string slot;
        Act act;
        std::vector<std::string> expected;
    };
    const std::string note(64, 'n');
    const std::vector<Case> cases = {
        {"/text", "status", Act::Reset, {"status " + note, "status too", "complete"}},
        {"/text", "status", Act::Drop, {"status " + note}},
        {"/text", "complete", Act::Reset, {"status", "complete " + note, "complete too"}},
        {"/text", "complete", Act::Replace, {"status", "complete " + note, "complete too"}},
        {"/text", "complete", Act::Drop, {"status", "complete " + note}},
        {"/missing", "ioError", Act::Reset, {"status", "ioError " + note, "ioError too"}},
        {"/missing", "ioError", Act::Drop, {"status", "ioError " + note}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.slot + " " + std::to_string(static_cast<int>(c.act)));
        events.clear();
        auto loader = std::make_unique<URLLoader>(client);
        URLLoader& l = *loader;
        const std::map<std::string, std::string> types = {{"status", HTTPStatusEvent::HTTP_STATUS},
                                                          {"complete", Event::COMPLETE},
                                                          {"ioError", IOErrorEvent::IO_ERROR}};
        Subscription own;
        // Runs inside the listener, by when own has been assigned. Replace puts in a listener that
        // records nothing, so its expected list is the same as for Reset.
        auto act = [&loader, &l, &c, &own, &types] {
            if (c.act == Act::Reset) own.reset();
            if (c.act == Act::Replace) own = l.addEventListener(Text(types.at(c.slot)), [](Event&) {});
            if (c.act == Act::Drop) loader.reset();
        };
        own = l.addEventListener(Text(types.at(c.slot)), [this, act, &c, note](Event&) {
            act();
            events.push_back(c.slot + " " + note);
        });
        // Registered after the acting listener: "too" hears the same event unless the loader went.
        for (const auto& [name, type] : types) {
            const std::string heard = name == c.slot ? name + " too" : name;
            listening.push_back(l.addEventListener(Text(type), [this, heard](Event&) { events.push_back(heard); }));
        }
        l.load(URLRequest(std::string("http://www.kalvo.example") + c.path));
        // ended() does not fit here, as the last entry may end in the note or in "too". Waiting
        // for the transfers as well makes sure the client is done with the request before the
        // lists are compared.
        ASSERT_TRUE(
            loop.runUntil([&] { return events.size() == c.expected.size() && client.activeTransfers() == 0; }, 10000));
        // Nothing more arrives, from a dropped loader least of all.
        loop.runOnce();
        EXPECT_EQ(events, c.expected);
    }
}

}  // namespace
}  // namespace kalvo::platform
