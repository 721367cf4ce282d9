/*
 * Checks how the full-screen controller invites the user, switches the stage and returns to
 * windowed mode. startWith() has to run first in the tests that use the controller: it registers
 * recording task and bubble managers, starts the GUI manager and has the controller made by
 * checkFullscreen. The tests then act through the world bus, the full-screen interface, the
 * toolbar icon, the teaser or the page callback. Results are read from the stage's display state
 * and from the lists that the recorders and the property listener fill in order.
 */
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/gui/Gui.rec.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "core/user/UserHost.h"
#include "core/vm/Application.h"
#include "core/vm/KalvoVMGlobals.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "module/builtin/BusMediator.h"
#include "module/guimanager/controller/FullScreenController.h"
#include "module/guimanager/view/Toolbar.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/value/Coerce.h"
#include "support/RecordingPageHost.h"
#include "support/ui/GuiManagerFixture.h"

namespace kalvo::testing {
namespace {

// "com.kalvo::UserTaskManager": the triggers reported, in order; it may fail on demand.
class RecordingTasks : public ControllerMediator, public Recording<IUserTaskManager> {
public:
    Text getMediatorName() const override { return Text("UserTaskManager"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IUserTaskManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    // The error is thrown before the trigger is stored, so a failed report leaves no entry in the
    // list.
    void taskCompleted(Text trigger) override {
        if (fail) throw Error("tasks are down");
        triggers.push_back(trigger.str());
    }
    std::shared_ptr<platform::EventDispatcher> dispatcher() override { return events; }
    std::shared_ptr<platform::EventDispatcher> events = std::make_shared<platform::EventDispatcher>();
    std::vector<std::string> triggers;
    bool fail = false;
};

// "com.kalvo::BubbleManager": the bubbles asked for, as "style text closeable".
class RecordingBubbles : public ControllerMediator, public Recording<IBubbleManager> {
public:
    Text getMediatorName() const override { return Text("BubbleManager"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IBubbleManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    // Turns a request into one comparable string; a null content with a close button at the bottom
    // right style gives "bubbleBottomRightRight null closeable". It returns no bubble, so the
    // controller has to manage without one.
    std::shared_ptr<IBubble> createBubble(DisplayObjectContainerPtr anchor, Text position, Value content, Value,
                                          bool closeable, std::shared_ptr<Array>, bool,
                                          std::shared_ptr<IProduct>) override {
        // Both lists grow together, so an index into one belongs to the same index in the other.
        anchors.push_back(anchor);
        created.push_back(position.str() + " " + platform::toDisplayText(content).str() +
                          (closeable ? " closeable" : ""));
        return nullptr;
    }
    void setPointingArrowVisibility(bool) override {}  // modal dialogs hide the arrow
    std::vector<std::string> created;
    std::vector<DisplayObjectContainerPtr> anchors;
};

// Supplies the profile from which the session count is read. The profile is kept as its concrete
// class so that the fixture can set the count, which the test needs before the controller exists.
class SignedOnUser : public Recording<IUserData> {
public:
    std::shared_ptr<IMyProfileInfo> profile() override { return profile_; }
    std::shared_ptr<MyProfileInfo> profile_ = std::make_shared<MyProfileInfo>();
};

// The GUI manager on a page of its own, with the world bus, the signed-on user, recording task
// and bubble managers, and the full-screen controller made by checkFullscreen.
class FullScreenControllerTest : public GuiManagerTest {
protected:
    // The GUI manager and the client belong to the base fixture, whose members outlive those
    // declared here. Without this body they would still be alive after the globals, the page and
    // the recorders had been destroyed, so they are ended first and the globals last.
    ~FullScreenControllerTest() override {
        gui.reset();
        client.end();
        globals.reset();
    }
    // Builds the surroundings in the order in which they are needed: globals, signed-on user,
    // contexts, then the GUI manager, then the controller. The session count and the feature
    // switches choose the invitation, so they are fixed at this point.
    void startWith(int32_t sessions, std::vector<const char*> features = {}) {
        // The feature host is shared between tests, so switches left on by an earlier one are
        // cleared before this test's own are set.
        for (const char* f : {"fullscreenBubble", "isAir"}) features::host().disableFeature(f);
        auto app = std::make_shared<Application>(ui.stagePtr(), std::map<std::string, std::string>{}, page);
        globals = KalvoVMGlobals::create(app, sm, nullptr);
        user->profile_->setSessionCount(sessions);
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(user);
        // These contexts are registered before start(), so that the GUI manager finds the
        // recorders and the user when it comes up.
        client.context(contexts::User, host);
        client.context(contexts::WorldBus, std::make_shared<BusMediator>());
        client.context(contexts::UserTaskManager, tasks);
        client.context(contexts::BubbleManager, bubbleRecorder);
        start(features);
        proxy().checkFullscreen();
        controller = std::dynamic_pointer_cast<FullScreenController>(
            Contexts::get(contexts::GuiManager)->facade()->retrieveMediator(Text(FullScreenController::NAME)));
        // A failed ASSERT ends only this helper, not the test that called it.
        ASSERT_TRUE(controller);
        // The listener writes entries such as "isFullScreen=true", which lets a test check the
        // number and order of changes as well as the final value.
        changes = controller->bindings().addEventListener(
            Text(platform::PropertyChangeEvent::PROPERTY_CHANGE), [this](platform::Event& e) {
                auto& change = static_cast<platform::PropertyChangeEvent&>(e);
                bound.push_back(change.property().str() + "=" + (change.newValue().asBool() ? "true" : "false"));
            });
    }
    // The room change travels over the world bus, so the controller learns of it as a notification
    // and not by a direct call.
    void enterRoom(const char* room = "1-23-0") {
        Contexts::get(contexts::WorldBus)->call("enterRoom", {Value(Text(room))});
    }
    // The interface is fetched from the context on each call, so the tests go through the same
    // stub as other callers of the GUI manager.
    IFullScreenManager::Stub fullScreen() { return Contexts::get(contexts::GuiManager)->as<IFullScreenManager>(); }
    StageDisplayState state() { return ui.stagePtr()->displayState(); }
    // Both parts are needed: the controller drops its teaser once it is done, and a teaser that
    // exists need not be on the stage.
    bool teaserOnScreen() { return controller->teaser() && controller->teaser()->stage(); }

    std::shared_ptr<RecordingPageHost> page = std::make_shared<RecordingPageHost>();
    std::shared_ptr<KalvoVMGlobals> globals;
    std::shared_ptr<SignedOnUser> user = std::make_shared<SignedOnUser>();
    std::shared_ptr<RecordingTasks> tasks = std::make_shared<RecordingTasks>();
    std::shared_ptr<RecordingBubbles> bubbleRecorder = std::make_shared<RecordingBubbles>();
    std::shared_ptr<FullScreenController> controller;
    Subscription changes;
    std::vector<std::string> bound;
};

// One row of the invitation table: the session count and the switch go in, and whether a teaser or
// a bubble is expected comes out. No row expects both.
struct InvitationCase {
    int32_t sessions;
    bool bubbleSwitch;
    bool teaser;
    bool bubble;
};

// Adds the table row as a parameter, so that each row gets a fresh fixture and its own controller.
class FullScreenInvitationTest : public FullScreenControllerTest,
                                 public ::testing::WithParamInterface<InvitationCase> {};

TEST_P(FullScreenInvitationTest, TheFirstRoomInvitesByTheSessionCountAndTheBubbleSwitch) {
    const InvitationCase& c = GetParam();
    startWith(c.sessions, c.bubbleSwitch ? std::vector<const char*>{"fullscreenBubble"} : std::vector<const char*>{});
    enterRoom();
    ui.runFrames(2);
    EXPECT_EQ(teaserOnScreen(), c.teaser);
    EXPECT_EQ(bubbleRecorder->created, c.bubble ? std::vector<std::string>{"bubbleBottomRightRight null closeable"}
                                                : std::vector<std::string>{});
    // Only the first room after a return to windowed mode invites.
    EXPECT_FALSE(controller->checkOnNextRoom());
    // The teaser is closed by its own event and given frames to go. Otherwise the check after the
    // second room could see the first teaser still on the stage.
    if (controller->teaser()) controller->teaser()->dispatchEvent(std::make_shared<platform::Event>(Text("close")));
    ui.runFrames(12);
    enterRoom("1-24-0");
    ui.runFrames(2);
    EXPECT_FALSE(teaserOnScreen());
    // The count stays at what the first room produced, so the second room added no bubble.
    EXPECT_EQ(bubbleRecorder->created.size(), c.bubble ? 1u : 0u);
    EXPECT_TRUE(tasks->triggers.empty());
    EXPECT_EQ(state(), StageDisplayState::Normal);
}

// The rows sit on the borders between outcomes. With the switch off, 10 sessions still bring the
// teaser, 11 bring the bubble and 25 bring nothing. With it on, the first session brings nothing,
// 2 and 20 bring the bubble, and 21 again nothing.
INSTANTIATE_TEST_SUITE_P(Sessions, FullScreenInvitationTest,
                         ::testing::Values(InvitationCase{1, true, false, false}, InvitationCase{1, false, true, false},
                                           InvitationCase{2, true, false, true}, InvitationCase{5, false, true, false},
                                           InvitationCase{10, false, true, false},
                                           InvitationCase{11, false, false, true},
                                           InvitationCase{20, true, false, true},
                                           InvitationCase{21, true, false, false},
                                           InvitationCase{25, false, false, false}));

TEST_F(FullScreenControllerTest, TheTeasersRequestSwitchesReportsAndTheSecondToggleReturns) {
    // Five sessions with the bubble switch off select the teaser, whose button is used below.
    startWith(5);
    EXPECT_TRUE(dynamic_cast<Toolbar&>(*gui->getToolbar()).fullscreenAvailable());
    enterRoom();
    ui.runFrames(2);
    ASSERT_TRUE(teaserOnScreen());
    controller->teaser()->requestFullscreen();
    EXPECT_EQ(tasks->triggers, std::vector<std::string>{"triggerFullscreen"});
    EXPECT_EQ(state(), StageDisplayState::FullScreenInteractive);
    EXPECT_TRUE(fullScreen().isFullScreen());
    // The list holds exactly one entry, so a single switch is announced once.
    EXPECT_EQ(bound, std::vector<std::string>{"isFullScreen=true"});
    EXPECT_FALSE(controller->teaser()) << "the teaser is gone";
    EXPECT_FALSE(controller->infoWindow()) << "the info window belongs to the installed application";

    fullScreen().toggleFullscreen();
    EXPECT_EQ(state(), StageDisplayState::Normal);
    EXPECT_FALSE(fullScreen().isFullScreen());
    // Returning to a window reports the same trigger again; the report marks a toggle in either
    // direction.
    EXPECT_EQ(tasks->triggers, (std::vector<std::string>{"triggerFullscreen", "triggerFullscreen"}));
    EXPECT_TRUE(controller->checkOnNextRoom()) << "the next room may invite again";
    EXPECT_EQ(bubbleRecorder->created.size(), 1u) << "back in a window, the bubble points at the icon";

    // A failing task report does not keep the user windowed; the caller still hears of it.
    tasks->fail = true;
    // The call has to throw, so reaching the line after it is a failure in itself. The expected
    // text is the original message with the controller's name and the failed step appended.
    try {
        fullScreen().toggleFullscreen();
        ADD_FAILURE() << "the failure of the task report must reach the caller";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "tasks are down FullScreenController error while taskCompleted triggerFullscreen");
    }
    // The stage is in full screen although the call ended in an exception.
    EXPECT_EQ(state(), StageDisplayState::FullScreenInteractive);
}

TEST_F(FullScreenControllerTest, TheToolbarsIconAnchorsTheBubbleAndItsClickSwitches) {
    // Fifteen sessions with the switch off select the bubble instead of the teaser, and the bubble
    // needs an anchor.
    startWith(15);
    auto& toolbar = dynamic_cast<Toolbar&>(*gui->getToolbar());
    auto icon = toolbar.fullscreenIcon();
    // The icon must be laid out before its bounds are read for the click.
    ui.runFrames(2);
    ASSERT_EQ(toolbar.getFullscreenToolbarIcon(), icon);
    EXPECT_TRUE(icon->visible() && icon->includeInLayout()) << "full screen is available";
    enterRoom();
    ASSERT_EQ(bubbleRecorder->anchors.size(), 1u);
    EXPECT_EQ(bubbleRecorder->anchors.front(), icon);

    // A click at the icon's place on the screen switches, a second returns.
    const platform::Rectangle box = icon->getBounds(ui.stagePtr().get());
    // An icon without a size could not be hit, and the clicks below would fail for the wrong
    // reason.
    ASSERT_GT(box.width, 0);
    const double x = box.x + box.width / 2, y = box.y + box.height / 2;
    // The click is sent to a screen position, so the icon must also be reachable there and not
    // covered.
    ui.click(x, y);
    EXPECT_EQ(state(), StageDisplayState::FullScreenInteractive);
    EXPECT_EQ(tasks->triggers, std::vector<std::string>{"triggerFullscreen"});
    ui.runFrames(2);
    ui.click(x, y);
    EXPECT_EQ(state(), StageDisplayState::Normal);

    // Gone with its controller: the icon no longer switches.
    client.facade().deleteContext(Text(contexts::GuiManager));
    // The event goes straight to the icon, which the local pointer keeps alive. Had the
    // controller's listener survived its context, the stage would now switch.
    icon->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    EXPECT_EQ(state(), StageDisplayState::Normal);
}

TEST(ToolbarTest, TheFullScreenIconIsOnTheBarOnlyWhileFullScreenIsAvailable) {
    auto toolbar = std::make_shared<Toolbar>();
    auto icon = toolbar->fullscreenIcon();
    // The icon is a child of the bar from the start and is hidden by two flags: one stops it being
    // drawn, the other keeps it from taking up space in the layout.
    EXPECT_GE(toolbar->getChildIndex(icon), 0);
    EXPECT_FALSE(icon->visible() || icon->includeInLayout());
    // Going to true and then back to false shows that the icon also disappears again when full
    // screen is withdrawn.
    for (bool available : {true, false}) {
        toolbar->updateFullscreenAvailable(available);
        EXPECT_EQ(icon->visible(), available);
        EXPECT_EQ(icon->includeInLayout(), available);
    }
}

TEST_F(FullScreenControllerTest, ThePageEndsFullScreenAndTheInvitationComesBack) {
    startWith(15);
    // The controller registers this callback with the page, which is how an exit that begins
    // outside the application reaches it.
    ASSERT_TRUE(page->hasCallback("exitFullScreen"));
    page->fire("exitFullScreen");  // windowed already: nothing to do
    EXPECT_TRUE(bound.empty());

    fullScreen().toggleFullscreen();
    enterRoom();  // in full screen: no invitation, and the flag waits for the return
    EXPECT_TRUE(bubbleRecorder->created.empty());
    // The flag was never raised here: entering the room in full screen neither invites nor sets
    // it. Leaving full screen does.
    EXPECT_FALSE(controller->checkOnNextRoom());

    page->fire("exitFullScreen");
    EXPECT_EQ(state(), StageDisplayState::Normal);
    EXPECT_FALSE(fullScreen().isFullScreen());
    EXPECT_TRUE(controller->checkOnNextRoom());
    // The early call in windowed mode added nothing, so the list holds just the switch and the
    // return.
    EXPECT_EQ(bound, (std::vector<std::string>{"isFullScreen=true", "isFullScreen=false"}));
    EXPECT_EQ(bubbleRecorder->created.size(), 1u) << "leaving shows the bubble once, though the stage told of it too";

    enterRoom("1-24-0");
    // The first bubble came from leaving full screen and the second from this room, which also
    // uses up the flag.
    EXPECT_EQ(bubbleRecorder->created.size(), 2u);
    EXPECT_FALSE(controller->checkOnNextRoom());

    // Gone with its context: the page can no longer reach it.
    client.facade().deleteContext(Text(contexts::GuiManager));
    EXPECT_FALSE(page->hasCallback("exitFullScreen"));
}

// The info window shown on a switch closes on the frame after the stage accepted full screen.
TEST_F(FullScreenControllerTest, TheInfoWindowClosesOnTheFrameAfterFullScreenWasAccepted) {
    startWith(5);
    enterRoom();
    ui.runFrames(2);
    // The feature is turned on after startWith(), because with it on from the start no controller
    // would be made. Here it only makes the switch show the info window.
    features::enable(features::isAir);
    fullScreen().toggleFullscreen();
    ASSERT_TRUE(controller->infoWindow());
    // The stage's acceptance is dispatched by hand, so the test decides in which frame it falls.
    ui.stagePtr()->dispatchEvent(std::make_shared<platform::Event>(Text("fullScreenInteractiveAccepted")));
    EXPECT_TRUE(controller->infoWindow()) << "not before the next frame";
    ui.runFrames(1);
    EXPECT_FALSE(controller->infoWindow());
    // The feature is turned off again because the setting is shared with other tests.
    features::disable(features::isAir);
}

TEST_F(FullScreenControllerTest, OnTheInstalledApplicationNoControllerIsMade) {
    for (const char* f : {"fullscreenBubble"}) features::host().disableFeature(f);
    // start() is called directly because startWith() would clear "isAir" and then insist on a
    // controller.
    start({"isAir"});
    proxy().checkFullscreen();
    // The controller is looked up by name among the GUI manager's mediators; an empty result shows
    // that checkFullscreen registered none.
    EXPECT_FALSE(Contexts::get(contexts::GuiManager)->facade()->retrieveMediator(Text(FullScreenController::NAME)));
}

}  // namespace
}  // namespace kalvo::testing
