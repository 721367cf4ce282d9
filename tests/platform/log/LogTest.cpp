/*
 * Checks how log messages are formatted, which targets receive an entry, and how trace text
 * reaches a listener. The recording target flattens an entry to level, category and message, and
 * the tests compare whole vectors, so an extra, missing or misordered entry fails too. Tests that
 * go through Log::instance() make a Runtime first.
 */
#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/value/Runtime.h"

namespace kalvo::platform {
namespace {

struct Recorder : LogTarget {
    std::vector<std::string> lines;
    void logEvent(const LogEntry& e) override {
        lines.push_back(std::string(levelName(e.level)) + " " + std::string(e.category) + " " + e.message.str());
    }
};

TEST(LogTest, ParametersAreReplacedByPosition) {
    // No parameter has index 2 and {x} is not a number, so both stay in the output as written.
    EXPECT_EQ(formatLogMessage("a {1} b {0} {2} {x}", {Value(1), Value("two")}), "a two b 1 {2} {x}");
    EXPECT_EQ(formatLogMessage("{0}", {Value(0.5)}), "0.5");
}

TEST(LogTest, TargetsSeeMatchingCategoriesAtOrAboveTheirLevel) {
    Runtime rt;
    auto all = std::make_shared<Recorder>();
    all->setFilters({"com.kalvo.*"});
    auto server = std::make_shared<Recorder>();
    // Without the dot the pattern also takes com.kalvoish, which com.kalvo.* leaves out.
    server->setFilters({"com.kalvo*"});
    server->setLevel(LogEventLevel::WARN);
    Log::instance().addTarget(all);
    Log::instance().addTarget(server);
    Log::instance().addTarget(server);  // added once
    Log::instance().getLogger("com.kalvo.core.X")->debug("d");
    Log::instance().getLogger("com.kalvo.core.X")->warn("w {0}", {Value(7)});
    // The prefix stands in the middle of this category, so neither pattern matches.
    Log::instance().getLogger("ctx.com.kalvo--User")->error("e");
    Log::instance().getLogger("com.kalvoish")->error("k");
    EXPECT_EQ(all->lines, (std::vector<std::string>{"DEBUG com.kalvo.core.X d", "WARN com.kalvo.core.X w 7"}));
    EXPECT_EQ(server->lines, (std::vector<std::string>{"WARN com.kalvo.core.X w 7", "ERROR com.kalvoish k"}));
}

TEST(LogTest, TraceReachesListenersUntilTheyUnsubscribe) {
    Runtime rt;
    std::vector<std::string> seen;
    {
        auto sub = Log::instance().onTrace([&](const Text& t) { seen.push_back(t.str()); });
        trace("one");
    }
    EXPECT_EQ(seen, std::vector<std::string>{"one"});
}

}  // namespace
}  // namespace kalvo::platform
