/*
 * Checks that the static SoftKeyboardUtil facade forwards to whichever handler the current runtime
 * holds, and that its calls change nothing while none is registered. A fake input supplies an
 * address to compare and state to inspect, and a recording handler logs the void calls, so order,
 * target and flag can be compared as one list. The fixture owns a runtime because the handler
 * belongs to it. The last test builds its own runtimes to show that handlers and alert labels
 * follow the current one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/controls/Alert.h"
#include "platform/value/Runtime.h"
#include "uikit/model/SoftKeyboardUtil.h"

namespace kalvo {
namespace {

// Only the text and the editable flag are stored, so these two show whether a facade call touched
// the input. The other getters give fixed answers and the other setters drop their argument.
class FakeInput : public IKalvoTextInput {
public:
    Text text() const override { return text_; }
    void setText(const Text& t) override { text_ = t; }
    bool displayAsPassword() const override { return false; }
    int32_t maxChars() const override { return 0; }
    Text restrict() const override { return Text(); }
    bool editable() const override { return editable_; }
    void setEditable(bool e) override { editable_ = e; }
    void validateNow() override {}
    void setStyle(const Text&, Value) override {}
    Value getStyle(std::string_view) const override { return Value(); }
    void setFocus() override {}
    platform::FocusManager* focusManager() const override { return nullptr; }
    Text softKeyboardType() const override { return Text("default"); }
    Text autoCapitalize() const override { return Text("sentence"); }
    bool skipSymbols() const override { return false; }
    bool hideOnMobileEnter() const override { return true; }

private:
    Text text_;
    bool editable_ = true;
};

// Writes down every call it gets, with its arguments.
class RecordingHandler : public SoftKeyboardHandler {
public:
    // One answer serves both added() and active(). A handler made with true can be told from the
    // built-in one, which answers false to both.
    explicit RecordingHandler(bool answer) : answer_(answer) {}
    bool added() const override { return answer_; }
    bool active() const override { return answer_; }
    void watch(IKalvoTextInput& input, bool flag) override { log("watch", &input, flag); }
    void unwatch(IKalvoTextInput& input) override { log("unwatch", &input, false); }
    void unwatchAutomatically(IKalvoTextInput& input, bool on) override { log("auto", &input, on); }
    void discardTextInputText() override { log("discard", nullptr, false); }
    // Logs first, then calls back during the registration itself with y 300 and shown 1. The log
    // leaves the callback out, so a test must prove its arrival by its effect. A null callback is
    // logged but not called.
    void registerSoftKeyboardUpdate(const SoftKeyboardUpdatePtr& cb, bool flag) override {
        log("update", nullptr, flag);
        if (cb) (*cb)(300, 1);
    }
    void unregisterSoftKeyboardUpdate(const SoftKeyboardUpdatePtr&) override { log("noUpdate", nullptr, false); }

    struct Call {
        std::string what;
        // Used only as an identity: the defaulted comparison compares the address, so two inputs
        // with equal text still count as different.
        const IKalvoTextInput* input;
        bool flag;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;

private:
    void log(std::string what, const IKalvoTextInput* input, bool flag) {
        calls.push_back({std::move(what), input, flag});
    }
    bool answer_;
};

class SoftKeyboardUtilTest : public ::testing::Test {
protected:
    // The handler is the runtime's: each test starts with the built-in one.
    platform::Runtime runtime_;

    // Every facade operation once, with its default flags.
    static void useEverything(IKalvoTextInput& input, const SoftKeyboardUpdatePtr& cb) {
        // EveryCallReachesTheRegisteredHandlerWithItsArguments expects its first six log entries
        // in exactly this order, so a change here needs the same change in that list.
        SoftKeyboardUtil::watch(input);
        SoftKeyboardUtil::unwatchAutomatically(input, true);
        SoftKeyboardUtil::unwatch(input);
        SoftKeyboardUtil::discardTextInputText();
        SoftKeyboardUtil::registerSoftKeyboardUpdate(cb);
        SoftKeyboardUtil::unregisterSoftKeyboardUpdate(cb);
    }
};

TEST_F(SoftKeyboardUtilTest, WithoutRegistrationGettersAnswerFalseAndCallsDoNothing) {
    FakeInput input;
    input.setText(Text("kept"));
    int told = 0;
    // The counter would rise if the built-in handler ran the callback. It must accept the
    // registration and leave it uncalled.
    auto cb = std::make_shared<SoftKeyboardUpdate>([&](int32_t, int32_t) { ++told; });
    EXPECT_FALSE(SoftKeyboardUtil::added());
    EXPECT_FALSE(SoftKeyboardUtil::active());
    useEverything(input, cb);
    EXPECT_EQ(told, 0);
    EXPECT_EQ(input.text(), Text("kept"));
    EXPECT_TRUE(input.editable());
    EXPECT_FALSE(SoftKeyboardUtil::added());
}

TEST_F(SoftKeyboardUtilTest, EveryCallReachesTheRegisteredHandlerWithItsArguments) {
    auto handler = std::make_shared<RecordingHandler>(true);
    SoftKeyboardUtil::registerHandler(handler);
    FakeInput input;
    int top = 0;
    // Both arguments matter here: (300, 1) stores 300, while a shown value of 0 would store -1. A
    // top still at 0 would mean that no call came.
    auto cb = std::make_shared<SoftKeyboardUpdate>([&](int32_t y, int32_t shown) { top = shown ? y : -1; });
    EXPECT_TRUE(SoftKeyboardUtil::added());
    EXPECT_TRUE(SoftKeyboardUtil::active());
    useEverything(input, cb);
    // The helper relies on the default flag false for these two operations. Passing true shows
    // that the flag is handed on and not fixed by the facade.
    SoftKeyboardUtil::watch(input, true);
    SoftKeyboardUtil::registerSoftKeyboardUpdate(cb, true);
    using Call = RecordingHandler::Call;
    // The getters are not logged, so the two checks above leave no entry: six come from the helper
    // and two from the calls after it. Operations without an input log nullptr.
    EXPECT_EQ(handler->calls, (std::vector<Call>{{"watch", &input, false},
                                                 {"auto", &input, true},
                                                 {"unwatch", &input, false},
                                                 {"discard", nullptr, false},
                                                 {"update", nullptr, false},
                                                 {"noUpdate", nullptr, false},
                                                 {"watch", &input, true},
                                                 {"update", nullptr, true}}));
    EXPECT_EQ(top, 300);
}

TEST_F(SoftKeyboardUtilTest, LaterHandlerServesLaterCallsAndNoneGivesAFreshBuiltIn) {
    auto first = std::make_shared<RecordingHandler>(true);
    auto second = std::make_shared<RecordingHandler>(false);
    FakeInput input;
    SoftKeyboardUtil::registerHandler(first);
    SoftKeyboardUtil::watch(input);
    SoftKeyboardUtil::registerHandler(second);
    // The first handler would answer true, so false shows that the second is asked.
    EXPECT_FALSE(SoftKeyboardUtil::active());
    SoftKeyboardUtil::unwatch(input);
    EXPECT_EQ(first->calls.size(), 1u) << "watched inputs are not handed over";
    ASSERT_EQ(second->calls.size(), 1u);
    EXPECT_EQ(second->calls[0].what, "unwatch");

    SoftKeyboardUtil::registerHandler(nullptr);
    auto builtIn = SoftKeyboardUtil::handler();
    ASSERT_TRUE(builtIn);
    // The second handler also answers false, so the getter below cannot tell it from the built-in
    // one. The pointer here and the unchanged call count further down can.
    EXPECT_NE(builtIn.get(), static_cast<SoftKeyboardHandler*>(second.get()));
    EXPECT_FALSE(SoftKeyboardUtil::added());
    SoftKeyboardUtil::discardTextInputText();
    EXPECT_EQ(second->calls.size(), 1u);
    EXPECT_EQ(SoftKeyboardUtil::handler(), builtIn) << "made once, then kept";
}

// Two clients in one process: each runtime has its own keyboard handler and alert labels, and
// neither ends with the other.
TEST(PerRuntimeState, TwoRuntimesShareNeitherTheKeyboardHandlerNorAlertLabels) {
    auto active = std::make_shared<RecordingHandler>(true);
    // Constructing a runtime makes it the current one, which is why the facade and label calls
    // below name no runtime.
    platform::Runtime first;
    SoftKeyboardUtil::registerHandler(active);
    platform::Alert::labels().ok = Text("Gut");
    {
        platform::Runtime second;
        EXPECT_FALSE(SoftKeyboardUtil::active()) << "the second runtime has the built-in handler";
        EXPECT_EQ(platform::Alert::labels().ok, "OK");
        platform::Alert::labels().ok = Text("Bien");
        {
            // Puts the first runtime back in charge for this block while the second is still
            // alive, so its handler and its "Gut" are visible again.
            platform::Runtime::Scope scope(first);
            EXPECT_TRUE(SoftKeyboardUtil::active());
            EXPECT_EQ(platform::Alert::labels().ok, "Gut");
        }
    }
    // The second runtime ended with its block and took "Bien" with it. Calls now reach the first
    // again, without a scope.
    EXPECT_EQ(SoftKeyboardUtil::handler(), active) << "the first runtime's outlives the second";
    EXPECT_EQ(platform::Alert::labels().ok, "Gut");
}

}  // namespace
}  // namespace kalvo
