/*
 * Checks which errors the manager shows, how it builds their texts, whether a dialog goes into the
 * GUI manager's modal stack or over the application as a pop-up, and what its button does for each
 * kind of client. Fakes for the remote-call manager and the chat append to one event list that
 * also receives the client-close event, so the list gives the order of the effects. Tests that
 * need several fatal dialogs create a fresh manager for each, because one manager shows only its
 * first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/world/World.rec.h"
#include "core/emergency/ClientCloseDispatcher.h"
#include "core/mapping/Mapping.h"
#include "core/user/UserHost.h"
#include "core/vm/KalvoVMGlobals.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/profile/ProfileInfo.gen.h"
#include "module/builtin/BusMediator.h"
#include "module/error/ErrorManagerMediator.h"
#include "module/guimanager/controller/StackPopupManager.h"
#include "platform/ui/managers/PopUpManager.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Coerce.h"
#include "runtime/logging/ErrorLevel.h"
#include "support/RecordingPageHost.h"
#include "support/client/RecordingAppBehavior.h"
#include "support/ui/GuiManagerFixture.h"
#include "uikit/view/windows/StandardDialog.h"

namespace kalvo::testing {
namespace {

using Events = std::vector<std::string>;

// Adds disableRPC() to the shared events, where its place relative to the kick and the close can
// be checked.
class FakeRpc : public ControllerMediator, public Recording<IRPCManager> {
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

// The chat, told by the world bus that the user was kicked.
class FakeChat : public ControllerMediator, public Recording<IChat> {
public:
    explicit FakeChat(Events& events) : events_(events) {}
    Text getMediatorName() const override { return Text("Chat"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IChat::desc}; }
    void initialize() override {}
    void dispose() override {}
    void kicked() override { events_.push_back("kicked"); }

private:
    Events& events_;
};

// A signed-on user made of what these tests need: privileges for the debug texts, room and profile
// for the address of the reopen dialog.
class FakeUser : public Recording<IUserData> {
public:
    FakeUser(std::vector<std::string> privileges, Text room = {}, std::shared_ptr<IMyProfileInfo> profile = nullptr)
        : privileges_(std::move(privileges)), room_(std::move(room)), profile_(std::move(profile)) {}
    bool hasPrivilege(Text privilege) override {
        return std::find(privileges_.begin(), privileges_.end(), privilege.str()) != privileges_.end();
    }
    Text currentRoom() override { return room_; }
    std::shared_ptr<IMyProfileInfo> profile() override { return profile_; }
    int32_t profileId() override { return 42; }

private:
    std::vector<std::string> privileges_;
    Text room_;
    std::shared_ptr<IMyProfileInfo> profile_;
};

// The error manager beside the GUI manager of a web client on its own page, with the world bus
// (the chat listens for "kicked"), the remote-call manager and a page.
class ErrorManagerTest : public GuiManagerTest {
protected:
    ErrorManagerTest() {
        // Static state that outlives the fixture; the destructor sets it back.
        ClientCloseDispatcher::setOwnSandbox(true);
        features::disable(features::desktop);
        page = std::make_shared<RecordingPageHost>();
        auto app = std::make_shared<Application>(ui.stagePtr(), std::map<std::string, std::string>{}, page);
        // No user data is passed, so a test that does not call signOn() runs with nobody signed
        // on.
        KalvoVMGlobals::create(app, sm, nullptr);
        client.context(contexts::RPCManager, std::make_shared<FakeRpc>(events));
        client.context(contexts::WorldBus, std::make_shared<BusMediator>());
        client.context(contexts::Chat, std::make_shared<FakeChat>(events));
        // Needs the bus and the chat contexts registered above: the bus is looked up and told to
        // route "kicked" to the chat, which is how FakeChat hears of a fatal error.
        Contexts::get(contexts::WorldBus)->as<IBus>().registerInterest(Text("kicked"), Text(contexts::Chat));
        manager = std::make_shared<ErrorManagerMediator>();
        client.context(contexts::ErrorManager, manager);
        closeSub = ClientCloseDispatcher::getInstance().addEventListener(Text(ClientCloseDispatcher::CLOSE),
                                                                         [this](Event&) { events.push_back("close"); });
        start();
    }
    ~ErrorManagerTest() override { ClientCloseDispatcher::setOwnSandbox(false); }

    IErrorManager::Stub errors() { return Contexts::get(contexts::ErrorManager)->as<IErrorManager>(); }
    // Registers a User context. A second sign-on within one test has to delete the first context
    // beforehand.
    void signOn(std::shared_ptr<IUserData> user) {
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(std::move(user));
        client.context(contexts::User, host);
    }
    std::vector<std::string> shownTexts() const {
        std::vector<std::string> out;
        for (const auto& d : manager->dialogs()) out.push_back(d->text.str());
        return out;
    }
    // A null window counts as not shown, and a registered pop-up must also be on the stage.
    static bool isModalPopUp(const std::shared_ptr<StandardDialog>& d) {
        auto& popUps = PopUpManagerImpl::getInstance();
        return d && popUps.isPopUp(d.get()) && popUps.isModal(d.get()) && d->stage() != nullptr;
    }
    // Looks at the current entry only, so a dialog covered by another one in the stack gives
    // false.
    bool inStack(const std::shared_ptr<StandardDialog>& d) {
        const auto& stack = gui->stackPopupManager();
        return stack && stack->currentStackPopup() && stack->currentStackPopup()->window == d;
    }

    Events events;
    std::shared_ptr<ErrorManagerMediator> manager;
    std::shared_ptr<RecordingPageHost> page;
    Subscription closeSub;
};

// The second and third errors arrive while the first is open. The list still holds each effect
// once, in the order remote calls off, kick, client close.
TEST_F(ErrorManagerTest, OnlyTheFirstFatalErrorIsShownStopsRemoteCallsAndClosesTheClient) {
    errors().showErrorCode(ErrorLevel::FATAL, 7);
    errors().showErrorCode(ErrorLevel::FATAL, 30);
    errors().showErrorText(ErrorLevel::FATAL, Text("again"));
    EXPECT_EQ(events, (Events{"disableRPC", "kicked", "close"}));
    ASSERT_EQ(manager->dialogs().size(), 1u);
    EXPECT_EQ(manager->dialogs()[0]->text, manager->errorCodeText(7, Value()));
    EXPECT_TRUE(Mapping::getInstance().dialogRequestsVideoHide());

    // After the client-close event the dialog is a pop-up over the application, not in the stack.
    const auto fatal = manager->dialogs()[0]->window;
    EXPECT_FALSE(manager->canUseGui());
    EXPECT_FALSE(gui->stackPopupManager());
    EXPECT_TRUE(isModalPopUp(fatal));

    // Warnings still reach the user afterwards, the same way, without touching remote calls again.
    errors().showErrorText(ErrorLevel::WARNING, Text("careful"));
    EXPECT_EQ(events.size(), 3u);
    EXPECT_EQ(shownTexts().back(), "careful");
    EXPECT_TRUE(isModalPopUp(manager->dialogs().back()->window));
}

// With the restart flag set even a fatal code has no effect: remote calls stay on, no close event
// is sent and no fatal dialog counts as open.
TEST_F(ErrorManagerTest, NothingIsShownWhileTheClientRestarts) {
    Mapping::getInstance().restartInProgress = true;
    errors().showErrorCode(ErrorLevel::FATAL, 7);
    errors().showErrorText(ErrorLevel::INFO, Text("x"));
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(manager->dialogs().empty());
    EXPECT_FALSE(manager->hasOpenFatal());
}

// Three cases: no user, a user with another privilege, and a user with SHOW_DEBUG_INFO. Only the
// last one gets the dialog, and the debug text leaves remote calls and the client alone.
TEST_F(ErrorManagerTest, DebugTextsOnlyForUsersWithTheDebugPrivilege) {
    errors().showErrorText(ErrorLevel::DEBUG, Text("nobody signed on"));
    EXPECT_TRUE(manager->dialogs().empty());

    signOn(std::make_shared<FakeUser>(std::vector<std::string>{"OTHER"}));
    errors().showErrorText(ErrorLevel::DEBUG, Text("no privilege"));
    EXPECT_TRUE(manager->dialogs().empty());

    client.facade().deleteContext(Text(contexts::User));
    signOn(std::make_shared<FakeUser>(std::vector<std::string>{"SHOW_DEBUG_INFO"}));
    errors().showErrorText(ErrorLevel::DEBUG, Text("for developers"));
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"for developers"});
    EXPECT_TRUE(events.empty());
}

TEST_F(ErrorManagerTest, CodeTexts) {
    // The runtime's bundles, as the client's locale files fill them.
    auto& resources = platform::ResourceManager::of(ui.runtime());
    // The assigned uct replaces {0}. The text clientError_9 has no such place and gets the value
    // on a line of its own. No entry exists for code 99, which therefore falls back to
    // sessionTimeOut.
    const std::pair<const char*, std::vector<std::pair<const char*, const char*>>> bundles[] = {
        {"toolbar",
         {{"logoutWarning", "Logged <b>out</b>."},
          {"unrecoverableQuitClient", "Broken."},
          {"kickedLockedQuitClient", "Kicked."},
          {"kickedLockedQuitClientTime", "Back in:"},
          {"time_hours", "h"},
          {"time_minutes", "min"},
          {"sessionTimeOut", "Session over ({0})."},
          {"clientError_30", "Connection lost ({0})."},
          {"clientError_9", "Blocked."},
          {"clientError_26_Text", "Open again."}}},
        {"world", {{"serverWentDownQuitClient", "Server down."}, {"userAssimilated", "Elsewhere."}}}};
    for (const auto& [name, entries] : bundles) {
        auto bundle = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text(name));
        for (const auto& [key, text] : entries) bundle->set(Text(key), Value(Text(text)));
        resources.addResourceBundle(bundle);
    }
    // The angle brackets show that the value is escaped on its way into the text.
    Mapping::getInstance().assignedUCT = Text("uct<1>");

    auto kick = makeObject();
    // Tags in the kick comment are escaped, whereas tags that come from a bundle, as in
    // logoutWarning, are kept.
    kick->set(Text("comment"), Value(Text("spam <i>x</i>\nand more")));
    // Counted in seconds: 3725 is 3600 for 1 h plus 125, which gives 2 min; the remaining 5 s are
    // dropped.
    kick->set(Text("timeout"), Value(3725));
    auto timeOnly = makeObject();
    // A number given as text is accepted too. 59 s is less than a minute and reads 0 h 0 min.
    timeOnly->set(Text("timeout"), Value(Text("59")));
    // An object with neither key gives the same text as no data at all.
    auto neither = makeObject();
    neither->set(Text("other"), Value(1));
    struct Row {
        int32_t code;
        Value data;
        std::string text;
    };
    // How the number appears depends on the code: (#16) with a hash, (5) and (20) without, nothing
    // for 26. The data of code 5 does not show in its text. For code 25 the comment comes first,
    // then a blank line and the time; without a comment the time follows directly.
    const Row rows[] = {
        {5, Value(Text("ProfileService")), "Broken.\n(5)"},  // A
        {16, Value(), "Server down.\n(#16)"},                // B
        {20, Value(), "Elsewhere.\n(20)"},                   // C
        {24, Value(), "Logged <b>out</b>.(#24)"},            // D, markup kept
        {25, Value(kick), "Kicked. (#25)\nspam &lt;i&gt;x&lt;/i&gt;\nand more\n\nBack in:\n1 h 2 min "},  // E
        {25, Value(timeOnly), "Kicked. (#25)\nBack in:\n0 h 0 min "},
        {25, Value(neither), "Kicked. (#25)"},
        {25, Value(), "Kicked. (#25)"},
        {26, Value(), "Open again."},                            // F
        {9, Value(), "Blocked. (#9)\nuct&lt;1&gt;"},             // G
        {30, Value(), "Connection lost (uct&lt;1&gt;). (#30)"},  // H
        {99, Value(), "Session over (uct&lt;1&gt;). (#99)"},     // no text of its own
    };
    for (const auto& row : rows) EXPECT_EQ(manager->errorCodeText(row.code, row.data).str(), row.text) << row.code;

    // Without bundles the English texts stand in.
    for (const char* name : {"toolbar", "world"}) resources.removeResourceBundle(Text("en_US"), Text(name));
    EXPECT_EQ(manager->errorCodeText(24, Value()).str(), "You have been logged out. (#24)");
}

// Three dialogs are stacked and then removed in different ways: the top one by a click on the
// stage, the lowest by pressButton(), and the middle one, which has no button, through the GUI
// manager.
TEST_F(ErrorManagerTest, WarningsGoThroughTheModalStackAsPlainTextAndTheirButtonRemovesThem) {
    errors().showErrorText(ErrorLevel::WARNING, Text("a <b>fault</b>\nline two"), Text("Note"));
    ASSERT_EQ(manager->dialogs().size(), 1u);
    const auto first = manager->dialogs()[0]->window;
    ASSERT_TRUE(first);
    EXPECT_TRUE(inStack(first));
    EXPECT_TRUE(manager->canUseGui());
    EXPECT_TRUE(first->isTextSelectable());
    // The copy text is markup, so the message's own tags are escaped to appear literally and its
    // line break becomes a tag.
    EXPECT_EQ(first->copyText()->resolve(), "a &lt;b&gt;fault&lt;/b&gt;<br>line two");
    EXPECT_EQ(first->headline()->resolve(), "Note");
    EXPECT_DOUBLE_EQ(first->getStyle(Text("modalTransparency")).asNumber(), 0.85);

    // Without a button unless something asks for one.
    errors().showErrorText(ErrorLevel::INFO, Text("second"), Text(), false);
    const auto second = manager->dialogs()[1]->window;
    EXPECT_TRUE(second->isButtonHidden());
    EXPECT_TRUE(inStack(second));
    // The button flag is false here as well, but a label from the caller is enough to bring the
    // button back.
    errors().showErrorText(ErrorLevel::INFO, Text("third"), Text(), false, Text("Fine"));
    const auto third = manager->dialogs()[2];
    EXPECT_FALSE(third->window->isButtonHidden());
    EXPECT_EQ(third->window->buttonLabelProvider()->resolve(), "Fine");

    // A click removes its dialog; the one below comes back; the video request follows the stack.
    ui.runFrames(2);
    const auto button = third->window->button();
    ASSERT_TRUE(button);
    // The click takes stage coordinates, so the button's centre is converted from its own. The
    // size is read after the frames above have run.
    const platform::Point centre = button->localToGlobal({button->width() / 2, button->height() / 2});
    ui.click(centre.x, centre.y);
    EXPECT_FALSE(third->open);
    EXPECT_TRUE(inStack(second));
    EXPECT_TRUE(Mapping::getInstance().dialogRequestsVideoHide());
    // The first dialog lies under the second, so its removal leaves the current one as it was.
    manager->pressButton(manager->dialogs()[0]);
    EXPECT_TRUE(inStack(second));
    // With the last dialog gone the stack is empty, and the request to hide the video ends.
    gui->removeModalDialog(second);
    EXPECT_FALSE(Mapping::getInstance().dialogRequestsVideoHide());
    EXPECT_TRUE(events.empty());
}

// What the button of a fatal dialog does, by the kind of client.
TEST_F(ErrorManagerTest, FatalButtons) {
    auto behavior = std::make_shared<RecordingAppBehavior>();
    client.context(contexts::Behavior, behavior);
    struct Row {
        const char* feature;  // switched on for the row; nullptr: the web page
        bool ownPage;
        bool pageAvailable;
        bool button;
        const char* label;  // "" for the default one
        bool kicked;
        int restarts;
        int pageCalls;
        int hostCloses;
        bool removed;
    };
    // Button and kick go together: the editor gets neither, and a press without a button changes
    // nothing. Clients that restart keep the dialog up; web clients lose it, whether or not there
    // is a window to close.
    const Row rows[] = {
        {"editor", true, true, false, "", false, 0, 0, 0, false},
        {"mobile", true, true, true, "Restart", true, 1, 0, 0, false},
        {"desktop", true, true, true, "Restart", true, 1, 0, 0, false},
        {nullptr, true, true, true, "", true, 0, 1, 0, true},
        {nullptr, true, false, true, "", true, 0, 0, 1, true},  // no page bridge: the host closes
        {nullptr, false, true, true, "", true, 0, 0, 0, true},  // embedded: the dialog only goes
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.feature ? row.feature : "web") + (row.ownPage ? " own page" : " embedded") +
                     (row.pageAvailable ? "" : " no bridge"));
        // Feature flags carry over from row to row, so all three are cleared before the row's own
        // is set; the web rows run with none.
        for (const char* f : {"editor", "mobile", "desktop"}) features::host().disableFeature(f);
        if (row.feature) features::host().enableFeature(row.feature);
        ClientCloseDispatcher::setOwnSandbox(row.ownPage);
        page->pageAvailable = row.pageAvailable;
        // The page and the behavior serve all rows, so what they recorded is cleared as well.
        page->calls.clear();
        page->closeWindowCalls = 0;
        page->navigations.clear();
        behavior->restarts = 0;
        events.clear();

        // This manager is in no context and is initialized by hand; its kick still reaches the
        // chat through the registered bus.
        auto fresh = std::make_shared<ErrorManagerMediator>();
        fresh->initialize();
        fresh->showErrorText(ErrorLevel::FATAL, Text("over"));
        ASSERT_EQ(fresh->dialogs().size(), 1u);
        const auto dialog = fresh->dialogs()[0];
        EXPECT_TRUE(isModalPopUp(dialog->window));
        EXPECT_EQ(dialog->hasButton, row.button);
        EXPECT_EQ(dialog->window->isButtonHidden(), !row.button);
        EXPECT_EQ(dialog->buttonLabel.str(), row.label);
        EXPECT_EQ(std::count(events.begin(), events.end(), "kicked"), row.kicked ? 1 : 0);

        fresh->pressButton(dialog);
        EXPECT_EQ(behavior->restarts, row.restarts);
        EXPECT_EQ(page->calls.size(), static_cast<std::size_t>(row.pageCalls));
        if (row.pageCalls) {
            EXPECT_EQ(page->calls[0].function, "closeWindow");
        }
        EXPECT_EQ(page->closeWindowCalls, row.hostCloses);
        EXPECT_TRUE(page->navigations.empty()) << "no javascript: address is navigated to";
        EXPECT_EQ(isModalPopUp(dialog->window), !row.removed);
        // Rows whose button keeps the dialog would otherwise leave a pop-up over the next row.
        PopUpManager::removePopUp(dialog->window);
    }
}

// Without a request from the caller an editor's fatal dialog has no button; here the caller passes
// true along with a handler.
TEST_F(ErrorManagerTest, AnEditorsFatalDialogHasAButtonOnlyWhenTheCallerAsksForOne) {
    features::enable(features::editor);
    int clicks = 0;
    errors().showErrorText(ErrorLevel::FATAL, Text("over"), Text(), true, Text(), Text(""),
                           std::make_shared<Function>([&](Args) {
                               ++clicks;
                               return Value();
                           }));
    const auto dialog = manager->dialogs().at(0);
    EXPECT_TRUE(dialog->hasButton);
    manager->pressButton(dialog);
    // A second press reaches the handler again, since the first one neither used it up nor closed
    // the dialog.
    manager->pressButton(dialog);
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(isModalPopUp(dialog->window)) << "the editor's dialog stays";
    EXPECT_EQ(events, (Events{"disableRPC", "close"})) << "the editor's world is not told";
}

TEST_F(ErrorManagerTest, TheReopenDialogOpensTheClientPageAgainInANewWindow) {
    struct Row {
        const char* room;
        const char* url;
        const char* opened;
    };
    // The first added parameter follows a question mark or, when the address already has a query,
    // an ampersand. An empty room leaves out targetRoomId. The room a&b is encoded as a%26b,
    // because a bare ampersand would start another parameter. Each row ends with allowfs=false.
    const Row rows[] = {
        {"1-22-0", "https://www.kalvo.test/client", "https://www.kalvo.test/client?targetRoomId=1-22-0&allowfs=false"},
        {"", "https://www.kalvo.test/client", "https://www.kalvo.test/client?allowfs=false"},
        {"a&b", "https://www.kalvo.test/client?x=1",
         "https://www.kalvo.test/client?x=1&targetRoomId=a%26b&allowfs=false"},
    };
    // Marks the row that starts with no User context and an empty event list; later rows must
    // delete the context, and events is not cleared between them.
    bool first = true;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.opened);
        auto links = std::make_shared<MyLinkInfo>();
        // The address reaches the manager by way of the user's profile and its link info.
        links->setClientWindowUrl(Text(row.url));
        auto profile = std::make_shared<MyProfileInfoImpl>();
        profile->setLinkInfo(links);
        if (!first) client.facade().deleteContext(Text(contexts::User));
        signOn(std::make_shared<FakeUser>(std::vector<std::string>{}, Text(row.room), profile));
        page->navigations.clear();

        auto fresh = std::make_shared<ErrorManagerMediator>();
        fresh->initialize();
        fresh->showErrorCode(ErrorLevel::FATAL, 26);
        const auto dialog = fresh->dialogs().at(0);
        EXPECT_TRUE(isModalPopUp(dialog->window));
        EXPECT_EQ(dialog->headline.str(), "Full screen");
        EXPECT_EQ(dialog->buttonLabel.str(), "Open again");
        if (first) {
            EXPECT_EQ(events, (Events{"disableRPC", "close"})) << "no kick for the reopen dialog";
        }
        first = false;

        fresh->pressButton(dialog);
        ASSERT_EQ(page->navigations.size(), 1u);
        EXPECT_EQ(page->navigations[0].url, row.opened);
        EXPECT_EQ(page->navigations[0].window, "_blank");
        EXPECT_TRUE(isModalPopUp(dialog->window)) << "the dialog stays";
        // The button leaves this dialog up, so the row removes it before the next one starts.
        PopUpManager::removePopUp(dialog->window);
    }
}

}  // namespace
}  // namespace kalvo::testing
