/*
 * Pins the exact text that the logging helpers produce: category names, the fault-code token and
 * finished entries. The first tests compare returned strings directly. The LoggerEntries tests
 * send entries through loggers into a recording target, which the fixture adds to the shared log,
 * and compare the recorded lines of level, category and message.
 */
#include <gtest/gtest.h>

#include "callproxy/Contexts.gen.h"
#include "platform/value/Object.h"
#include "platform/value/Runtime.h"
#include "runtime/logging/LogUtil.h"
#include "runtime/logging/Trazer.h"
#include "support/client/LogTestSupport.h"

namespace kalvo {
namespace {

using testing::RecordingTarget;

TEST(LogUtilTest, CategoriesOfClassContextAndClipLoggers) {
    Runtime runtime;
    struct Case {
        std::shared_ptr<IKalvoLogger> logger;
        std::string category;
    };
    // For a class logger the double colon becomes a dot, and a prefix goes in front with a dot of
    // its own, so prefix p gives p.com.kalvo.core.scripting.ScriptHost. A name without a package
    // stays as it is, and a category passed directly keeps its colons and slash.
    const Case cases[] = {
        {LogUtil::getLogger("com.kalvo.core.scripting::ScriptHost"), "com.kalvo.core.scripting.ScriptHost"},
        {LogUtil::getLogger("com.kalvo.core.scripting::ScriptHost", "p"), "p.com.kalvo.core.scripting.ScriptHost"},
        {LogUtil::getLogger("Bare"), "Bare"},
        {LogUtil::getLoggerForCategory("any::thing/left"), "any::thing/left"},
        {LogUtil::getLoggerForContextName(contexts::User), "ctx.com.kalvo--User"},
        {LogUtil::getLoggerForContextName(contexts::User, "a"), "a.ctx.com.kalvo--User"},
        // Every one of the 25 characters is cleaned; the prefix is added afterwards, as it is.
        {LogUtil::getLoggerForAdoptableMovieClip("[]~$^&/(){}><+=`!#%?,:;'\"", "p/q"),
         "p/q.ex.-------------------------"},
        {LogUtil::getLoggerForAdoptableMovieClip("room::12.part.3"), "ex.room--12.part.3"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.logger->category().str(), c.category);
}

TEST(LogUtilTest, ContextLoggersTakeTheFacadesContextName) {
    // The facade-taking form reads the name through getContext, covered by the name form above.
    EXPECT_EQ(LogUtil::contextCategory("t::A/b", "x"), "x.ctx.t--A-b");
}

TEST(LogUtilTest, FaultCodeTokenIsDollarAndAOneMemberJsonObject) {
    EXPECT_EQ(LogUtil::getFaultCodeTokenString("client.verify.error"), R"(${"faultCode":"client.verify.error"})");
    // A quote inside the code is escaped, so the token's JSON stays well formed.
    EXPECT_EQ(LogUtil::getFaultCodeTokenString("a\"b"), R"(${"faultCode":"a\"b"})");
}

class LoggerEntries : public ::testing::Test {
protected:
    // The body runs after the member initializers below, so the target already exists when it is
    // added.
    LoggerEntries() { Log::instance().addTarget(target); }
    Runtime runtime;
    std::shared_ptr<RecordingTarget> target = std::make_shared<RecordingTarget>();
};

TEST_F(LoggerEntries, FaultOperationsAppendTheTokenAfterTheFurtherArguments) {
    auto logger = LogUtil::getLogger("com.kalvo.t::C");
    logger->errorWithFault("x", "client.verify.error");
    // The vector fills the message, {0} with a and {1} with 2, and the token follows without a
    // space.
    logger->warnWithFault("{0} and {1}", "code{0}", std::vector<Value>{Value("a"), Value(2)});
    logger->fatalWithFault("f", "c");
    ASSERT_EQ(target->lines.size(), 3u);
    EXPECT_EQ(target->lines[0], R"(ERROR com.kalvo.t.C x${"faultCode":"client.verify.error"})");
    // The token is a parameter: braces inside it are never read as parameters themselves.
    EXPECT_EQ(target->lines[1], R"(WARN com.kalvo.t.C a and 2${"faultCode":"code{0}"})");
    EXPECT_EQ(target->lines[2], R"(FATAL com.kalvo.t.C f${"faultCode":"c"})");
}

TEST_F(LoggerEntries, PlainLevelsAndParametersReachTheTargetsFormatted) {
    auto logger = LogUtil::getLoggerForCategory("com.kalvo.x");
    logger->debug("d {0}", {Value(1)});
    logger->info("i");
    logger->warn("{1}-{0}-{2}", {Value("a"), Value("b")});  // a missing parameter stays as written
    EXPECT_EQ(target->lines,
              (std::vector<std::string>{"DEBUG com.kalvo.x d 1", "INFO com.kalvo.x i", "WARN com.kalvo.x b-a-{2}"}));
}

TEST_F(LoggerEntries, TrazerLogsTheSourceClassAndTheRestAtDebug) {
    // The first value appears only as its class name in brackets; the rest are written as text, an
    // empty Value as undefined.
    Trazer::traze(Value(makeObject()), {Value("a"), Value(1), Value()});
    Trazer::traze(Value("s"));
    EXPECT_EQ(target->lines, (std::vector<std::string>{"DEBUG trz.kalvo.Trazer [Object] a 1 undefined",
                                                       "DEBUG trz.kalvo.Trazer [String]"}));
}

TEST_F(LoggerEntries, SecretsAreMaskedInEntriesAndTraceLines) {
    std::vector<std::string> traces;
    auto sub = Log::instance().onTrace([&](const Text& t) { traces.push_back(t.str()); });
    // Masking goes by the secret's text, so it catches both the formatted argument and the literal
    // in the message. Here nine characters become eight stars.
    Log::instance().setSecret("ac", "AC-123456");
    LogUtil::getLoggerForCategory("com.kalvo.x")->warn("cookie {0} twice AC-123456", {Value("AC-123456")});
    trace(Text("ac=AC-123456"));
    Log::instance().setSecret("ac", "");  // forgotten: texts pass unchanged again
    trace(Text("ac=AC-123456"));
    EXPECT_EQ(target->lines, (std::vector<std::string>{"WARN com.kalvo.x cookie ******** twice ********"}));
    EXPECT_EQ(traces, (std::vector<std::string>{"ac=********", "ac=AC-123456"}));
}

}  // namespace
}  // namespace kalvo
