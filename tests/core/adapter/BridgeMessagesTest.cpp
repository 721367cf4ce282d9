/*
 * Checks how bridge requests and events are copied and how two loggers turn their calls into text
 * or hand them to a client. The fixture listens to the process-wide log and gathers each trace
 * line, so the logger tests compare whole lines, with level, category and substituted text. The
 * message test needs no trace: it builds an event, copies it and reads the copy's fields.
 */
#include <gtest/gtest.h>

#include "core/adapter/AdopterLogger.h"
#include "core/adapter/KalvoVMBridgeEvent.h"
#include "core/adapter/KalvoVMBridgeRequest.h"
#include "platform/log/Log.h"
#include "platform/value/Coerce.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

using cliplib::AdopterLogger;
using cliplib::TraceLogger;

// The subscription is made in the constructor body, when `traces` already exists, and its callback
// holds `this`, so it must not outlive the fixture.
class BridgeMessagesTest : public ::testing::Test {
protected:
    BridgeMessagesTest() {
        traceSub = Log::instance().onTrace([this](const Text& t) { traces.push_back(t.str()); });
    }
    Runtime runtime;
    Subscription traceSub;
    std::vector<std::string> traces;
};

// The source is a plain `Event` with its fields set by name, so `marshal` can't rely on the
// request's own type.
TEST_F(BridgeMessagesTest, MarshalReadsAnyEventByNameAndCloneStartsTheCountersAfresh) {
    auto foreign = std::make_shared<Event>(Text("callServer"), true, true);
    foreign->set(Text("method"), Value("getAffiliate"));
    foreign->set(Text("arguments"), Value(makeArray({Value(1), Value("two")})));
    foreign->set(Text("returnvalue"), Value("kalvo_de"));
    auto copy = KalvoVMBridgeRequest::marshal(*foreign);
    EXPECT_EQ(copy->type(), "callServer");
    EXPECT_EQ(copy->method, "getAffiliate");
    EXPECT_EQ(copy->arguments->length(), 2u);
    EXPECT_EQ(copy->returnvalue.asText(), "kalvo_de");
    EXPECT_TRUE(copy->bubbles());
    EXPECT_TRUE(copy->cancelable());

    // These values differ from the fresh state, so a clone that copied them would give a sum of 5
    // below instead of 0.
    copy->successCount = 3;
    copy->failCount = 2;
    copy->failValue = Value("boom");
    auto again = copy->cloneRequest();
    EXPECT_EQ(again->method, "getAffiliate");
    EXPECT_EQ(again->returnvalue.asText(), "kalvo_de");
    EXPECT_EQ(again->successCount + again->failCount, 0u);
    EXPECT_TRUE(again->failValue.isUndefined());

    // Missing fields give an empty argument list, never a null one.
    auto bare = KalvoVMBridgeRequest::marshal(Event(Text("register")));
    ASSERT_TRUE(bare->arguments);
    EXPECT_EQ(bare->arguments->length(), 0u);
    // `rfind` with position 0 can match only at the start, so a result of 0 means "starts with";
    // the rest of the text stays open.
    EXPECT_EQ(bare->toString().str().rfind("[KalvoVMBridgeRequest[Event type=\"register\"", 0), 0u);

    auto relay = KalvoVMBridgeEvent(Text(KalvoVMBridgeEvent::EVENTRELAY), Value(5));
    auto relayCopy = KalvoVMBridgeEvent::marshal(relay);
    EXPECT_EQ(relayCopy->data.asInt(), 5);
    EXPECT_EQ(relay.toString().str().rfind("[KalvoVMBridgeEvent[Event", 0), 0u);
}

TEST_F(BridgeMessagesTest, TraceLoggerWritesOneSubstitutedLine) {
    TraceLogger logger(Text("ex"));
    const Value counts[] = {Value(3), Value(5)};
    logger.info(Text("loaded {0} of {1}"), Args(counts));
    const Value one[] = {Value("a")};
    // One value for two places: `{0}` becomes "a", `{1}` stays as written, and the fault code does
    // not show up in the line.
    logger.warnWithFault(Text("gone {0} {1}"), Text("Code.X"), Args(one));
    // In log, one array value is one value: {0} is the whole array, not its first element.
    const auto list = makeArray({Value(1), Value(2)});
    const Value whole[] = {Value(list)};
    logger.log(77, Text("{0}"), Args(whole));
    ASSERT_EQ(traces.size(), 3u);
    EXPECT_EQ(traces[0], "[INFO] ex loaded 3 of 5");
    EXPECT_EQ(traces[1], "[WARN] ex gone a {1}");
    EXPECT_EQ(traces[2], "[DEBUG] ex " + platform::toDisplayText(Value(list)).str());

    // Values without a name of their own, such as 5, and also `ALL` come out as DEBUG.
    struct Case {
        int level;
        const char* name;
    } levels[] = {{TraceLogger::INFO, "INFO"},
                  {TraceLogger::WARN, "WARN"},
                  {TraceLogger::ERROR, "ERROR"},
                  {TraceLogger::FATAL, "FATAL"},
                  {TraceLogger::DEBUG, "DEBUG"},
                  {TraceLogger::ALL, "DEBUG"},
                  {5, "DEBUG"}};
    for (const auto& c : levels) EXPECT_EQ(TraceLogger::logLevelToLevelValue(c.level), c.name) << c.level;

    // Unlike `log`, `substitute` spreads a lone array over the places: `{0}` is x and `{1}` is y,
    // hence "yxy".
    const Value spread[] = {Value(makeArray({Value("x"), Value("y")}))};
    EXPECT_EQ(TraceLogger::substitute(Text("{1}{0}{1}"), Args(spread)), "yxy");
    EXPECT_EQ(TraceLogger::substitute(Text(), {}), "");
}

TEST_F(BridgeMessagesTest, AdopterLoggerUsesTheClientsFunctionsAndFallsBackToTheTrace) {
    std::vector<std::string> calls;
    auto client = makeObject();
    client->set(Text("category"), Value("ex.door"));
    // The size is recorded to show that the client gets the raw text plus the values: "hi {0}" and
    // 1 make 2 arguments, with nothing substituted beforehand.
    client->set(Text("info"), Value(std::make_shared<Function>([&](Args a) {
                    calls.push_back("info:" + a[0].asText().str() + ":" + std::to_string(a.size()));
                    return Value();
                })));
    client->set(Text("errorWithFault"), Value(std::make_shared<Function>([&](Args a) {
                    calls.push_back("fault:" + a[0].asText().str() + ":" + a[1].asText().str());
                    return Value();
                })));
    // The client's own category wins over the "given" one.
    AdopterLogger logger(Value(client), Text("given"));
    EXPECT_EQ(logger.category(), "ex.door");
    const Value v1[] = {Value(1)};
    logger.info(Text("hi {0}"), Args(v1));
    logger.errorWithFault(Text("bad"), Text("Code.Y"));
    const Value v2[] = {Value(2)};
    // The client has no `debug` function, so this call alone reaches the trace, and there the
    // value is filled in.
    logger.debug(Text("no debug here {0}"), Args(v2));
    EXPECT_EQ(calls, (std::vector<std::string>{"info:hi {0}:2", "fault:bad:Code.Y"}));
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(traces[0], "[DEBUG] ex.door no debug here 2");

    // A client object without a category gives an empty one; "given" does not step in.
    AdopterLogger anonymous(Value(makeObject()), Text("given"));
    EXPECT_EQ(anonymous.category(), "");
}

}  // namespace
}  // namespace kalvo
