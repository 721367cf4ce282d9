// The GUI manager's info windows and the openers of the container's links and the toolbar's buttons.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/http/IHttpHost.h"
#include "core/mapping/Mapping.h"
#include "core/user/UserHost.h"
#include "module/guimanager/controller/GuiManager.h"
#include "module/guimanager/view/ModuleInfoWindow.h"
#include "module/guimanager/view/Stats.h"
#include "module/guimanager/view/TimeLogWindow.h"
#include "module/guimanager/view/Toolbar.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "runtime/logging/TimeLog.h"
#include "support/ui/GuiManagerFixture.h"
#include "support/ui/Named.h"

namespace kalvo::testing {
namespace {

using Calls = std::vector<std::string>;

// Every context the openers reach: each records the calls it gets as "label operation argument".
class Recorder : public ControllerMediator,
                 public virtual IAnalytics::Unbuilt,
                 public virtual IPremiumMembership::Unbuilt,
                 public virtual IPromotion::Unbuilt,
                 public virtual ISportBets::Unbuilt,
                 public virtual IFacebookController::Unbuilt {
public:
    // One class stands in for several contexts. The label tells their lines apart, the interest
    // decides which interface this instance answers for, and the shared list keeps the order of
    // calls across contexts.
    Recorder(std::string label, const InterfaceDesc* interest, Calls& calls)
        : label_(std::move(label)), interest_(interest), calls_(calls) {}
    Text getMediatorName() const override { return Text("Recorder"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {interest_}; }
    void initialize() override {}
    void dispose() override {}

    void trackPage(Text page) override { add("trackPage " + std::string(page.view())); }
    void openPremiumMembershipDialog(std::shared_ptr<platform::Event>) override { add("openPremiumMembershipDialog"); }
    void setGalleryMode(bool on) override { add(std::string("galleryMode ") + (on ? "true" : "false")); }
    void openWindow() override { add("openWindow"); }
    // Gives the module list its "true" row; without this context the row reads "false".
    bool isFacebookCanvas() override { return true; }

private:
    void add(const std::string& line) { calls_.push_back(label_ + " " + line); }
    std::string label_;
    const InterfaceDesc* interest_;
    Calls& calls_;
};

class RecordingHttpHost : public IHttpHost {
public:
    // An entry is the address, a space and the name of the target window, so one comparison covers
    // both.
    void openLink(std::string_view url, std::string_view window) override {
        links.push_back(std::string(url) + " " + std::string(window));
    }
    void openPopup(std::string_view, std::string_view, std::string_view) override {}
    Calls links;
};

// The signed-on user with a room that a test can change; an empty text means being outside a room.
class RoomUser : public Recording<IUserData> {
public:
    Text currentRoom() override { return room; }
    Text room;
};

// The GUI manager in its context with the signed-on user and a recording page-link host.
class InfoWindowsTest : public GuiManagerTest {
protected:
    InfoWindowsTest() {
        // Both features start switched off, because the tests first check the behaviour without
        // them and then switch them on.
        for (const char* feature : {"sportBets", "featureKalvoImprint"}) features::host().disableFeature(feature);
        client.facade().getContextManager().setHttpHost(http);
        // The link host and the user are in place before start() brings up the manager.
        users->setAuthUser(user);
        client.context(contexts::User, users);
        start();
    }
    // The log's window is static and would otherwise outlive the test, leaving later log lines to
    // be written into a window of a finished screen.
    ~InfoWindowsTest() override { TimeLog::setUi(nullptr); }

    // Registers a recorder under the context's name, to be called before the opener that needs it.
    // Recorders made here write into the same list.
    void neighbour(const char* context, const char* label, const InterfaceDesc& interest) {
        client.facade().createContext(Text(context), Text(), {}, {std::make_shared<Recorder>(label, &interest, calls)});
    }
    static bool onScreen(const DisplayObject& o) { return o.parentRaw() != nullptr; }
    // The windows of that type in the windows layer, bottom first.
    template <class W>
    std::vector<std::shared_ptr<W>> shown() {
        // The cast also accepts derived types, so asking for KalvoWindow counts the module and
        // time log windows too. Tests that ask for it open just one kind.
        std::vector<std::shared_ptr<W>> out;
        for (const auto& child : screen().windows->contentChildren())
            if (auto w = std::dynamic_pointer_cast<W>(child)) out.push_back(w);
        return out;
    }
    static std::vector<std::string> labels(const ModuleInfoWindow& w) {
        std::vector<std::string> out;
        for (const auto& row : w.moduleList()) out.emplace_back(row.label.view());
        return out;
    }
    // Sends the event that a close button would, and leaves the removal to whoever listens.
    static void close(KalvoWindow& w) { w.dispatchEvent(std::make_shared<Event>(Text("close"))); }
    // Lets the fades run out.
    void settle() { runMs(1000); }
    // Dispatches the event on the target and tells whether it went on to the target's ancestors.
    static bool propagated(EventDispatcher& target, const char* type) {
        // The event has to bubble, or there would be no way up to the ancestors for a handler to
        // cut off. A result of false means that a handler on the way stopped it.
        auto event = std::make_shared<Event>(Text(type), true);
        target.dispatchEvent(event);
        return !event->isPropagationStopped();
    }

    std::shared_ptr<RecordingHttpHost> http = std::make_shared<RecordingHttpHost>();
    std::shared_ptr<UserHost> users = std::make_shared<UserHost>();
    std::shared_ptr<RoomUser> user = std::make_shared<RoomUser>();
    Calls calls;
};

TEST_F(InfoWindowsTest, ModuleListHasTheFacebookAndScriptsRowsFirstWithOrWithoutTheFacebookContext) {
    struct Case {
        bool facebook;
        const char* firstRow;
    };
    // The pass with the context comes first and deletes it at its end, so the second pass runs
    // without one. Both passes go through the same manager, which shows that the row is worked out
    // on each opening.
    for (const Case c : {Case{true, "faceboolCanvasMode: true"}, Case{false, "faceboolCanvasMode: false"}}) {
        SCOPED_TRACE(c.firstRow);
        if (c.facebook) neighbour(contexts::FacebookController.data(), "facebook", IFacebookController::desc);
        Mapping::getInstance().scriptsVersion = Text("r42");
        gui->openModuleInfo();
        // The second call while the window is open must neither add a window nor append to the
        // rows, which the size of 1 and the count of the scripts row below check.
        gui->openModuleInfo();
        ui.runFrames(1);
        const auto windows = shown<ModuleInfoWindow>();
        ASSERT_EQ(windows.size(), 1u);
        const auto& window = windows.front();
        const auto rows = labels(*window);
        // Built anew each time: two extra rows, then the module rows ending with the library's.
        ASSERT_GE(rows.size(), 3u);
        EXPECT_EQ(rows[0], c.firstRow);
        EXPECT_EQ(rows[1], "scripts: r42");
        // With 0 as the start position rfind can match at the beginning alone, which makes this a
        // test for the prefix and leaves the version after it open.
        EXPECT_EQ(rows.back().rfind("kalvovm-lib : ", 0), 0u);
        EXPECT_EQ(std::count(rows.begin(), rows.end(), rows[1]), 1);
        // Shown as lines of the window.
        ASSERT_EQ(testing::named<platform::VBox>(*window, "rowBox")->numChildren(), static_cast<int>(rows.size()));
        EXPECT_EQ(
            std::static_pointer_cast<platform::Label>(testing::named<platform::VBox>(*window, "rowBox")->getChildAt(0))
                ->text(),
            c.firstRow);
        close(*window);
        settle();
        EXPECT_FALSE(onScreen(*window));
        // Needed for the next pass, whose expected first row is "false".
        if (c.facebook) client.facade().getContextManager().deleteContext(Text(contexts::FacebookController));
    }
}

TEST_F(InfoWindowsTest, EachStatisticsOpeningIsANewWindowHoldingTheSameDisplay) {
    // Goes through the container's link event; the later openings call the manager directly and
    // must behave the same way.
    gui->guiContainer()->dispatchEvent(std::make_shared<Event>(Text(GuiContainer::OPEN_STATS_INFO)));
    settle();
    const auto first = shown<KalvoWindow>();
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(first[0]->numChildren(), 1);
    auto stats = std::dynamic_pointer_cast<Stats>(first[0]->getChildAt(0));
    ASSERT_TRUE(stats);
    EXPECT_EQ(first[0]->width(), Stats::WIDTH);
    EXPECT_EQ(first[0]->height(), Stats::HEIGHT);
    EXPECT_TRUE(first[0]->showCloseButton());

    // Closing takes the window off at once, without a fade.
    close(*first[0]);
    // Checked without running a frame, so a fade-out would be caught here.
    EXPECT_FALSE(onScreen(*first[0]));

    gui->openStatsInfo();
    settle();
    const auto second = shown<KalvoWindow>();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(second[0], first[0]);
    ASSERT_EQ(second[0]->numChildren(), 1);
    // The window is new but the display is the same object, so its counts carry on from one
    // opening to the next.
    EXPECT_EQ(second[0]->getChildAt(0), stats);

    // A second opening while one is shown: the display moves into the newest window.
    gui->openStatsInfo();
    settle();
    const auto third = shown<KalvoWindow>();
    ASSERT_FALSE(third.empty());
    // The last entry is the topmost window. A display object has one parent at a time, so adding
    // the display to the new window takes it out of the older one and leaves that empty.
    EXPECT_EQ(third.back()->getChildAt(0), stats);
    EXPECT_EQ(second[0]->numChildren(), 0);
}

TEST_F(InfoWindowsTest, TheStatisticsDisplayCountsFramesOverASecond) {
    gui->openStatsInfo();
    auto stats = std::dynamic_pointer_cast<Stats>(shown<KalvoWindow>().at(0)->getChildAt(0));
    ASSERT_TRUE(stats);
    // No full second has been measured yet, so the rate is still 0.
    EXPECT_EQ(stats->framesPerSecond(), 0);
    // Long enough to hold a whole counting second wherever it begins. The tolerance of 1 below
    // allows for a frame that falls just across the boundary.
    runMs(2100);
    // The stage runs at its frame rate on the test clock.
    EXPECT_NEAR(stats->framesPerSecond(), ui.stage().frameRate(), 1);
    EXPECT_NE(stats->field()->text().view().find("FPS: "), std::string_view::npos);
}

TEST_F(InfoWindowsTest, TheTimeLogWritesIntoItsWindowOnlyUntilTheWindowCloses) {
    // Logged before there is a window: the line waits in the log's cache and the window is
    // expected to show it on opening.
    TimeLog::log("first line");
    gui->openTimeLogWindow();
    settle();
    auto window = shown<TimeLogWindow>().at(0);
    ASSERT_TRUE(window->messages());
    EXPECT_EQ(window->messages()->size(), TimeLog::cachedMessages().size());
    EXPECT_NE(window->shownText().view().find("first line"), std::string_view::npos);

    TimeLog::log("second line");
    // The window's text is compared after a frame has run, not straight after the log call.
    ui.runFrames(1);
    EXPECT_NE(window->shownText().view().find("second line"), std::string_view::npos);

    close(*window);
    settle();
    EXPECT_FALSE(onScreen(*window));
    // Closing cuts the link on both sides: the log has no window and the window has no messages.
    // The third line therefore goes to the cache alone and leaves the window's text as it was.
    EXPECT_EQ(TimeLog::ui(), nullptr);
    EXPECT_FALSE(window->messages());
    TimeLog::log("third line");
    EXPECT_FALSE(window->messages());
    EXPECT_EQ(window->shownText().view().find("third line"), std::string_view::npos);

    // Opened again: the same window with all lines, the log's window again.
    gui->openTimeLogWindow();
    settle();
    // Unlike the statistics, the time log reuses its window. It is tied to the log again and
    // catches up on the line written while it was closed.
    EXPECT_EQ(shown<TimeLogWindow>().at(0), window);
    EXPECT_NE(window->shownText().view().find("third line"), std::string_view::npos);
    EXPECT_EQ(TimeLog::ui(), window);
}

TEST_F(InfoWindowsTest, TheRainbowWindowIsMadeOnceAndShownOnEachCall) {
    gui->openRainbow();
    settle();
    const auto first = shown<KalvoWindow>();
    ASSERT_EQ(first.size(), 1u);
    close(*first[0]);
    settle();
    EXPECT_TRUE(shown<KalvoWindow>().empty());
    gui->openRainbow();
    settle();
    ASSERT_EQ(shown<KalvoWindow>().size(), 1u);
    // The same object as before: closing takes the window off the screen, but the manager keeps it
    // for the next call.
    EXPECT_EQ(shown<KalvoWindow>()[0], first[0]);
}

TEST_F(InfoWindowsTest, TheFootballButtonIsDeadForGoodWithoutTheFeature) {
    auto& button = *gui->guiContainer()->sportBets;
    // Dispatches on the container, not on the button, so a click gets through even while the
    // button takes no mouse input. The last click of the test depends on this.
    auto click = [this] {
        gui->guiContainer()->dispatchEvent(std::make_shared<Event>(Text(GuiContainer::SPORT_BETS)));
    };
    // The context is there from the start, so the empty call list shows that the missing feature,
    // not a missing context, stops the opening.
    neighbour(contexts::SportBets.data(), "bets", ISportBets::desc);
    click();
    EXPECT_FALSE(button.mouseEnabled());
    click();
    // Gives a delayed answer time to arrive; the button must still be off afterwards.
    ui.runFrames(3);
    EXPECT_FALSE(button.mouseEnabled());
    EXPECT_TRUE(calls.empty());

    // With the feature the context opens its window and the button takes input again.
    features::enable(features::sportBets);
    click();
    EXPECT_EQ(calls, Calls{"bets openWindow"});
    // A click first turns the button off, and it comes back on once the context has been reached.
    EXPECT_TRUE(button.mouseEnabled());
}

TEST_F(InfoWindowsTest, TheFootballButtonWaitsForItsContext) {
    features::enable(features::sportBets);
    auto& button = *gui->guiContainer()->sportBets;
    // No such context: the resolve never completes, and the button takes no further clicks.
    gui->guiContainer()->dispatchEvent(std::make_shared<Event>(Text(GuiContainer::SPORT_BETS)));
    EXPECT_FALSE(button.mouseEnabled());
}

TEST_F(InfoWindowsTest, ToolbarButtonsStopTheirEventTrackAndOpen) {
    neighbour(contexts::Analytics.data(), "analytics", IAnalytics::desc);
    neighbour(contexts::PremiumMembership.data(), "vip", IPremiumMembership::desc);
    neighbour(contexts::Promotion.data(), "promotion", IPromotion::desc);
    int invites = 0;
    // Counts the invitations passed on through the facade, which the recorders would not see.
    auto sub = gui->facade()->addEventListener(Text("invite"), [&](Event&) { ++invites; });
    auto& toolbar = *gui->guiContainer()->toolbar;

    EXPECT_FALSE(propagated(toolbar, Toolbar::OPEN_VIP));
    // The order matters: the page is tracked before the dialog opens, and the shared list shows it
    // across the two contexts.
    EXPECT_EQ(calls, (Calls{"analytics trackPage /Client/topToolbar/VIP/Open", "vip openPremiumMembershipDialog"}));
    calls.clear();

    EXPECT_FALSE(propagated(toolbar, Toolbar::OPEN_PROMOTION));
    EXPECT_EQ(calls, Calls{"promotion galleryMode true"});
    calls.clear();

    // Outside a room the invite button only tracks its page.
    for (const char* room : {"", "room-7"}) {
        SCOPED_TRACE(room);
        user->room = Text(room);
        EXPECT_FALSE(propagated(toolbar, Toolbar::OPEN_INVITE));
        // The same in both passes: tracking does not depend on the room. The difference shows in
        // the invite count after the loop, 0 from the empty room and 1 from "room-7".
        EXPECT_EQ(calls, Calls{"analytics trackPage /Client/topToolbar/inviteFriends/Open"});
        calls.clear();
    }
    EXPECT_EQ(invites, 1);
}

TEST_F(InfoWindowsTest, TheImprintOpensTheAffiliateLinkOrTheAlternativeOne) {
    // Without a link text nothing opens.
    screen().dispatchEvent(std::make_shared<Event>(Text(GuiContainer::OPEN_IMPRINT)));
    // No bundle holds a link yet, so the event is answered without opening a page.
    EXPECT_TRUE(http->links.empty());

    auto bundle = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("toolbar"));
    bundle->set(Text("alternativeImprintLink"), Value(Text("https://example.test/imprint")));
    platform::ResourceManager::getInstance().addResourceBundle(bundle);
    // Same bundle name, but another locale and another key, so the two links cannot be taken for
    // each other.
    auto affiliate = std::make_shared<platform::ResourceBundle>(Text("kalvo_de"), Text("toolbar"));
    affiliate->set(Text("imprintLink"), Value(Text("https://example.test/kalvo-imprint")));
    platform::ResourceManager::getInstance().addResourceBundle(affiliate);

    gui->guiContainer()->dispatchEvent(std::make_shared<Event>(Text(GuiContainer::OPEN_IMPRINT)));
    // The first event ran without the feature and used the alternative link in the window
    // "imprint". From here on the affiliate's link is used, in the window "kalvo".
    features::enable(features::featureKalvoImprint);
    gui->guiContainer()->dispatchEvent(std::make_shared<Event>(Text(GuiContainer::OPEN_IMPRINT)));
    EXPECT_EQ(http->links, (Calls{"https://example.test/imprint imprint", "https://example.test/kalvo-imprint kalvo"}));
}

}  // namespace
}  // namespace kalvo::testing
