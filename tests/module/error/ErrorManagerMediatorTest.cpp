#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "core/CoreFixture.h"
#include "core/adapter/ILocaleBundles.h"
#include "core/emergency/ClientCloseDispatcher.h"
#include "core/logging/ErrorLevel.h"
#include "core/mapping/Mapping.h"
#include "core/vm/KalvoVMGlobals.h"
#include "core/user/UserHost.h"
#include "module/error/ErrorManagerMediator.h"
#include "platform/value/Coerce.h"
#include "support/RecordingPageHost.h"

namespace kalvo {
namespace {

using Events = std::vector<std::string>;

class FakeRpc : public ControllerMediator, public IRPCManager::Unbuilt {
public:
    explicit FakeRpc(Events& events) : events_(events) {}
    Text getMediatorName() const override { return Text("RPCManager"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IRPCManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    void disableRPC() override { events_.push_back("disableRPC"); }

private:
    Events& events_;
};

class FakeUser : public IUserData::Unbuilt {
public:
    explicit FakeUser(std::vector<std::string> privileges) : privileges_(std::move(privileges)) {}
    bool hasPrivilege(Text privilege) override {
        return std::find(privileges_.begin(), privileges_.end(), privilege.str()) != privileges_.end();
    }

private:
    std::vector<std::string> privileges_;
};

// Bundles with a few texts; "{0}" is filled from the first parameter.
class FakeBundles : public ILocaleBundles {
public:
    std::map<std::string, std::string> texts;  // "bundle/key" -> text
    Text getString(const Text& bundle, const Text& key, const Value& parameters, const Value&) override {
        auto it = texts.find(bundle.str() + "/" + key.str());
        if (it == texts.end()) return Text();
        std::string out = it->second;
        auto params = parameters.as<Array>();
        if (auto at = out.find("{0}"); at != std::string::npos && params && params->length() > 0)
            out.replace(at, 3, toDisplayText(params->items()[0]).str());
        return Text(out);
    }
    Value getObject(const Text&, const Text&, const Value&) override { return Value(); }
};

class ErrorManagerTest : public testing::CoreTest {
protected:
    ErrorManagerTest() {
        facade->createContext(Text("com.kalvo::RPCManager"), Text(), {}, {std::make_shared<FakeRpc>(events)});
        manager = std::make_shared<ErrorManagerMediator>();
        facade->createContext(Text("com.kalvo::ErrorManager"), Text(), {}, {manager});
        closeSub = ClientCloseDispatcher::getInstance().addEventListener(Text(ClientCloseDispatcher::CLOSE),
                                                                         [this](Event&) { events.push_back("close"); });
    }
    IErrorManager::Stub errors() { return Contexts::get("com.kalvo::ErrorManager")->as<IErrorManager>(); }
    void signOn(std::vector<std::string> privileges) {
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(std::make_shared<FakeUser>(std::move(privileges)));
        facade->createContext(Text("com.kalvo::User"), Text(), {}, {host});
    }
    std::shared_ptr<Sprite> withDisplayRoot() {
        page = std::make_shared<testing::RecordingPageHost>();
        auto app = std::make_shared<Application>(std::make_shared<Stage>(), std::map<std::string, std::string>{}, page);
        KalvoVMGlobals::create(app, app->systemManager(), nullptr);
        return app->systemManager();
    }
    std::vector<std::string> shownTexts() const {
        std::vector<std::string> out;
        for (const auto& d : manager->dialogs()) out.push_back(d->text.str());
        return out;
    }

    Events events;
    std::shared_ptr<ErrorManagerMediator> manager;
    std::shared_ptr<testing::RecordingPageHost> page;
    Subscription closeSub;
};

TEST_F(ErrorManagerTest, OnlyTheFirstFatalErrorIsShownStopsRemoteCallsAndClosesTheClient) {
    errors().showErrorCode(ErrorLevel::FATAL, 7);
    errors().showErrorCode(ErrorLevel::FATAL, 30);
    errors().showErrorText(ErrorLevel::FATAL, Text("again"));
    EXPECT_EQ(events, (Events{"disableRPC", "close"}));
    ASSERT_EQ(manager->dialogs().size(), 1u);
    EXPECT_EQ(manager->dialogs()[0]->text, manager->errorCodeText(7, Value()));
    EXPECT_TRUE(Mapping::getInstance().dialogRequestsVideoHide());

    // Warnings still reach the user afterwards, without touching remote calls again.
    errors().showErrorText(ErrorLevel::WARNING, Text("careful"));
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(shownTexts().back(), "careful");
}

TEST_F(ErrorManagerTest, NothingIsShownWhileTheClientRestarts) {
    Mapping::getInstance().restartInProgress = true;
    errors().showErrorCode(ErrorLevel::FATAL, 7);
    errors().showErrorText(ErrorLevel::INFO, Text("x"));
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(manager->dialogs().empty());
    EXPECT_FALSE(manager->hasOpenFatal());
}

TEST_F(ErrorManagerTest, DebugTextsOnlyForUsersWithTheDebugPrivilege) {
    errors().showErrorText(ErrorLevel::DEBUG, Text("nobody signed on"));
    EXPECT_TRUE(manager->dialogs().empty());

    signOn({"OTHER"});
    errors().showErrorText(ErrorLevel::DEBUG, Text("no privilege"));
    EXPECT_TRUE(manager->dialogs().empty());

    facade->deleteContext(Text("com.kalvo::User"));
    signOn({"SHOW_DEBUG_INFO"});
    errors().showErrorText(ErrorLevel::DEBUG, Text("for developers"));
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"for developers"});
    EXPECT_TRUE(events.empty());
}

TEST_F(ErrorManagerTest, CodeTexts) {
    auto bundles = std::make_shared<FakeBundles>();
    bundles->texts = {{"toolbar/logoutWarning", "Logged out."},
                      {"toolbar/unrecoverableQuitClient", "Broken."},
                      {"toolbar/kickedLockedQuitClient", "Kicked."},
                      {"toolbar/kickedLockedQuitClientTime", "Back in:"},
                      {"toolbar/time_hours", "h"},
                      {"toolbar/time_minutes", "min"},
                      {"toolbar/sessionTimeOut", "Session over ({0})."},
                      {"toolbar/clientError_30", "Connection lost ({0})."},
                      {"toolbar/clientError_9", "Blocked."}};
    manager->setLocaleBundles(bundles);
    Mapping::getInstance().assignedUCT = Text("uct-1");

    auto kick = makeObject();
    kick->set(Text("comment"), Value(Text("spam")));
    kick->set(Text("timeout"), Value(3725));
    auto timeOnly = makeObject();
    timeOnly->set(Text("timeout"), Value(Text("59")));
    struct Row {
        int32_t code;
        Value data;
        std::string text;
    };
    const Row rows[] = {
        {24, Value(), "Logged out.(#24)"},
        {5, Value(Text("ProfileService")), "Broken.\n(5)"},
        {25, Value(kick), "Kicked. (#25)\nspam\n\nBack in:\n1 h 2 min "},
        {25, Value(timeOnly), "Kicked. (#25)\nBack in:\n0 h 0 min "},
        {25, Value(), "Kicked. (#25)"},
        {30, Value(), "Connection lost (uct-1). (#30)"},
        {99, Value(), "Session over (uct-1). (#99)"},  // no text of its own
        {9, Value(), "Blocked. (#9)\nuct-1"},
    };
    for (const auto& row : rows) EXPECT_EQ(manager->errorCodeText(row.code, row.data).str(), row.text) << row.code;

    // Without bundles the English texts stand in.
    manager->setLocaleBundles(nullptr);
    EXPECT_EQ(manager->errorCodeText(24, Value()).str(), "You have been logged out. (#24)");
}

TEST_F(ErrorManagerTest, DialogsAreWindowsOverTheDisplayRoot) {
    auto root = withDisplayRoot();
    errors().showErrorText(ErrorLevel::WARNING, Text("first"), Text("Note"));
    errors().showErrorText(ErrorLevel::INFO, Text("second"), Text(), false);
    ASSERT_EQ(root->numChildren(), 2);
    const auto first = manager->dialogs()[0];
    const auto second = manager->dialogs()[1];
    EXPECT_EQ(first->window->titleField()->text(), "Note");
    EXPECT_EQ(first->window->buttons().size(), 1u);
    EXPECT_TRUE(second->window->buttons().empty());  // showButton false, nothing else asks for one

    // Videos stay hidden until the last open dialog is closed.
    first->window->press(0);
    EXPECT_FALSE(first->window->isOpen());
    EXPECT_TRUE(Mapping::getInstance().dialogRequestsVideoHide());
    manager->pressButton(second);
    EXPECT_EQ(root->numChildren(), 0);
    EXPECT_FALSE(Mapping::getInstance().dialogRequestsVideoHide());
}

TEST_F(ErrorManagerTest, FatalButtonClosesThePageOnlyInTheOwnSandbox) {
    withDisplayRoot();
    for (bool own : {false, true}) {
        ClientCloseDispatcher::setOwnSandbox(own);
        auto fresh = std::make_shared<ErrorManagerMediator>();
        bool clicked = false;
        fresh->showErrorText(ErrorLevel::FATAL, Text("over"), Text(), true, Text(), Text(""),
                             std::make_shared<Function>([&](Args) {
                                 clicked = true;
                                 return Value();
                             }));
        fresh->dialogs()[0]->window->press(0);
        EXPECT_TRUE(clicked);
        EXPECT_FALSE(fresh->dialogs()[0]->window->isOpen());
        EXPECT_EQ(page->calls.size(), own ? 1u : 0u) << own;
    }
    EXPECT_EQ(page->calls[0].function, "closeWindow");
}

}  // namespace
}  // namespace kalvo
