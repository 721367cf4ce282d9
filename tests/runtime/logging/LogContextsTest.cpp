/*
 * Checks that exception and window logging use their optional contexts only while those exist.
 * With neither created, the window call returns false and an exception goes to the fallback
 * logger, whose entry ends up in a recording target. Once a mediator answering IExceptionLogger
 * sits in the developer logger context, the same call reaches that mediator instead.
 */
#include <gtest/gtest.h>

#include "callproxy/interfaces/core/Core.gen.h"
#include "runtime/logging/LogContexts.h"
#include "runtime/logging/LogLevel.h"
#include "runtime/logging/LogUtil.h"
#include "support/client/CoreTest.h"
#include "support/client/LogTestSupport.h"

namespace kalvo {
namespace {

class DeveloperLog : public ControllerMediator, public IExceptionLogger {
public:
    std::vector<std::string> seen;
    Text getMediatorName() const override { return Text("DeveloperLog"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IExceptionLogger::desc}; }
    void initialize() override {}
    void dispose() override {}
    void logException(Text message, std::shared_ptr<ErrorObject> error) override {
        seen.push_back(message.str() + "|" + error->message().str());
    }
};

class LogContextsTest : public testing::CoreTest {};

TEST_F(LogContextsTest, OptionalContextsAreUsedOnlyWhenAvailable) {
    auto recording = std::make_shared<testing::RecordingTarget>();
    Log::instance().addTarget(recording);
    auto fallback = LogUtil::getLogger("com.kalvo.t::Caller");
    std::exception_ptr error;
    try {
        throw Error("broken");
    } catch (...) {
        error = std::current_exception();
    }

    EXPECT_FALSE(LogContexts::logToWindow(LogLevel::WARNING, "x"));
    LogContexts::logException("while calling", error, *fallback);
    ASSERT_EQ(recording->lines.size(), 1u);
    // rfind with start position 0 can match only at the beginning, so the entry may carry further
    // text after the error's message.
    EXPECT_EQ(recording->lines[0].rfind("ERROR com.kalvo.t.Caller while calling Error: broken", 0), 0u)
        << recording->lines[0];

    auto developer = std::make_shared<DeveloperLog>();
    facade->createContext(Text(LogContexts::developerLoggerContext), Text(), {}, {developer});
    LogContexts::logException("while calling", error, *fallback);
    EXPECT_EQ(developer->seen, (std::vector<std::string>{"while calling|broken"}));
    // The count is still one because the second exception went to the developer context alone, not
    // to both places.
    EXPECT_EQ(recording->lines.size(), 1u);
}

}  // namespace
}  // namespace kalvo
