/*
 * Covers the start-up time log and the formatting of the trace target. TimeLog sends each line to
 * the trace and, while caching is on, also stores it and tells the attached view. The fixture
 * drives the time through a manual clock on an installed event loop, so the seconds in each line
 * are exact and no test has to wait.
 */
#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/log/TraceTarget.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/value/ClassObject.h"
#include "platform/value/Runtime.h"
#include "runtime/logging/TimeLog.h"

namespace kalvo {
namespace {

// Counts the notifications, which lets the tests tell a line that was announced to the view from
// one that was only traced.
class CountingView : public ITimeLogView {
public:
    int updates = 0;
    void update() override { ++updates; }
};

class TimeLogTest : public ::testing::Test {
protected:
    TimeLogTest() {
        EventLoop::install(runtime, std::make_shared<EventLoop>(clock, 1));
        traceSub = Log::instance().onTrace([this](const Text& t) { traces.push_back(t.str()); });
    }
    Runtime runtime;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::vector<std::string> traces;
    // Declared last and therefore destroyed first, before the vector that its callback appends to.
    Subscription traceSub;
};

TEST_F(TimeLogTest, LinesCarryTheTagAndTheSecondsSinceStart) {
    static const ClassInfo thing(ClassInfo::Init{.qualifiedName = "com.kalvo.core.context::ContextManager"});
    // The clock stands at 1234 here, which the lines show as 1.2; the later advance by 66 makes it
    // 1300, shown as 1.3.
    EventLoop::of(runtime).advance(1234);
    TimeLog::log("context declaration loaded", thing);
    // A class value gives the same tag as the ClassInfo itself, while a string value is used as
    // the tag directly.
    TimeLog::log("load module", classValue(thing));
    EventLoop::of(runtime).advance(66);
    TimeLog::log("preloader constructed", Value("PreinitializePreloader"));
    TimeLog::log("plain");
    const std::vector<std::string> expected{
        "[com.kalvo.core.context::ContextManager] context declaration loaded at 1.2",
        "[com.kalvo.core.context::ContextManager] load module at 1.2",
        "[PreinitializePreloader] preloader constructed at 1.3",
        "plain at 1.3",
    };
    ASSERT_EQ(TimeLog::cachedMessages().size(), 4u);
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(TimeLog::cachedMessages()[i].str(), expected[i]);
    EXPECT_EQ(traces, expected);
}

TEST_F(TimeLogTest, TheWindowIsToldOfEachLineAndCachingEndsForGood) {
    auto view = std::make_shared<CountingView>();
    TimeLog::setUi(view);
    TimeLog::log("a");
    TimeLog::log("b");
    EXPECT_EQ(view->updates, 2);
    TimeLog::disableCache();
    // Switching the cache off notifies the view one last time, so two lines make three updates;
    // line c then adds none.
    EXPECT_EQ(view->updates, 3);
    EXPECT_FALSE(TimeLog::cacheEnabled());
    TimeLog::log("c");
    EXPECT_TRUE(TimeLog::cachedMessages().empty());
    EXPECT_EQ(view->updates, 3);
    EXPECT_EQ(traces.size(), 3u);  // the trace still gets every line
    // A closed window that did not detach is not kept alive nor called.
    view.reset();
    EXPECT_EQ(TimeLog::ui(), nullptr);
}

TEST(LineFormattingTargetTest, TraceTargetWritesLevelCategoryAndMessage) {
    Runtime runtime;
    std::vector<std::string> traces;
    auto sub = Log::instance().onTrace([&](const Text& t) { traces.push_back(t.str()); });
    auto target = std::make_shared<TraceTarget>();
    target->setFilters({"com.kalvo.*"});
    target->includeLevel = true;
    target->includeCategory = true;
    // The target is not added separately: setting its level is enough for it to receive entries.
    Log::instance().setTargetLevel(target, LogEventLevel::ALL);
    Log::instance().getLogger("com.kalvo.a.B")->debug("d {0}", {Value(1)});
    // The filter needs the dot after com.kalvo, so sharing the first letters is not a match, even
    // at error level.
    Log::instance().getLogger("com.kalvox")->error("not matched");
    EXPECT_EQ(traces, (std::vector<std::string>{"DEBUG com.kalvo.a.B d 1"}));
}

}  // namespace
}  // namespace kalvo
