/*
 * Exercises QueuedURLLoader, which fetches data over HTTP once a queue grants it a slot. Each
 * loader reports into an Outcome, and the tests run the event loop until that shows an end, then
 * compare it with the queue's state and the requests the server counted. The address serves as the
 * queue id, which keeps two downloads of one address from running side by side. Closing and
 * failing must free the slot, and logged failures must not carry query strings. Cookie sharing,
 * the persistent store id and progress beside a stalled reply are covered as well.
 */
#include "core/loader/PersistentCache.h"
#include "core/loader/QueuedURLLoader.h"
#include "platform/events/HTTPStatusEvent.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/net/HttpClient.h"
#include "platform/value/Error.h"
#include "support/client/LoaderTestFixture.h"

namespace kalvo {
namespace {

using testing::LoaderFixture;

// Collects what one loader reports. Listeners write into it by reference, so it has to stay in
// place and outlive the loader's activity; the tests therefore declare it before the loader.
struct Outcome {
    std::vector<std::string> events;
    std::vector<int> statuses;
    std::vector<Subscription> listening;
    // Looks at the last event alone, and is false while nothing has arrived.
    bool done() const { return !events.empty() && (events.back() == "complete" || events.back() == "ioError"); }
};

// Status codes go to their own list, so events holds nothing but the ends of downloads. The
// subscriptions are stored in the same Outcome they report to and thus last as long as it does. A
// null queue leaves the loader to join the shared one.
std::shared_ptr<QueuedURLLoader> makeLoader(Outcome& out, std::shared_ptr<IQueue> queue = nullptr) {
    auto l = std::make_shared<QueuedURLLoader>(std::move(queue));
    out.listening.push_back(l->addEventListener(Text(HTTPStatusEvent::HTTP_STATUS), [&out](Event& e) {
        out.statuses.push_back(static_cast<HTTPStatusEvent&>(e).status);
    }));
    out.listening.push_back(
        l->addEventListener(Text(Event::COMPLETE), [&out](Event&) { out.events.push_back("complete"); }));
    out.listening.push_back(
        l->addEventListener(Text(IOErrorEvent::IO_ERROR), [&out](Event&) { out.events.push_back("ioError"); }));
    return l;
}

class QueuedURLLoaderTest : public LoaderFixture {};

TEST_F(QueuedURLLoaderTest, WithoutAQueueJoinsTheSharedQueueAndLoads) {
    Outcome out;
    auto loader = makeLoader(out);
    loader->load(URLRequest(server.url("/data.txt")));
    // The settings may return a more general queue type, and the slot limit is read from the
    // concrete class.
    auto shared = std::dynamic_pointer_cast<Queue>(LoaderSettings::get().sharedQueue());
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->maxConcurrentTasks(), 8u);
    EXPECT_TRUE(shared->isActive(*loader));
    // Results come through the event loop, so a caller can still add listeners after load returns.
    EXPECT_TRUE(out.events.empty()) << "nothing inside load";
    ASSERT_TRUE(runUntil([&] { return out.done(); }));
    EXPECT_EQ(out.events, std::vector<std::string>{"complete"});
    EXPECT_EQ(loader->text().str(), "hello queue");
    EXPECT_EQ(loader->firstHttpStatus(), 200);
    EXPECT_FALSE(shared->isActive(*loader));
    EXPECT_FALSE(loader->queue()) << "forgotten after the download";
}

// A null request is refused before it touches the queue, so the loader stays usable and the next
// load works. A second load throws while the first is pending and leaves that one in place: active
// plus waiting remains 1 and the other address is not requested.
TEST_F(QueuedURLLoaderTest, RefusesASecondLoadAndAMissingRequest) {
    auto queue = std::make_shared<Queue>(1);
    Outcome out;
    auto loader = makeLoader(out, queue);
    try {
        loader->load(nullptr);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "passing null urlrequest");
    }
    EXPECT_EQ(queue->activeCount(), 0u);
    loader->load(URLRequest(server.url("/data.txt")));
    try {
        loader->load(URLRequest(server.url("/other.txt")));
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "adding duplicate");
    }
    EXPECT_EQ(queue->activeCount() + queue->length(), 1u);
    ASSERT_TRUE(runUntil([&] { return out.done(); }));
    EXPECT_EQ(server.requestCount("/other.txt"), 0);
}

// Eight slots are available, so it is the equal queue id and not a lack of room that holds the
// second loader back.
TEST_F(QueuedURLLoaderTest, TwoLoadersOfOneUrlDownloadOneAfterTheOther) {
    auto queue = std::make_shared<Queue>(8);
    server.hold("/data.txt");
    Outcome a, b;
    auto first = makeLoader(a, queue);
    auto second = makeLoader(b, queue);
    first->load(URLRequest(server.url("/data.txt")));
    second->load(URLRequest(server.url("/data.txt")));
    ASSERT_TRUE(runUntil([&] { return server.waitingCount("/data.txt") == 1; }));
    // Gives the second loader a chance to send its request too early; without this, a count of 1
    // could just mean that it had not got round to it.
    settle();
    EXPECT_EQ(server.requestCount("/data.txt"), 1) << "the second waits for the first";
    server.release("/data.txt");
    ASSERT_TRUE(runUntil([&] { return a.done() && b.done(); }));
    EXPECT_EQ(server.requestCount("/data.txt"), 2);
}

// Closing a waiting loader takes it out of the line, and closing a running one frees its slot
// without waiting for the server. Neither counts as an end to report, so no complete or ioError
// follows, even when the held reply is released afterwards.
TEST_F(QueuedURLLoaderTest, CloseWhileWaitingLeavesTheQueueAndWhileLoadingFreesTheSlot) {
    auto queue = std::make_shared<Queue>(1);
    server.hold("/data.txt");
    Outcome a, b;
    auto running = makeLoader(a, queue);
    auto waiting = makeLoader(b, queue);
    running->load(URLRequest(server.url("/data.txt")));
    waiting->load(URLRequest(server.url("/other.txt")));
    EXPECT_EQ(queue->length(), 1u);
    waiting->close();
    EXPECT_EQ(queue->length(), 0u);
    ASSERT_TRUE(runUntil([&] { return server.waitingCount("/data.txt") == 1; }));
    running->close();
    EXPECT_EQ(queue->activeCount(), 0u) << "slot freed at once";
    server.release("/data.txt");
    settle();
    EXPECT_TRUE(a.events.empty() && b.events.empty()) << "a closed loader reports nothing";
    EXPECT_EQ(server.requestCount("/other.txt"), 0) << "the withdrawn loader never started";
}

// Before a request is known, the id is a random number from 0 up to but not including 1, written
// as text. It is made once and kept, so repeated calls agree. After load the address takes its
// place.
TEST_F(QueuedURLLoaderTest, WithoutARequestEachLoaderHasItsOwnStableRandomId) {
    Outcome o;
    auto a = makeLoader(o);
    auto b = makeLoader(o);
    Text idA = a->getQueueId();
    EXPECT_EQ(a->getQueueId(), idA);
    EXPECT_NE(b->getQueueId(), idA);
    double value = std::stod(idA.str());
    EXPECT_GE(value, 0.0);
    EXPECT_LT(value, 1.0);
    a->load(URLRequest(server.url("/data.txt")));
    EXPECT_EQ(a->getQueueId().str(), server.url("/data.txt"));
    ASSERT_TRUE(runUntil([&] { return o.done(); }));
}

// Both addresses carry a query here, the requested one and the client's own, and neither query may
// reach the log. The status event still arrives before the failure is reported, which is how 404
// gets into the log line.
TEST_F(QueuedURLLoaderTest, AFailureFreesTheSlotAndLogsWithoutTheQuery) {
    auto queue = std::make_shared<Queue>(1);
    LoaderSettings::get().profileId = [] { return 1234567; };
    LoaderSettings::get().clientUrl = "https://www.kalvo.example/client.swf?token=abc";
    Outcome out;
    auto loader = makeLoader(out, queue);
    loader->load(URLRequest(server.url("/missing.txt?signature=SECRET")));
    ASSERT_TRUE(runUntil([&] { return out.done(); }));
    EXPECT_EQ(out.events, std::vector<std::string>{"ioError"});
    EXPECT_EQ(out.statuses, std::vector<int>{404});
    EXPECT_EQ(queue->activeCount(), 0u);
    ASSERT_TRUE(logged("QueuedURLLoader failed, profileId: 1234567"));
    // The comma straight after the path shows that the address ends there and the query was cut
    // off.
    EXPECT_TRUE(logged(server.url("/missing.txt") + ","));
    EXPECT_TRUE(logged("httpStatus: 404"));
    EXPECT_TRUE(logged("browser: null, browserVersion: null, userAgent: null")) << "no page script";
    EXPECT_FALSE(logged("SECRET"));
    EXPECT_FALSE(logged("token=abc"));
}

// The server breaks off the transfer. This must end as an ioError and free the slot, just as an
// HTTP error status does.
TEST_F(QueuedURLLoaderTest, ABrokenConnectionIsAnIoErrorAndFreesTheSlot) {
    auto queue = std::make_shared<Queue>(1);
    server.addFile("/cut.bin", std::string(100000, 'x'));
    server.dropConnection("/cut.bin");
    Outcome out;
    auto loader = makeLoader(out, queue);
    loader->load(URLRequest(server.url("/cut.bin")));
    ASSERT_TRUE(runUntil([&] { return out.done(); }));
    EXPECT_EQ(out.events.back(), "ioError");
    EXPECT_EQ(queue->activeCount(), 0u);
}

// The first download has to finish before the second starts, so that its cookie is stored when the
// second request is put together. The cookie's path "/" covers the other file.
TEST_F(QueuedURLLoaderTest, ACookieSetByOneLoaderIsSentByAnotherToTheSameHost) {
    server.setCookie("/data.txt", "sid=abc123; Path=/");
    Outcome a, b;
    auto first = makeLoader(a);
    first->load(URLRequest(server.url("/data.txt")));
    ASSERT_TRUE(runUntil([&] { return a.done(); }));
    auto second = makeLoader(b);
    second->load(URLRequest(server.url("/other.txt")));
    ASSERT_TRUE(runUntil([&] { return b.done(); }));
    EXPECT_NE(server.lastCookieHeader("/other.txt").find("sid=abc123"), std::string::npos);
}

// The address plays no part in the choice: a picture, an swf, a text file and even the empty
// address give the same id.
TEST(PersistentCacheTest, EveryUrlMapsToTheDefaultStore) {
    for (const char* url : {"http://h/p.png", "http://h/m.swf", "http://h/x.txt", ""})
        EXPECT_EQ(PersistentCache::getStoreIDBy(url).str(), "default") << url;
}

// On the machine's clock: a held reply must not stop timers or other transfers.
class NonBlockingTest : public LoaderFixture {
protected:
    NonBlockingTest() : LoaderFixture(false) {}
};

// Both loaders share the default queue, which has room for them at the same time. The 20 ms timer
// and the second download must come through while the first reply is still held at the server.
TEST_F(NonBlockingTest, AHeldReplyBlocksNeitherTimersNorOtherTransfers) {
    server.hold("/data.txt");
    Outcome held, other;
    auto slow = makeLoader(held);
    auto fast = makeLoader(other);
    slow->load(URLRequest(server.url("/data.txt")));
    fast->load(URLRequest(server.url("/other.txt")));
    bool fired = false;
    auto timer = loop->setTimeout(20, [&] { fired = true; });
    ASSERT_TRUE(runUntil([&] { return fired && other.done(); }));
    EXPECT_TRUE(held.events.empty());
    // Still waiting at the server, so the timer and the other download did not merely come after
    // the held reply.
    EXPECT_EQ(server.waitingCount("/data.txt"), 1);
    // Lets the held download end before the test's local objects go away.
    server.release("/data.txt");
    ASSERT_TRUE(runUntil([&] { return held.done(); }));
}

}  // namespace
}  // namespace kalvo
