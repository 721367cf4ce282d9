/*
 * Tests the ways the client reports usage to the outside: page views, partner events, analytics
 * events, tracking pixels and tracked user actions. OutletTest replaces the hosting page with a
 * recorder, so that the calls into the page can be compared as text, and it can make the page fail
 * or disappear. TrackingTest goes through the real remote call path to a test world and feeds
 * Analytics its random numbers. A rule shared by many cases is that a failing outlet must not
 * disturb the caller.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "core/external/Analytics.h"
#include "core/external/FenloTracker.h"
#include "core/external/GoogleAnalytics.h"
#include "core/external/PixelQueue.h"
#include "core/vm/KalvoVMGlobals.h"
#include "domain/profile/UserTask.gen.h"
#include "platform/value/Coerce.h"
#include "support/RecordingPageHost.h"
#include "support/client/ClientUnderTest.h"
#include "support/client/RPCTestFixture.h"
#include "support/world/services/ProfileService.h"

namespace kalvo {
namespace {

using testing::RecordingPageHost;

// A client in a hosting page (the recording page host) with its built-in outlets.
class OutletTest : public ::testing::Test {
protected:
    OutletTest() {
        auto app = std::make_shared<Application>(std::make_shared<Stage>(), std::map<std::string, std::string>{}, page);
        KalvoVMGlobals::create(app, app->systemManager(), nullptr);
    }
    // Flattens each recorded call to the function name followed by its arguments, so a test can
    // compare whole call lists, including their order.
    std::vector<std::string> pageCalls() const {
        std::vector<std::string> out;
        for (const auto& c : page->calls) {
            std::string line = c.function;
            for (const auto& v : c.args) line += " " + toDisplayText(v).str();
            out.push_back(line);
        }
        return out;
    }

    testing::ClientUnderTest client{3};
    EventLoop* loop = &client.loop();
    // Created before the constructor body runs, which passes it to the Application.
    std::shared_ptr<RecordingPageHost> page = std::make_shared<RecordingPageHost>();
    // The developer trace, where a failing outlet says why.
    std::vector<std::string> traces;
    Subscription traceSub = Log::instance().onTrace([this](const Text& t) { traces.push_back(t.str()); });
};

TEST_F(OutletTest, PageViewsReachThePageTrackerExceptTheLowerCaseRoomObjectPaths) {
    client.context(contexts::Analytics, std::make_shared<Analytics>());
    auto analytics = Contexts::get(contexts::Analytics)->as<IAnalytics>();
    // The dropped form is the exact prefix "/client/HLO/". The same path with a capital C passes,
    // and so does "/client/HLO" without the closing slash.
    for (const char* path : {"/client/HLO/acquireItemOpen/topBar", "/Client/HLO/x", "/Client/Login", "/client/HLO"})
        analytics.trackPage(Text(path));
    EXPECT_EQ(pageCalls(), (std::vector<std::string>{"pageTracker.trackPageView /Client/HLO/x",
                                                     "pageTracker.trackPageView /Client/Login",
                                                     "pageTracker.trackPageView /client/HLO"}));
    EXPECT_EQ(analytics.toString(), "object Analytics");
}

TEST_F(OutletTest, AFailingOrMissingPageNeverFailsTheCaller) {
    Analytics analytics;
    page->onCall = [](const RecordingPageHost::Call&) -> Value { throw SecurityError(Text("sandbox says no")); };
    EXPECT_NO_THROW(analytics.trackPage(Text("/Client/Login")));
    // The error is swallowed but not lost: its text must show up in the developer trace.
    ASSERT_FALSE(traces.empty());
    EXPECT_NE(traces.back().find("sandbox says no"), std::string::npos);

    page->pageAvailable = false;
    page->calls.clear();
    EXPECT_NO_THROW(analytics.trackPage(Text("/Client/Login")));
    EXPECT_NO_THROW(PixelQueue::getInstance().loadPixel("https://pixel.test/p"));
    EXPECT_TRUE(page->calls.empty());
}

// A resource manager whose affiliate the test can change between calls, registered as a mediator
// so that the tracker finds it through its context.
class AffiliateHost : public ControllerMediator, public Recording<IKalvoResourceManager> {
public:
    Text getMediatorName() const override { return Text("KalvoResourceManager"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IKalvoResourceManager::desc};
    }
    void initialize() override {}
    void dispose() override {}
    Text affiliate() override { return affiliateTag; }
    Text affiliateTag;
};

TEST_F(OutletTest, PartnerEventsOnlyInTheFenloEditionWithThePage) {
    client.context(contexts::FenloTracker, std::make_shared<FenloTracker>());
    auto tracker = Contexts::get(contexts::FenloTracker)->as<IFenloTracker>();
    // No resource manager yet: no edition, no call.
    tracker.track(Text("onLoadingComplete"));
    EXPECT_TRUE(page->calls.empty());

    auto resources = std::make_shared<AffiliateHost>();
    client.context(contexts::ResourceManager, resources);
    struct Row {
        const char* affiliate;
        bool called;
    };
    // Only the exact lower-case "fenlo" enables the calls. The tag is changed on one registered
    // object, so the rows also show that the tracker reads it anew and does not remember an
    // earlier answer.
    for (const Row& row : {Row{"kalvo", false}, Row{"Fenlo", false}, Row{"", false}, Row{"fenlo", true}}) {
        SCOPED_TRACE(row.affiliate);
        page->calls.clear();
        resources->affiliateTag = Text(row.affiliate);
        // The time stamp is passed as a double and must reach the page as plain digits, without an
        // exponent or a decimal part.
        const ValueList values{Value(Text("mia")), Value(1262304000000.0), Value(12), Value(7)};
        tracker.track(Text("onLogin"), values);
        tracker.track(Text("onRoomCreated"));
        if (row.called)
            EXPECT_EQ(pageCalls(), (std::vector<std::string>{"Kalvo.Fenlo.onLogin mia 1262304000000 12 7",
                                                             "Kalvo.Fenlo.onRoomCreated"}));
        else
            EXPECT_TRUE(page->calls.empty());
    }
    page->calls.clear();
    page->pageAvailable = false;
    EXPECT_NO_THROW(tracker.track(Text("onLevelUp"), ValueList{Value(3)}));
    EXPECT_TRUE(page->calls.empty());
}

class RecordingSink : public AnalyticsEventSink {
public:
    std::vector<std::string> events;
    void logEvent(const Text& category, const Text& action, const Text& label, const Text& value) override {
        // Null is written as a word, so that an omitted label or value can be told from an empty
        // one.
        auto show = [](const Text& t) { return t.isNull() ? std::string("null") : t.str(); };
        events.push_back(show(category) + "/" + show(action) + "/" + show(label) + "/" + show(value));
    }
};

TEST_F(OutletTest, AnalyticsEventsGoToTheSinkAndTheShippedSinkDropsThem) {
    auto sink = std::make_shared<RecordingSink>();
    // The second object serves the IGoogleAnalytics interface under the same context, so one
    // lookup can reach either interface.
    client.context(contexts::Analytics, std::make_shared<Analytics>(), std::make_shared<GoogleAnalytics>(sink));
    auto google = Contexts::get(contexts::Analytics)->as<IGoogleAnalytics>();
    google.logEvent(Text("shop"), Text("buy"));
    google.logEvent(Text("shop"), Text("buy"), Text("sku"), Text("12"));
    EXPECT_EQ(sink->events, (std::vector<std::string>{"shop/buy/null/null", "shop/buy/sku/12"}));
    EXPECT_TRUE(page->calls.empty());

    GoogleAnalytics shipped;
    ASSERT_NE(std::dynamic_pointer_cast<DroppingAnalyticsEventSink>(shipped.sink()), nullptr);
    EXPECT_NO_THROW(shipped.logEvent(Text("a"), Text("b")));
}

TEST_F(OutletTest, PixelsGoOutOneEveryTwoSecondsInTheOrderAskedFor) {
    using Sent = std::vector<std::pair<std::string, int32_t>>;
    Sent sent;
    page->onCall = [&](const RecordingPageHost::Call& c) {
        EXPECT_EQ(c.function, "setAdIframeTarget");
        // Each pixel is recorded with the loop's time, which lets the test compare order and
        // spacing at once.
        sent.emplace_back(c.args.at(0).asText().str(), loop->getTimer());
        return Value();
    };
    EXPECT_EQ(&PixelQueue::getInstance(), &PixelQueue::getInstance());

    // The last sent time starts at 0: a pixel in the first two seconds waits a full turn.
    PixelQueue first(*loop);
    loop->advance(1500);
    // Asked for at 1500, which is less than 2000 after the initial 0. The wait is a full 2000 from
    // the request and not the remaining 500, so it goes out at 3500.
    first.loadPixel("early");
    loop->advance(1999);
    EXPECT_TRUE(sent.empty());
    loop->advance(1);
    EXPECT_EQ(sent, (Sent{{"early", 3500}}));

    sent.clear();
    PixelQueue queue(*loop);
    loop->advance(1500);  // 5000
    // At 5000 the last sent time of this new queue is still 0, so "a" goes out at once and the
    // other two wait for 7000 and 9000.
    for (const char* p : {"a", "b", "c"}) queue.loadPixel(p);
    EXPECT_EQ(queue.waitingCount(), 2u);
    loop->advance(5000);
    EXPECT_EQ(sent, (Sent{{"a", 5000}, {"b", 7000}, {"c", 9000}}));

    // One asked for 2 s after the last, while another waits, queues behind it.
    sent.clear();
    queue.loadPixel("d");  // 10000: 1000 after the last sent
    loop->advance(1500);   // 11500: 2500 after the last sent
    // Enough time has passed since 9000 to send at once, but "d" is still waiting. Sending "e" now
    // would overtake it, so it follows 2000 after "d", at 14000.
    queue.loadPixel("e");
    loop->advance(4000);
    EXPECT_EQ(sent, (Sent{{"d", 12000}, {"e", 14000}}));

    // Without a page the pixel is dropped, but it still takes its turn.
    loop->advance(1000);  // 16500
    page->pageAvailable = false;
    queue.loadPixel("lost");
    // The dropped pixel still moves the last sent time to 16500, so "f", asked for at the same
    // moment, has to wait until 18500.
    EXPECT_EQ(queue.lastSentAt(), 16500);
    page->pageAvailable = true;
    queue.loadPixel("f");
    loop->advance(2000);
    EXPECT_EQ(sent.back(), (std::pair<std::string, int32_t>{"f", 18500}));
    // With nothing left to send, no timer may remain, or the queue would keep waking the loop for
    // nothing.
    EXPECT_EQ(loop->pendingTimers(), 0u);
}

// User actions through the client's remote calls to the test world.
class TrackingTest : public rpctest::RPCManagerTest {
protected:
    TrackingTest() {
        // The client's own ProfileService stub, not the fixture's stand-in.
        DefaultClassMappings::registerDefaultClassMappings(runtime.classes());
        start();
        analytics = std::make_shared<Analytics>();
        // Takes the next number from draws. Calling front() on an empty deque is undefined, so a
        // test must queue a number before an action that needs one.
        analytics->setRandom([this] {
            const double r = draws.front();
            draws.pop_front();
            return r;
        });
        client.context(contexts::Analytics, analytics);
    }
    // Fire-and-forget calls leave no responder to wait for: wait until no transfer runs and the
    // loop has handed every answer on, so nothing is in flight when the client goes.
    void TearDown() override {
        EXPECT_TRUE(
            wait([&] { return HttpClient::of(runtime).activeTransfers() == 0 && loop->pendingLaterTasks() == 0; }));
        // One more pass without waiting, for anything that became ready as the wait ended.
        loop->runOnce(0);
    }
    IAnalytics::Stub proxyOf() { return Contexts::get(contexts::Analytics)->as<IAnalytics>(); }

    testing::ProfileService profile{world};
    testing::ActionTracking& tracking = profile.tracking();
    std::shared_ptr<Analytics> analytics;
    std::deque<double> draws;
};

TEST_F(TrackingTest, ViralHookViewsAreSampledAtCeilTenRIsFiveClicksAlwaysGo) {
    struct Row {
        double r;
        bool sent;
    };
    // A view is sent when ten times the number, rounded up, is 5, so the range is above 0.4 up to
    // and including 0.5. 0.41 gives 4.1 and then 5, and is sent; 0.4 gives 4 and 0.51 gives 6, and
    // neither is.
    const std::vector<Row> rows{{0.0, false}, {0.05, false}, {0.4, false}, {0.41, true},  {0.45, true},
                                {0.5, true},  {0.51, false}, {0.9, false}, {0.999, false}};
    std::vector<testing::ActionTracking::Action> expected;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        draws.push_back(rows[i].r);
        const std::string object = "view " + std::to_string(i);
        proxyOf().trackGenlog(TrackUserActionType::VIRAL_HOOK_VIEW, Text(object), Text("funnel"));
        if (rows[i].sent) expected.push_back({"VIRAL_HOOK_VIEW", object, "funnel"});
    }
    // Every view used up exactly one number, including those that were not sent, so the rows and
    // numbers stayed in step.
    EXPECT_TRUE(draws.empty());
    // Neither number would let a view through, so the arrival of both clicks shows that sampling
    // does not apply to them.
    for (double r : {0.0, 0.99}) {
        draws.push_back(r);
        proxyOf().trackGenlog(TrackUserActionType::VIRAL_HOOK_CLICK, Text("click"), Text("f"));
        expected.push_back({"VIRAL_HOOK_CLICK", "click", "f"});
    }
    ASSERT_TRUE(wait([&] { return tracking.actions().size() >= expected.size(); }));
    // The wait ends as soon as enough actions have arrived. This extra pass gives a surplus one
    // the chance to show up and break the comparison.
    loop->runOnce(20);
    // Parallel connections may reorder them at the server.
    auto arrived = tracking.actions();
    auto byObject = [](const auto& a, const auto& b) { return a.object < b.object; };
    std::sort(arrived.begin(), arrived.end(), byObject);
    std::sort(expected.begin(), expected.end(), byObject);
    EXPECT_EQ(arrived, expected);
}

TEST_F(TrackingTest, AFaultOfTheTrackingCallReachesNobody) {
    world.script("ProfileService", "trackUserAction", 1,
                 rpctest::WorldReply::failure("Server.Processing", "no tracking"));
    proxyOf().trackGenlog(TrackUserActionType::VIRAL_HOOK_CLICK, Text("x"), Text("y"));
    ASSERT_TRUE(wait([&] { return world.callCount("ProfileService", "trackUserAction") == 1; }));
    // The call count rises when the server receives the call, before the fault is back at the
    // client. These passes let it arrive, so the empty error list means that it was ignored and
    // not merely late.
    for (int i = 0; i < 5; ++i) loop->runOnce(20);
    EXPECT_TRUE(errors->shown.empty());
}

}  // namespace
}  // namespace kalvo
