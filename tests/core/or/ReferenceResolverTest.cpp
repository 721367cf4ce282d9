/*
 * Checks how the resolver batches name lookups, using an RPC manager that records calls and leaves
 * the replies to the test. Names asked for between two frame ticks are collected and sent in one
 * getRefs call at the next tick; the reply is matched back by name to the waiting responders. Time
 * moves when a test runs frames or advances the loop, so that has to happen before manager->calls
 * is inspected. Error lines are captured too, because one kind of bad reply is reported in the
 * log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/or/ReferenceResolver.h"
#include "domain/content/References.gen.h"
#include "domain/services/AccountingServices.gen.h"
#include "platform/log/Log.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

// Records what the stub sends; the test answers each call by hand.
class RecordingManager : public IKalvoRPCManager {
public:
    struct Call {
        std::string operation;
        std::vector<std::string> paths;
        std::shared_ptr<IResponder> responder;
    };
    std::vector<Call> calls;
    void callRemoteMethod(Text, Text operation, std::shared_ptr<IResponder> responder, Args args) override {
        // Paths stay empty when the first argument is missing or isn't an Array, so a call of
        // another shape is still recorded and fails the comparison in the test.
        Call c{operation.str(), {}, std::move(responder)};
        if (!args.empty())
            if (auto list = args[0].as<Array>())
                for (const Value& v : list->items()) c.paths.push_back(v.asText().str());
        calls.push_back(std::move(c));
    }
    void callRemoteMethodUninterceptable(Text d, Text o, std::shared_ptr<IResponder> r, Args a) override {
        callRemoteMethod(d, o, std::move(r), a);
    }
};

class ErrorLines : public LogTarget {
public:
    std::vector<std::string> lines;
    void logEvent(const LogEntry& e) override {
        if (e.level == LogEventLevel::ERROR) lines.push_back(e.message.str());
    }
};

// Collects outcomes in the order they arrive; a tag before the r: or f tells the askers apart. The
// responders capture this object's pointer, so it has to be alive when they are called.
struct Answers {
    std::vector<std::string> log;  // "r:<url>" or "f"
    std::shared_ptr<IResponder> responder(const std::string& tag = "") {
        return makeResponder([this, tag](const Value& v) { log.push_back(tag + "r:" + v.asText().str()); },
                             [this, tag](const Value& v) {
                                 EXPECT_TRUE(v.isUndefined() || v.isNull());
                                 log.push_back(tag + "f");
                             });
    }
};

Value ref(const std::string& uri, bool hasContent, const std::string& url) {
    auto r = std::make_shared<ResourceRef>();
    r->setUri(Text(uri));
    r->setHasContent(hasContent);
    // An address is set whenever there is content, even an empty one. So (uri, true, "") gives
    // content with an empty address, while (uri, false, "") leaves the address as constructed.
    if (!url.empty() || hasContent) r->setPublicUrl(Text(url));
    return Value(std::static_pointer_cast<Object>(r));
}

Value refs(ValueList items) {
    return Value(std::static_pointer_cast<Object>(makeArray(std::move(items))));
}

class ReferenceResolverTest : public ::testing::Test {
protected:
    ReferenceResolverTest() {
        loop = std::make_shared<EventLoop>(std::make_shared<platform::ManualClock>(), 1);
        EventLoop::install(runtime, loop);
        manager = std::make_shared<RecordingManager>();
        stub = std::make_shared<ObjectRepository>();
        stub->setRPCManager(std::weak_ptr<IKalvoRPCManager>(manager));
        // The stub and the profile id are both supplied through functions; the 77 reappears in the
        // error text checked below.
        resolver = std::make_shared<ReferenceResolver>(
            *loop, [this] { return stub; }, [] { return 77; });
        errors = std::make_shared<ErrorLines>();
        Log::instance().addTarget(errors);
    }
    // The log is a shared instance, so the target has to be taken out again or it would go on
    // collecting lines of later tests.
    ~ReferenceResolverTest() override { Log::instance().removeTarget(*errors); }

    Runtime runtime;
    std::shared_ptr<EventLoop> loop;
    std::shared_ptr<RecordingManager> manager;
    std::shared_ptr<ObjectRepository> stub;
    std::shared_ptr<ReferenceResolver> resolver;
    std::shared_ptr<ErrorLines> errors;
    Answers answers;
};

TEST_F(ReferenceResolverTest, NamesOfOneFrameGoOutInOneRequestAtTheNextFrame) {
    EXPECT_FALSE(resolver->resolve("object:/A", answers.responder("a")));
    EXPECT_FALSE(resolver->resolve("resource:/B", answers.responder("b")));
    // A second request for a waiting name adds a responder but no second path: four requests
    // become three paths, in the order first asked.
    EXPECT_FALSE(resolver->resolve("object:/A", answers.responder("a2")));
    EXPECT_FALSE(resolver->resolve("object:/C", answers.responder("c")));
    EXPECT_TRUE(manager->calls.empty());

    loop->runFrames(1);
    ASSERT_EQ(manager->calls.size(), 1u);
    EXPECT_EQ(manager->calls[0].operation, "getRefs");
    EXPECT_EQ(manager->calls[0].paths, (std::vector<std::string>{"object:/A", "resource:/B", "object:/C"}));

    // Asked again while in flight: no second request, the reply answers it too.
    EXPECT_FALSE(resolver->resolve("object:/A", answers.responder("a3")));
    loop->runFrames(2);
    EXPECT_EQ(manager->calls.size(), 1u);

    manager->calls[0].responder->result(refs({ref("object:/A", true, "http://cdn.kalvo.test/a"),
                                              ref("resource:/B", false, ""), ref("object:/C", true, "http://c")}));
    // Waiters are served name by name: the three for object:/A, including the one added in flight,
    // come before the one for resource:/B, which fails because its reference has no content.
    EXPECT_EQ(answers.log, (std::vector<std::string>{"ar:http://cdn.kalvo.test/a", "a2r:http://cdn.kalvo.test/a",
                                                     "a3r:http://cdn.kalvo.test/a", "bf", "cr:http://c"}));
}

TEST_F(ReferenceResolverTest, KnownAnswersComeAfterOneMillisecondWithoutARequest) {
    resolver->resolve("object:/A", answers.responder());
    resolver->resolve("object:/Gone", answers.responder());
    loop->runFrames(1);
    manager->calls[0].responder->result(refs({ref("object:/A", true, "http://a"), ref("object:/Gone", false, "")}));
    answers.log.clear();

    // True means the answer is already known, be it an address or a failure. It still comes later,
    // so a caller can finish its own work before the responder runs.
    EXPECT_TRUE(resolver->resolve("object:/A", answers.responder()));
    EXPECT_TRUE(resolver->resolve("object:/Gone", answers.responder()));
    EXPECT_TRUE(answers.log.empty());  // never inside the call
    loop->advance(1);
    EXPECT_EQ(answers.log, (std::vector<std::string>{"r:http://a", "f"}));
    // Two more frames would have sent a queued name, so the unchanged count shows that neither
    // request was queued.
    loop->runFrames(2);
    EXPECT_EQ(manager->calls.size(), 1u);

    // The failed state lasts until invalidated; then the server is asked again.
    resolver->invalidate("object:/Gone");
    EXPECT_FALSE(resolver->resolve("object:/Gone", answers.responder()));
    loop->runFrames(1);
    ASSERT_EQ(manager->calls.size(), 2u);
    EXPECT_EQ(manager->calls[1].paths, std::vector<std::string>{"object:/Gone"});
}

TEST_F(ReferenceResolverTest, InvalidateLeavesANameInFlightAlone) {
    resolver->resolve("object:/A", answers.responder());
    loop->runFrames(1);
    // Dropping the name here would lose its waiter, so invalidate leaves it waiting and the reply
    // still gets through.
    resolver->invalidate("object:/A");
    EXPECT_TRUE(resolver->isWaiting("object:/A"));
    manager->calls[0].responder->result(refs({ref("object:/A", true, "http://a")}));
    EXPECT_EQ(answers.log, std::vector<std::string>{"r:http://a"});
}

TEST_F(ReferenceResolverTest, ContentWithoutUrlLogsAndFails) {
    resolver->resolve("object:/Broken", answers.responder());
    loop->runFrames(1);
    // An empty address is treated like a missing one: the waiter fails and one error line names
    // the profile and the uri.
    manager->calls[0].responder->result(refs({ref("object:/Broken", true, "")}));
    EXPECT_EQ(answers.log, std::vector<std::string>{"f"});
    ASSERT_EQ(errors->lines.size(), 1u);
    EXPECT_EQ(errors->lines[0],
              "ObjectRepository.getRefs() returned ref.hasContent==true with ref.publicUrl==null / profileId: 77 / "
              "uri: object:/Broken");
}

TEST_F(ReferenceResolverTest, FailedCallAndLeftOutNamesFailEveryWaiter) {
    resolver->resolve("object:/A", answers.responder("a"));
    resolver->resolve("object:/B", answers.responder("b"));
    loop->runFrames(1);
    // Asked after the first batch left, so it goes out in a second call although the first is
    // still unanswered. The fault on the first call then reaches a and b and leaves c waiting.
    resolver->resolve("object:/C", answers.responder("c"));
    loop->runFrames(1);
    ASSERT_EQ(manager->calls.size(), 2u);

    manager->calls[0].responder->fault(Value());
    EXPECT_EQ(answers.log, (std::vector<std::string>{"af", "bf"}));

    // The reply leaves C out: it fails instead of waiting for good, and can be asked again.
    manager->calls[1].responder->result(refs({}));
    EXPECT_EQ(answers.log.back(), "cf");
    EXPECT_FALSE(resolver->isWaiting("object:/C"));
    resolver->invalidate("object:/C");
    EXPECT_FALSE(resolver->resolve("object:/C", answers.responder()));
}

}  // namespace
}  // namespace kalvo
