/*
 * Checks how HttpHost opens links and pop-ups and how DesktopPageHost hands links to the system's
 * browser. HttpHost works on a recording page host, so a test sees whether a request became a call
 * of a page function or a navigation. The own-sandbox flag and the availability of the page choose
 * between the two for pop-ups. A full-screen manager found through the GUI manager context is
 * switched off before a link opens, and errors thrown by the page end up as warnings in a fake log
 * service.
 */
#include <gtest/gtest.h>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "core/emergency/ClientCloseDispatcher.h"
#include "core/http/HttpHost.h"
#include "runtime/logging/ServerLog.h"
#include "support/RecordingPageHost.h"
#include "support/client/CoreTest.h"
#include "support/client/LogTestSupport.h"

namespace kalvo {
namespace {

using testing::RecordingPageHost;

// Minimal full-screen manager that HttpHost can find by interface once it is a member of the GUI
// manager context. Toggling flips the state and notes it in the log, while setIsFullScreen changes
// the state without a note, so the log tells which way was used.
class FullScreen : public ControllerMediator, public IFullScreenManager {
public:
    bool full = false;
    // Borrowed from the test and written on each toggle, so it must be set before the first one.
    std::vector<std::string>* log = nullptr;
    Text getMediatorName() const override { return Text("FullScreenController"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IFullScreenManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    void toggleFullscreen() override {
        full = !full;
        log->push_back("toggle");
    }
    bool isFullScreen() override { return full; }
    void setIsFullScreen(bool value) override { full = value; }
};

class HttpHostTest : public testing::CoreTest {
protected:
    // The log target has to be attached and given the fake service before a test provokes a
    // warning, or the warning would not show up in service->sent. Page calls are noted in events,
    // next to the full-screen toggles.
    HttpHostTest() {
        testing::attachServerTarget(ServerLog::instance().target());
        ServerLog::instance().setLogService(service);
        page->onCall = [this](const RecordingPageHost::Call& c) {
            events.push_back("page " + c.function);
            return Value();
        };
    }
    std::vector<std::string> navigations() {
        std::vector<std::string> out;
        for (const auto& n : page->navigations) out.push_back(n.url + " in " + n.window);
        return out;
    }

    std::shared_ptr<RecordingPageHost> page = std::make_shared<RecordingPageHost>();
    // Built from page, so page must stay declared above it: members are initialised in order of
    // declaration.
    HttpHost host{page};
    std::shared_ptr<testing::FakeLogService> service = std::make_shared<testing::FakeLogService>();
    std::vector<std::string> events;
};

// With the own-sandbox flag unset, the window name and the features are dropped and the address
// simply opens in _blank.
TEST_F(HttpHostTest, PopupOutsideTheOwnSandboxOpensANewWindowWithoutThePage) {
    host.openPopup("https://kalvo.example/help", "help", "width=300");
    EXPECT_TRUE(page->calls.empty());
    EXPECT_EQ(navigations(), (std::vector<std::string>{"https://kalvo.example/help in _blank"}));
}

TEST_F(HttpHostTest, PopupInTheOwnSandboxCallsThePage) {
    ClientCloseDispatcher::setOwnSandbox(true);
    host.openPopup("https://kalvo.example/help", "help", "width=300");
    ASSERT_EQ(page->calls.size(), 1u);
    EXPECT_EQ(page->calls[0].function, "openPopUp");
    ASSERT_EQ(page->calls[0].args.size(), 3u);
    EXPECT_EQ(page->calls[0].args[0].asText(), "https://kalvo.example/help");
    EXPECT_EQ(page->calls[0].args[1].asText(), "help");
    EXPECT_EQ(page->calls[0].args[2].asText(), "width=300");
    EXPECT_TRUE(page->navigations.empty());
}

// The flag asks for a page call, but no page is there to take it, so the pop-up falls back to a
// navigation. The extra variable joins with "?" or, after an existing query, with "&", and stays
// in front of the fragment: "p?a=1#top" becomes "p?a=1&window=testWindow#top".
TEST_F(HttpHostTest, PopupWithoutPageFunctionsAddsTheTestWindowVariable) {
    ClientCloseDispatcher::setOwnSandbox(true);
    page->pageAvailable = false;
    host.openPopup("https://kalvo.example/help", "help", "");
    host.openPopup("https://kalvo.example/p?a=1#top", "help", "");
    EXPECT_EQ(navigations(), (std::vector<std::string>{"https://kalvo.example/help?window=testWindow in _blank",
                                                       "https://kalvo.example/p?a=1&window=testWindow#top in _blank"}));
}

// A throwing page must neither reach the caller nor trigger the fallback navigation, since that
// could open the same address twice. The warning names the kind of error, so SecurityError has to
// be told apart from the general Error.
TEST_F(HttpHostTest, PageErrorsBecomeServerWarningsAndNothingElseOpens) {
    ClientCloseDispatcher::setOwnSandbox(true);
    page->onCall = [](const RecordingPageHost::Call&) -> Value { throw SecurityError(Text("sandbox says no")); };
    EXPECT_NO_THROW(host.openPopup("https://a.example/", "w", ""));
    page->onCall = [](const RecordingPageHost::Call&) -> Value { throw Error(Text("page broke")); };
    EXPECT_NO_THROW(host.openPopup("https://a.example/", "w", ""));
    EXPECT_TRUE(page->navigations.empty());
    ASSERT_EQ(service->sent.size(), 2u);
    EXPECT_EQ(service->sent[0].shortMessage, "A SecurityError occurred: sandbox says no");
    EXPECT_EQ(service->sent[0].logSeverity, "Warning");
    EXPECT_EQ(service->sent[1].shortMessage, "An Error occurred: page broke");
}

TEST_F(HttpHostTest, LinksLeaveFullScreenFirst) {
    auto fullScreen = std::make_shared<FullScreen>();
    fullScreen->log = &events;
    // Without this context the host would have no full-screen manager to ask.
    facade->createContext(contexts::GuiManager, Text(), {}, {fullScreen});
    fullScreen->full = true;
    // Stops the fixture from noting page calls, so events holds nothing but toggles.
    page->onCall = nullptr;
    host.openLink("https://kalvo.example/a", "_self");
    EXPECT_FALSE(fullScreen->full);
    host.openLink("https://kalvo.example/b", "_self");  // not in full screen: nothing toggled
    EXPECT_EQ(events, (std::vector<std::string>{"toggle"}));
    EXPECT_EQ(navigations(),
              (std::vector<std::string>{"https://kalvo.example/a in _self", "https://kalvo.example/b in _self"}));
    // Pop-ups through the page leave full screen too.
    ClientCloseDispatcher::setOwnSandbox(true);
    // Set directly and not by a toggle, so the test starts in full screen without adding to the
    // log.
    fullScreen->full = true;
    host.openPopup("https://kalvo.example/c", "w", "");
    EXPECT_FALSE(fullScreen->full);
}

// The context exists but holds no full-screen manager. The link must open all the same, and the
// window name stays empty when the caller gives none.
TEST_F(HttpHostTest, AGuiManagerWithoutItsFullScreenMemberDoesNotStopTheLink) {
    facade->createContext(contexts::GuiManager);
    host.navigateToUrl("http://kalvo.example/");
    EXPECT_EQ(navigations(), (std::vector<std::string>{"http://kalvo.example/ in "}));
}

// The scheme is compared without regard to case, so "HTTPS:" passes while "JavaScript:" is
// refused. An address without a scheme and one with a line break are refused too, by openLink as
// well as by openPopup.
TEST_F(HttpHostTest, LinksFromDataOpenOnlyWithHttpOrHttps) {
    ClientCloseDispatcher::setOwnSandbox(true);
    for (std::string_view link : {"javascript:closeWindow();", "JavaScript:alert(1)", "file:///etc/passwd",
                                  "data:text/html,x", "relative/page.html", "https://a.example/\nx"}) {
        host.openLink(link, "_blank");
        host.openPopup(link, "w", "");
    }
    EXPECT_TRUE(page->navigations.empty());
    EXPECT_TRUE(page->calls.empty());
    host.openLink("HTTPS://a.example/", "_blank");
    EXPECT_EQ(page->navigations.size(), 1u);
    // Closing the page window stays an internal call.
    host.closeWindow();
    EXPECT_EQ(page->closeWindowCalls, 1);
}

// The address travels as one element of the argument vector and no shell reads it, so "$(", quotes
// and semicolons arrive unchanged. A text starting with "-", which the launched program could take
// for an option, is refused before anything starts, and so is a javascript address. That leaves
// one launch out of three requests.
TEST(DesktopPageHostTest, NoPageAndBrowserLinksByArgumentVector) {
    Runtime runtime;
    std::vector<std::vector<std::string>> launched;
    DesktopPageHost desktop([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    EXPECT_FALSE(desktop.available());
    EXPECT_THROW(desktop.call("getDocumentDomain", {}), Error);
    const std::string tricky = "https://a.example/x?q=$(rm -rf ~);echo 'hi'";
    EXPECT_TRUE(desktop.navigateToUrl(tricky, "_blank"));
    EXPECT_FALSE(desktop.navigateToUrl("javascript:closeWindow();", "_self"));
    EXPECT_FALSE(desktop.navigateToUrl("-h", ""));
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", tricky}));
}

// An empty argument list names no program, so it reports false. The first case needs the "true"
// command to be found on the machine.
TEST(DesktopPageHostTest, SpawnDetachedReportsWhetherTheProgramStarted) {
    EXPECT_TRUE(DesktopPageHost::spawnDetached({"true"}));
    EXPECT_FALSE(DesktopPageHost::spawnDetached({}));
}

}  // namespace
}  // namespace kalvo
