/*
 * Checks that swallow() turns a caught exception into one log line: the given reason, then the
 * text of the exception. It is tried with a logger object, with a foreign logger type and with a
 * bare category name. The exception is not passed as an argument, so the calls stand inside the
 * catch block, where it is still the current one.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log/Swallow.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace kalvo::platform {
namespace {

struct Recorder : LogTarget {
    std::vector<std::string> lines;
    void logEvent(const LogEntry& e) override {
        lines.push_back(std::string(levelName(e.level)) + " " + e.message.str());
    }
};

// A logger of another layer: only log(level, message, Args), as the client's own logger has.
struct ArgsLogger {
    // Mutable because log() is const, so a logger reached through a const reference can still
    // record.
    mutable std::vector<std::string> lines;
    void log(LogEventLevel level, std::string_view message, Args params) const {
        lines.push_back(std::string(levelName(level)) + " " + formatLogArgs(message, params).str());
    }
};

TEST(SwallowTest, LogsTheReasonAndTheTextOfWhatWasCaught) {
    Runtime rt;
    auto seen = std::make_shared<Recorder>();
    Log::instance().addTarget(seen);
    auto log = Log::instance().getLogger("com.kalvo.Test");
    try {
        throw std::runtime_error("disk full");
    } catch (const std::exception&) {
        swallow(*log, "the cache is optional");
    }
    try {
        throw Error(Text("no such room"));
    } catch (const Error&) {
        swallow(*log, "a stale link", LogEventLevel::WARN);
    }
    try {
        // An int has no message to read, so the line falls back to "unknown error".
        throw 7;
    } catch (...) {
        swallow(*log, "foreign");
    }
    // An assertion, not an expectation, because the lines below index into the vector.
    ASSERT_EQ(seen->lines.size(), 3u);
    // Without a level argument the entry is logged at DEBUG.
    EXPECT_EQ(seen->lines[0], "DEBUG the cache is optional: Error: disk full");
    // A kalvo::Error brings the stack where it was made.
    EXPECT_TRUE(seen->lines[1].starts_with("WARN a stale link: Error: no such room\n\tat ")) << seen->lines[1];
    EXPECT_EQ(seen->lines[2], "DEBUG foreign: Error: unknown error");
}

TEST(SwallowTest, ServesAnyLoggerWithTheFrameworksLogOperation) {
    Runtime rt;
    ArgsLogger log;
    try {
        throw std::out_of_range("index 4");
    } catch (const std::exception&) {
        // Braces in the reason are text, never parameters.
        swallow(log, "reading {0} later");
    }
    EXPECT_EQ(log.lines, std::vector<std::string>{"DEBUG reading {0} later: Error: index 4"});
}

TEST(SwallowTest, ByCategoryLogsIntoTheCurrentRuntimeAndIsQuietOutsideAny) {
    try {
        throw std::runtime_error("no runtime");
    } catch (const std::exception&) {
        swallow("com.kalvo.Test", "outside");  // nothing to log into, and no error either
    }
    // Made only now, so that the first swallow() above ran with no runtime at all.
    Runtime rt;
    auto seen = std::make_shared<Recorder>();
    // The recorder drops the category from its lines, so this exact filter is what proves that the
    // entry carries the right one.
    seen->setFilters({"com.kalvo.Test"});
    Log::instance().addTarget(seen);
    try {
        throw std::runtime_error("refused");
    } catch (const std::exception&) {
        swallow("com.kalvo.Test", "the send is dropped", LogEventLevel::WARN);
    }
    EXPECT_EQ(seen->lines, std::vector<std::string>{"WARN the send is dropped: Error: refused"});
}

}  // namespace
}  // namespace kalvo::platform
