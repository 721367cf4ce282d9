#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallLog.h"
#include "callproxy/fixtures/Fixture.rec.h"
#include "callproxy/fixtures/FixtureRoot.rec.h"

namespace kalvo {
namespace {

using Entries = std::vector<std::string>;

// Doubles of one test share a log: the order of calls across interfaces shows, and each entry
// is the operation and its arguments as the runtime prints them.
TEST(RecordingDoubleTest, DoublesSharingALogRecordEveryCallInOrder) {
    auto log = std::make_shared<CallLog>();
    Recording<IFixtureAll> double_(log);
    Recording<IFixtureRoot> root(log);
    IFixtureAll& all = double_;  // as the code under test holds it: with the interface's defaults

    all.left(3);
    root.ping();
    all.defaults(Text("n"), Text(), Text(""), Text("w"), 2, 16, 4000000000u, 0.5, 1, 2, true, false, Value::null(),
                 Value(7));
    const Value rest[] = {Value(1), Value(Text("two")), Value::null()};
    all.log(Text("m"), rest);
    all.setLabel(Text("shown"));
    all.setSecret(Value(true));
    all.clear();
    (void)all.total();  // a read is not a call

    EXPECT_EQ(log->entries(),
              (Entries{"left 3", "ping", "defaults n null  w 2 16 4000000000 0.5 1 2 true false null 7  null 100 fatal",
                       "log m 1 two null", "setLabel shown", "setSecret true", "clear"}));
    EXPECT_EQ(log->of("left"), Entries{"left 3"});
    EXPECT_EQ(log->count("log"), 1u);
    EXPECT_EQ(log->count("lef"), 0u) << "an operation is matched by its whole name";
    EXPECT_EQ(&double_.recorded(), log.get());
}

// Without an answer each result is its type's empty value; an answer holds for every later
// call, a later answer replaces it, and a recorded write answers the reads of its property.
TEST(RecordingDoubleTest, AnswersComeFromTheScriptOrTheEmptyValue) {
    Recording<IFixtureAll> double_;
    IFixtureAll& all = double_;
    EXPECT_EQ(all.left(), 0);
    EXPECT_FALSE(all.right());
    EXPECT_TRUE(all.ping().isNull());
    EXPECT_TRUE(all.label().isNull());
    EXPECT_EQ(all.log(Text("m")), 0u);
    EXPECT_EQ(all.total(), 0.0);
    EXPECT_EQ(all.record(), nullptr);

    CallLog& script = double_.recorded();
    script.answer("left", Value(5));
    script.answer("right", Value(true));
    script.answer("ping", Value(Text("pong")));
    script.answer("total", Value(2.5));
    EXPECT_EQ(all.left(), 5);
    EXPECT_EQ(all.left(), 5);
    EXPECT_TRUE(all.right());
    EXPECT_EQ(all.ping(), "pong");
    EXPECT_EQ(all.total(), 2.5);
    script.answer("left", Value(6));
    EXPECT_EQ(all.left(), 6);

    all.setLabel(Text("written"));
    EXPECT_EQ(all.label(), "written");
    script.clear();
    EXPECT_TRUE(script.entries().empty());
    EXPECT_EQ(all.left(), 6) << "clearing the log keeps the script";
}

}  // namespace
}  // namespace kalvo
