/*
 * Exercises loaders that wait for a slot in a download queue before they fetch and show an image.
 * The tests watch three things together: the queue's active and waiting entries, the requests that
 * reach the local test server, and the events the owner hears. QueuedLoader loads directly with a
 * context suited to the sandbox, while QueuedSandboxLoader fetches the bytes first and then shows
 * them. Unloading, failing or receiving nothing must give the slot back in both, because a kept
 * slot would block later loads.
 */
#include "core/loader/ApplicationDomainHelper.h"
#include "core/loader/QueuedLoader.h"
#include "core/loader/QueuedSandboxLoader.h"
#include "platform/events/IOErrorEvent.h"
#include "support/client/LoaderTestFixture.h"

namespace kalvo {
namespace {

using testing::LoaderFixture;

// A request that holds its slot until told, to keep a queue busy.
class Blocker : public IQueueItem {
public:
    double queueStartTime() const override { return t_; }
    void setQueueStartTime(double ms) override { t_ = ms; }
    int32_t queuePriority() const override { return 0; }
    void setQueuePriority(int32_t) override {}
    // Keeps the queue and reports nothing, so the slot stays taken until release is called.
    void doQueueTask(const std::shared_ptr<IQueue>& q) override { queue = q; }
    Text getQueueId() override { return Text("blocker"); }
    void release() {
        // Does nothing if the queue is gone or has not started this item yet, because the weak
        // pointer is then empty.
        if (auto q = queue.lock()) q->finishQueueItem(*this);
    }
    // Weak, since the queue holds its items and a strong pointer back would keep both alive.
    std::weak_ptr<IQueue> queue;

private:
    double t_ = 0;
};

class QueuedLoaderTest : public LoaderFixture {
protected:
    // Records the owner's events on a loader's content information.
    void watch(Loader& l) {
        // These two types are the possible ends of a load, so an empty list means that the owner
        // was told nothing.
        for (const char* type : {"complete", "ioError"})
            subs.push_back(l.contentLoaderInfo()->addEventListener(
                Text(type), [this](Event& e) { events.push_back(e.type().str()); }));
    }
    std::vector<std::string> events;
    // Resetting a subscription ends the listening, so they are kept for the whole test.
    std::vector<Subscription> subs;
};

// The slot is taken inside load, before the loop runs. After completion the loader is out of the
// queue and has forgotten it.
TEST_F(QueuedLoaderTest, LoadsThroughTheSharedQueueAndFreesTheSlot) {
    auto loader = std::make_shared<QueuedLoader>();
    watch(*loader);
    loader->load(URLRequest(server.url("/a.png")));
    auto shared = LoaderSettings::get().sharedQueue();
    EXPECT_TRUE(shared->isActive(*loader));
    ASSERT_TRUE(runUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events, std::vector<std::string>{"complete"});
    EXPECT_TRUE(loader->content());
    EXPECT_FALSE(shared->isActive(*loader));
    EXPECT_FALSE(loader->queue());
}

// The single slot forces both states: behind the blocker a loader waits, and after the release one
// can run. Leaving the queue must be final, so the freed slot must not start the withdrawn loader.
TEST_F(QueuedLoaderTest, UnloadWhileWaitingLeavesTheQueueAndWhileLoadingFreesTheSlot) {
    auto queue = std::make_shared<Queue>(1);
    auto blocker = std::make_shared<Blocker>();
    queue->add(blocker);
    auto waiting = std::make_shared<QueuedLoader>(queue);
    waiting->load(URLRequest(server.url("/a.png")));
    EXPECT_EQ(queue->length(), 1u);
    waiting->unload();
    EXPECT_EQ(queue->length(), 0u);
    blocker->release();
    settle();
    EXPECT_EQ(server.requestCount("/a.png"), 0) << "never started";

    server.hold("/b.png");
    auto running = std::make_shared<QueuedLoader>(queue);
    watch(*running);
    running->load(URLRequest(server.url("/b.png")));
    // Waits until the request has reached the server, so that the unload hits a transfer under way
    // and not one still to be sent.
    ASSERT_TRUE(runUntil([&] { return server.waitingCount("/b.png") == 1; }));
    running->unloadAndStop(true);
    EXPECT_EQ(queue->activeCount(), 0u);
    // The late reply is let through on purpose: it must not raise an event on the unloaded loader.
    server.release("/b.png");
    settle();
    EXPECT_TRUE(events.empty());
}

TEST_F(QueuedLoaderTest, PreparesTheContextForTheSandbox) {
    auto queue = std::make_shared<Queue>(1);
    queue->add(std::make_shared<Blocker>());  // nothing downloads here
    LoaderSettings& s = LoaderSettings::get();
    s.contentDomain = std::make_shared<ApplicationDomain>();
    s.operatorDomains = {"kalvo.example", "kalvo-cdn.example"};

    auto given = std::make_shared<LoaderContext>();
    auto a = std::make_shared<QueuedLoader>(queue);
    a->load(URLRequest("http://cdn.kalvo.example/x.png"), given);
    EXPECT_EQ(a->loadContext(), given);
    EXPECT_TRUE(given->checkPolicyFile) << "the caller's context is switched on";
    EXPECT_FALSE(given->securityDomain) << "an installed application keeps the context";

    // From here on loads get a context of their own, with a new child of the content domain.
    s.sandboxType = SandboxType::Remote;
    struct Case {
        const char* url;
        bool own;
    };
    // The security domain is set for an operator domain or a subdomain of it, whatever the case or
    // port. The match must begin at a dot, so "notkalvo.example" fails, and must reach the end of
    // the host, so "kalvo.example.evil" fails.
    for (const Case& c :
         {Case{"http://kalvo.example/p.png", true}, Case{"https://img.kalvo-cdn.example/p.png", true},
          Case{"http://IMG.Kalvo.Example:8080/p.png", true}, Case{"http://notkalvo.example/p.png", false},
          Case{"http://kalvo.example.evil/p.png", false}, Case{"http://other.test/p.png", false}}) {
        auto l = std::make_shared<QueuedLoader>(queue);
        l->load(URLRequest(c.url));
        ASSERT_TRUE(l->loadContext()) << c.url;
        EXPECT_TRUE(l->loadContext()->checkPolicyFile);
        EXPECT_EQ(l->loadContext()->applicationDomain->parentDomain(), s.contentDomain) << "a new child domain";
        EXPECT_EQ(l->loadContext()->securityDomain == SecurityDomain::currentDomain(), c.own) << c.url;
        l->unload();
    }
    s.sandboxType = SandboxType::LocalWithFile;
    auto local = std::make_shared<QueuedLoader>(queue);
    local->load(URLRequest("http://kalvo.example/p.png"));
    EXPECT_FALSE(local->loadContext()) << "no context in a local sandbox";
    local->unload();
    a->unload();
}

// On this system a given parent is ignored in favour of the current domain. Elsewhere a parent
// gets a new child, and no parent gives null.
TEST(ApplicationDomainHelperTest, OnIphoneEveryContextUsesTheCurrentDomain) {
    Runtime runtime;
    LoaderSettings::get().operatingSystem = "iPhone OS 3.1";
    auto& helper = ApplicationDomainHelper::instance();
    auto parent = std::make_shared<ApplicationDomain>();
    EXPECT_EQ(helper.createNewApplicationDomain(parent), ApplicationDomain::currentDomain());
    EXPECT_EQ(helper.createNewApplicationDomain(), ApplicationDomain::currentDomain());

    // The newer runtime becomes the current one and has its own settings, so the iPhone setting
    // does not apply to it.
    Runtime desktop;
    auto child = ApplicationDomainHelper::instance().createNewApplicationDomain(parent);
    ASSERT_TRUE(child);
    EXPECT_EQ(child->parentDomain(), parent);
    EXPECT_FALSE(ApplicationDomainHelper::instance().createNewApplicationDomain());
}

// Adds nothing to the fixture and only gives these tests a suite name of their own.
class QueuedSandboxLoaderTest : public QueuedLoaderTest {};

// The slot must be free by the time the owner hears "complete", so that a listener can start the
// next load at once. One request is enough, because the picture is built from the bytes already
// fetched.
TEST_F(QueuedSandboxLoaderTest, FetchesTheBytesInItsTurnAndShowsThem) {
    auto queue = std::make_shared<Queue>(1);
    auto loader = std::make_shared<QueuedSandboxLoader>(queue);
    bool queueFreeWhenOwnerHeard = false;
    subs.push_back(loader->contentLoaderInfo()->addEventListener(
        Text("complete"), [&](Event&) { queueFreeWhenOwnerHeard = queue->activeCount() == 0; }));
    watch(*loader);
    loader->load(URLRequest(server.url("/c.png")));
    ASSERT_TRUE(runUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events, std::vector<std::string>{"complete"});
    EXPECT_TRUE(queueFreeWhenOwnerHeard) << "the queue hears first";
    EXPECT_TRUE(loader->content());
    EXPECT_EQ(server.requestCount("/c.png"), 1);
    EXPECT_FALSE(loader->loadContext()->checkPolicyFile);
    EXPECT_FALSE(loader->loadContext()->securityDomain) << "installed application: the content domain itself";
}

// The server fails one time, so request one brings 503 and request two, the direct load, succeeds.
// The owner hears just the final result and no ioError in between.
TEST_F(QueuedSandboxLoaderTest, AFailedByteDownloadFallsBackToADirectLoad) {
    auto queue = std::make_shared<Queue>(1);
    server.failWith("/c.png", 503, 1);
    auto loader = std::make_shared<QueuedSandboxLoader>(queue);
    watch(*loader);
    loader->load(URLRequest(server.url("/c.png")));
    ASSERT_TRUE(runUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events, std::vector<std::string>{"complete"}) << "the direct load succeeded";
    EXPECT_EQ(server.requestCount("/c.png"), 2);
    EXPECT_TRUE(loader->content());
    EXPECT_EQ(queue->activeCount(), 0u);
}

// No event marks the end of an empty download, so the test waits on the queue and then lets the
// loop settle to catch a late event.
TEST_F(QueuedSandboxLoaderTest, AnEmptyBodyFreesTheSlotAndShowsNothing) {
    auto queue = std::make_shared<Queue>(1);
    auto loader = std::make_shared<QueuedSandboxLoader>(queue);
    watch(*loader);
    loader->load(URLRequest(server.url("/empty.bin")));
    ASSERT_TRUE(runUntil([&] { return queue->activeCount() == 0; }));
    settle();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(loader->content());
}

}  // namespace
}  // namespace kalvo
