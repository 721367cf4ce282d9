// Where the alert stack stands: clear of the toolbar and of the side bar, in both interfaces.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "module/alert/AlertContainerV2.h"
#include "module/alert/AlertsMediator.h"
#include "support/ui/GuiManagerFixture.h"
#include "uikit/view/controls/StreamBarSize.h"

namespace kalvo::testing {
namespace {

using Entries = std::vector<std::string>;

// Stands in the place of the world bus and does nothing but log, so that tests can compare which
// interests the alerts register and end.
class WorldBus : public ControllerMediator, public Recording<IBus> {
public:
    explicit WorldBus(std::shared_ptr<CallLog> log) : Recording<IBus>(std::move(log)) {}
    Text getMediatorName() const override { return Text("Bus"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IBus::desc}; }
};

class AlertsMediatorTest : public GuiManagerTest {
protected:
    // The GUI manager with the features given, the world bus, the side bar if asked, and the
    // Alert context with its stack.
    void startAlerts(std::vector<const char*> features = {}, bool streamBar = false) {
        // The GUI manager comes first, because the stack is placed on its screen and measured from
        // its toolbar.
        start(std::move(features));
        client.context(contexts::WorldBus, std::make_shared<WorldBus>(calls));
        // Created before the Alert context, so that the stack meets a side bar that is already
        // there. A test for one that comes later calls startStreamBar() itself.
        if (streamBar) startStreamBar();
        alerts = std::make_shared<AlertsMediator>();
        client.context(contexts::Alert, alerts);
        ui.runFrames(1);
    }
    void startStreamBar() { client.facade().createContext(Text(contexts::UserStreamBar)); }
    IAlertView::Stub alertView() { return Contexts::get(contexts::Alert)->as<IAlertView>(); }
    double style(const char* name) const { return alerts->container()->getStyleNumber(name); }
    // Asked of the GUI manager each time, so expected positions follow its present height and not
    // a fixed number.
    double toolbar() { return gui->toolbarHeight(); }

    std::shared_ptr<CallLog> calls = std::make_shared<CallLog>();
    // Null until startAlerts(), which makes a new one on each call.
    std::shared_ptr<AlertsMediator> alerts;
};

TEST_F(AlertsMediatorTest, TheStandardStackStandsRightAboveTheToolbarAndMakesRoomForTheSideBar) {
    startAlerts();
    auto container = alerts->container();
    ASSERT_TRUE(container);
    EXPECT_EQ(container->name().str(), AlertContainerV2::NAME);
    EXPECT_FALSE(container->mouseEnabled());
    // Beneath the windows: a window covers the alerts.
    ASSERT_TRUE(container->parent());
    auto windows = screen().part("windows");
    ASSERT_TRUE(windows);
    // Children are drawn in index order, so the lower index lies beneath.
    EXPECT_LT(container->parent()->getChildIndex(container), windows->parent()->getChildIndex(windows));
    EXPECT_DOUBLE_EQ(style("right"), 14);
    EXPECT_DOUBLE_EQ(style("bottom"), toolbar() + 8);
    // The standard interface listens for the toolbar only; the compact one registers a second
    // interest, in room editing.
    EXPECT_EQ(calls->of("registerInterest"), Entries{"registerInterest toolBarHeightChanged com.kalvo::Alert null"});

    startStreamBar();
    // The side bar came after the stack, so the stack has to be told. It then moves 44 further in,
    // from 14 to 58, while its bottom stays where it was.
    alertView().usbAdded();
    EXPECT_DOUBLE_EQ(style("right"), 58);
    EXPECT_DOUBLE_EQ(style("bottom"), toolbar() + 8);
}

TEST_F(AlertsMediatorTest, WithTheSideBarAlreadyThereTheStackStartsClearOfIt) {
    startAlerts({}, true);
    // The same distance as above, this time without a usbAdded() call.
    EXPECT_DOUBLE_EQ(style("right"), 58);
}

TEST_F(AlertsMediatorTest, ANewToolbarHeightMovesTheStackInAThirdOfASecondAndALaterOneTakesOver) {
    startAlerts();
    const double start = style("bottom");
    alertView().toolBarHeightChanged(60);
    // About half of the move, so the stack has to be strictly between its old place and the new
    // one.
    runMs(175);
    EXPECT_GT(style("bottom"), start);
    EXPECT_LT(style("bottom"), 68);
    // 375 ms have passed in all, more than a third of a second, so the move is over: 60 for the
    // toolbar plus the gap of 8 makes 68.
    runMs(200);
    EXPECT_DOUBLE_EQ(style("bottom"), 68);

    // A change during a move stops it and moves on from where the stack stands.
    alertView().toolBarHeightChanged(20);
    // The stack is on its way down from 68 to 28 and is caught before it arrives.
    runMs(100);
    const double between = style("bottom");
    EXPECT_LT(between, 68);
    alertView().toolBarHeightChanged(100);
    runMs(400);
    // 100 plus 8. Had the earlier move gone on as well, it would have pulled towards 28.
    EXPECT_DOUBLE_EQ(style("bottom"), 108);
}

TEST_F(AlertsMediatorTest, TheCompactStackKeepsClearOfThePortraitSideBarUnlessTheRoomIsEdited) {
    struct Case {
        const char* name;
        bool landscape;
        bool streamBar;
        bool editing;
        // Holds once the row's editing state has been announced. Before that nobody is editing, so
        // the first check below works out its own value.
        double extra;  // above toolbar + 30
    };
    const Case cases[] = {
        {"portrait with the side bar", false, true, false, StreamBarSize::MOBILE_SIZE},
        {"portrait with the side bar, editing", false, true, true, 0},
        {"portrait without the side bar", false, false, false, 0},
        {"landscape with the side bar", true, true, false, 0},
        {"landscape with the side bar, editing", true, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<const char*> features{"lessIsMoreUI"};
        if (c.landscape) features.push_back("landscape");
        // Each row starts a GUI manager and contexts of its own; the end of the loop body takes
        // them down again.
        startAlerts(features, c.streamBar);
        EXPECT_DOUBLE_EQ(style("left"), 3);
        const double base = toolbar() + 30;
        EXPECT_DOUBLE_EQ(style("bottom"), base + (c.landscape || !c.streamBar ? 0 : StreamBarSize::MOBILE_SIZE));
        // One interest for the toolbar height and one for the editing state.
        EXPECT_EQ(calls->count("registerInterest"), 2u);
        // Rows without editing announce the state that already holds, and the stack has to stay
        // where it is.
        Contexts::get(contexts::Alert)->as<IChangeRoomEditingStateListener>().changeRoomEditingState(c.editing);
        runMs(400);
        EXPECT_TRUE(alerts->isRoomEditing() == c.editing);
        EXPECT_DOUBLE_EQ(style("bottom"), base + c.extra);
        // The toolbar alone gives no room for the side bar, until the next editing change.
        alertView().toolBarHeightChanged(50);
        runMs(400);
        // 50 plus 30, in every row: even in portrait with the side bar and no editing, its size is
        // left out here.
        EXPECT_DOUBLE_EQ(style("bottom"), 80);
        Contexts::get(contexts::Alert)->as<IChangeRoomEditingStateListener>().changeRoomEditingState(false);
        runMs(400);
        // The editing change works the place out afresh from the GUI manager's own toolbar height,
        // not from the 50 announced above, and the side bar counts again.
        EXPECT_DOUBLE_EQ(style("bottom"),
                         toolbar() + 30 + (c.landscape || !c.streamBar ? 0 : StreamBarSize::MOBILE_SIZE));

        // The Alert context goes first, while the bus is still there to take the end of its
        // interests. The side bar exists only in some rows, hence the check.
        for (const std::string_view name :
             {contexts::Alert, contexts::UserStreamBar, contexts::WorldBus, contexts::GuiManager})
            if (Contexts::has(name)) client.facade().deleteContext(Text(name));
        // A feature stays on until it is disabled and would carry over into whatever runs next.
        for (const auto feature : {features::lessIsMoreUI, features::landscape}) features::disable(feature);
        // Without this the second row would count four registrations instead of two.
        calls->clear();
    }
}

TEST_F(AlertsMediatorTest, LeavingTakesTheStackOffTheScreenAndEndsTheBusInterest) {
    startAlerts({"lessIsMoreUI"});
    // Held here so that the container can still be examined after its context is gone.
    auto container = alerts->container();
    // Drops what the start logged, which leaves only the calls made on leaving.
    calls->clear();
    client.facade().deleteContext(Text(contexts::Alert));
    EXPECT_FALSE(container->parent());
    EXPECT_EQ(calls->of("unregisterInterest"),
              (Entries{"unregisterInterest toolBarHeightChanged com.kalvo::Alert null",
                       "unregisterInterest changeRoomEditingState com.kalvo::Alert null"}));
}

}  // namespace
}  // namespace kalvo::testing
