/*
 * Checks the link window of a video screen: which tabs it offers, what its information text says,
 * and which requests its buttons raise. Rights and screen state go in through VideoClientUserData
 * and VideoScreenState; requests come out as VideoControlEvents, which the fixture collects. The
 * window reaches the world through a host that looks up the WorldBus context, where a recording
 * mediator stands in for the adult warning. Tests that press buttons set the rights first, then
 * hand over the state, choose a tab and initialise its controls, because the tabs are worked out
 * when the state is set.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/bridges/CoreTypeBridges.h"
#include "domain/DomainTypeBridges.h"
#include "domain/room/VideoScreens.gen.h"
#include "framework/sharedVideo/events/VideoControlEvent.h"
#include "framework/sharedVideo/model/VideoScreenState.h"
#include "framework/sharedVideo/view/IVideoScreenHost.h"
#include "framework/sharedVideo/view/VideoScreenURLCanvas.h"
#include "platform/display/MouseEvent.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "runtime/context/Contexts.h"
#include "support/client/CoreTest.h"
#include "uikit/ClientTypeBridges.h"

namespace kalvo::testing {
namespace {

// The world bus's adult-content layer: the confirmations it was given, and the layers removed.
class AdultLayers : public LambdaMediator, public IWorldController::Unbuilt {
public:
    // Naming IWorldController in the interest list makes the mediator reachable through the stub
    // that WorldHost builds on the context.
    AdultLayers() : LambdaMediator(Text("WorldBus"), {&IWorldController::desc}) {}
    // The function is only stored. Nothing is confirmed until a test calls confirm(), which leaves
    // room to change the controls in between.
    void addAdultWarningLayer(std::shared_ptr<Function> onConfirm) override { confirms.push_back(onConfirm); }
    void removeAdultWarningLayer(std::shared_ptr<platform::IFlexDisplayObject>) override { ++removed; }
    // Plays the user's agreement to the latest warning. At least one must have been stored, since
    // back() on an empty vector is undefined; the test asserts the size first.
    void confirm() {
        const Value event(std::static_pointer_cast<Object>(std::make_shared<platform::Event>(Text("confirm"))));
        // The handler receives an event whose target is the layer, as if the layer had dispatched
        // it.
        event.as<platform::Event>()->setTarget(layer.get());
        confirms.back()->call(Args(&event, 1));
    }
    std::vector<std::shared_ptr<Function>> confirms;
    std::shared_ptr<platform::UIComponent> layer = std::make_shared<platform::UIComponent>();
    int removed = 0;
};

// The screen's host as the link window sees it: only the world, the context registered here.
class WorldHost : public IVideoScreenHost {
public:
    std::shared_ptr<IUserData> ownUser() const override { return nullptr; }
    Text mediaServerUrl() const override { return Text(); }
    // The context is looked up on every call instead of being kept, so deleting it during a test
    // takes effect at once and the window gets nullopt.
    std::optional<IWorldController::Stub> worldController() const override {
        auto bus = Contexts::available(contexts::WorldBus);
        if (!bus) return std::nullopt;
        return IWorldController::Stub(bus);
    }
    std::optional<IRoomControllerImpl::Stub> roomController() const override { return std::nullopt; }
    std::optional<IGuiManager::Stub> guiManager() const override { return std::nullopt; }
    std::optional<IBubbleManager::Stub> bubbleManager() const override { return std::nullopt; }
};

// The window, its state and the user data are shared by the helpers; the state is not given to the
// window here, so each test can set the rights first.
class VideoScreenURLCanvasTest : public CoreTest {
protected:
    // The type bridges and the WorldBus context are set up before the window is initialised and
    // before any call crosses to the world. The texts are registered as well, so the window finds
    // them when it builds its tabs and information text.
    VideoScreenURLCanvasTest() {
        platform::EventLoop::install(runtime, loop);
        registerDomainTypeBridges(TypeBridges::of(runtime));
        registerCoreTypeBridges(TypeBridges::of(runtime));
        registerClientTypeBridges(TypeBridges::of(runtime));
        facade->createContext(contexts::WorldBus, Text(), {}, {layers});
        auto bundle = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("world"));
        // The keys must match the window's spelling letter by letter, odd ones included. WEBCAM
        // has the text "null", and the expected information texts list only YouTube and Flickr
        // although all three types are allowed.
        for (const auto& [key, text] :
             std::vector<std::pair<const char*, const char*>>{{"videoURLWIndowDeactivated", "busy"},
                                                              {"video_playerPublicInitial", "public {0}"},
                                                              {"video_playerModeratorInitial", "yours {0}"},
                                                              {"video_playerModeratedInitial", "moderated by {0}"},
                                                              {"video_playerBlock", "paused"},
                                                              {"allowedVideoType_YOUTUBE", "YouTube"},
                                                              {"allowedVideoType_FLICKR", "Flickr"},
                                                              {"allowedVideoType_WEBCAM", "null"},
                                                              {"video_tabHeadline_cotrols", "Controls"},
                                                              {"video_tabHeadline_webcam", "Webcam"},
                                                              {"video_tabHeadline_advanced", "Advanced"}})
            bundle->set(Text(key), Value(Text(text)));
        platform::ResourceManager::getInstance().addResourceBundle(bundle);
        data = std::make_shared<VideoClientUserData>();
        // The moderator cases depend on this nick: a screen moderated by Bob is the user's own and
        // shows the "yours" text.
        data->nick = Text("Bob");
        state->videoClientUserData = data;
        state->isReserved = false;
        state->setIsModerated(false);
        state->setAllowedTypes(
            makeArray({Value(VideoType::YOUTUBE), Value(VideoType::WEBCAM), Value(VideoType::FLICKR)}));
        window->initialize();
        // Both lists grow together, so raised[i] and params[i] belong to the same request.
        watch = window->addEventListener(Text(VideoControlEvent::VIDEO_CONTROL_EVENT), [this](Event& e) {
            auto& request = static_cast<VideoControlEvent&>(e);
            raised.push_back(request.subType.str());
            params.push_back(request.params);
        });
    }
    // Takes the state away from the window while both still exist, so the window is no longer tied
    // to it when the members are destroyed.
    ~VideoScreenURLCanvasTest() override { window->setVideoScreenState(nullptr); }

    // Gives null when the control at that place is of another kind, and throws when the index is
    // past the end, so a changed tab layout shows up in the test.
    template <class T = AdminControlButton>
    std::shared_ptr<T> control(std::size_t index) const {
        return std::dynamic_pointer_cast<T>(window->controls().at(index));
    }
    // Sends the click straight to the button, without a pointer position or a laid-out window.
    void click(platform::Button& button) {
        button.dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    }

    std::shared_ptr<platform::EventLoop> loop =
        std::make_shared<platform::EventLoop>(std::make_shared<platform::ManualClock>(), 3);
    std::shared_ptr<AdultLayers> layers = std::make_shared<AdultLayers>();
    std::shared_ptr<VideoScreenState> state = std::make_shared<VideoScreenState>();
    std::shared_ptr<VideoClientUserData> data;
    std::shared_ptr<VideoScreenURLCanvas> window =
        std::make_shared<VideoScreenURLCanvas>(std::make_shared<WorldHost>());
    std::vector<std::string> raised;
    std::vector<std::shared_ptr<WebcamParam>> params;
    // Declared last and so destroyed first, before the lists that its listener writes to.
    Subscription watch;
};

// The control and advanced tabs each depend on one right, while the webcam tab needs both the
// broadcast right and WEBCAM among the allowed types. The fourth case has the right without the
// type and gets no tab.
TEST_F(VideoScreenURLCanvasTest, TheTabsFollowTheRightsWhenTheStateIsSet) {
    struct Case {
        bool controlTab;
        bool broadcast;
        bool webcamAllowed;
        bool advanced;
        std::vector<int32_t> ids;
    };
    const Case cases[] = {
        {false, false, true, false, {}}, {true, false, true, false, {1}},     {false, true, true, false, {2}},
        {false, true, false, false, {}}, {true, true, true, true, {1, 2, 3}}, {false, false, true, true, {3}},
    };
    for (const Case& c : cases) {
        data->canSeeVideoControlTab = c.controlTab;
        data->hasVideoBroadcastRight = c.broadcast;
        data->hasAdvancedUrlTabRight = c.advanced;
        state->setAllowedTypes(c.webcamAllowed ? makeArray({Value(VideoType::WEBCAM)}) : makeArray({}));
        // Setting the same state object again makes the window work out its tabs anew, which lets
        // all cases share one window.
        window->setVideoScreenState(state);
        std::vector<int32_t> ids;
        for (const auto& tab : window->tabConfigCollection()) ids.push_back(tab.id);
        EXPECT_EQ(ids, c.ids);
    }
    // Later rights change nothing until the state is set again.
    data->canSeeVideoControlTab = true;
    data->hasVideoBroadcastRight = true;
    state->setAllowedTypes(makeArray({Value(VideoType::WEBCAM)}));
    window->setVideoScreenState(state);
    data->canSeeVideoControlTab = false;
    state->setIsPaused(true);
    // The third tab comes from the advanced right that the last case left on. The control right
    // was withdrawn after the state was set, and the pause change in between did not remove its
    // tab.
    EXPECT_EQ(window->tabConfigCollection().size(), 3u);
    EXPECT_TRUE(window->controls().empty()) << "no tab chosen yet";
}

// The window is given the state once and then follows its changes. A busy screen refuses input
// unless it is reserved or moderated by the user; a pause or another moderator refuses it even
// when the screen is free.
TEST_F(VideoScreenURLCanvasTest, TheInformationTextSaysWhetherTheScreenTakesAVideo) {
    struct Case {
        const char* videoState;
        bool reserved;
        bool moderated;
        const char* moderator;
        bool paused;
        bool input;
        const char* text;
    };
    // The rows run in order on one window. The last row depends on the one before it, which puts
    // "busy" back after "paused" so that there is a known text to keep.
    const Case cases[] = {
        {VideoScreenState::INITIALIZED, false, false, "", false, true, "public YouTube, Flickr"},
        {VideoScreenState::PLAYING, false, false, "", false, false, "busy"},
        {VideoScreenState::CONNECTING, false, false, "", false, false, "busy"},
        {VideoScreenState::PLAYING, true, false, "", false, true, "public YouTube, Flickr"},
        {VideoScreenState::PLAYING, false, true, "Bob", false, true, "yours YouTube, Flickr"},
        {VideoScreenState::INITIALIZED, false, true, "Smalla", false, false, "moderated by Smalla"},
        {VideoScreenState::INITIALIZED, false, false, "", true, false, "paused"},
        {VideoScreenState::PLAYING, false, false, "", false, false, "busy"},
        // Neither a busy nor a free state: what was shown stays.
        {VideoScreenState::POWER_OFF, false, false, "", false, false, "busy"},
    };
    window->setVideoScreenState(state);
    for (const Case& c : cases) {
        // This one is assigned as a field while the others go through setters, so the window sees
        // it with the next change they raise.
        state->isReserved = c.reserved;
        state->setModerator(Text(c.moderator));
        state->setIsModerated(c.moderated);
        state->setIsPaused(c.paused);
        state->setVideoState(Text(c.videoState));
        state->setQueuedVideoIndex(state->queuedVideoIndex() + 1);  // one more change, read with all fields set
        EXPECT_EQ(window->inputEnabled(), c.input) << c.videoState << " " << c.moderator;
        EXPECT_EQ(window->infoText().str(), c.text) << c.videoState << " " << c.moderator;
    }
}

// Each button is pressed once without and once with its master box. The first three switch to
// their master request; reloading and resetting raise the same request both times.
TEST_F(VideoScreenURLCanvasTest, CommandButtonsRaiseTheirRequestOrItsMasterForm) {
    data->canSeeVideoControlTab = true;
    window->setVideoScreenState(state);
    window->selectTab(0);
    ASSERT_EQ(window->controls().size(), 5u);
    // initialize() comes before the buttons and boxes are used, because no display does it for the
    // test.
    for (std::size_t i = 0; i < 5; ++i) window->controls()[i]->initialize();
    for (std::size_t i = 0; i < 5; ++i) click(*control(i)->button());
    for (std::size_t i = 0; i < 5; ++i) control(i)->masterCheckBox()->setSelected(true);
    for (std::size_t i = 0; i < 5; ++i) click(*control(i)->button());
    // One list for both rounds: entries 0 to 4 are the plain presses, 5 to 9 those with the box
    // ticked.
    EXPECT_EQ(raised, (std::vector<std::string>{VideoControlEvent::GET_CONTROL, VideoControlEvent::RELEASE,
                                                VideoControlEvent::CANCEL, VideoControlEvent::RELOAD_EPG,
                                                VideoControlEvent::RESET_SCREEN, VideoControlEvent::GET_MASTER_CONTROL,
                                                VideoControlEvent::RELEASE_MASTER, VideoControlEvent::CANCEL_MASTER,
                                                VideoControlEvent::RELOAD_EPG, VideoControlEvent::RESET_SCREEN}));
}

TEST_F(VideoScreenURLCanvasTest, AWebcamOutsidePublicRoomsWaitsForTheAdultWarningAndReadsTheMasterBoxThen) {
    data->hasVideoBroadcastRight = true;
    window->setVideoScreenState(state);
    // The argument is a position in the tab list, not a tab id: the webcam tab has id 2 but stands
    // at 0, as the only tab offered here.
    window->selectTab(0);
    ASSERT_EQ(window->viewState().str(), VideoScreenURLCanvas::WEBCAM);
    for (const auto& c : window->controls()) c->initialize();
    auto quality = control<AdminControlSlider>(3);
    ASSERT_TRUE(quality);
    // The fraction is cut off, not rounded: 80.6 is sent as 80.
    quality->slider()->setValue(80.6);
    click(*control(0)->button());
    EXPECT_TRUE(raised.empty());
    ASSERT_EQ(layers->confirms.size(), 1u);
    // Ticked after the click but before the agreement. The request becomes WEBCAM_MASTER, so the
    // box is read when the warning is confirmed and not when the button is pressed.
    control(0)->masterCheckBox()->setSelected(true);
    layers->confirm();
    EXPECT_EQ(raised, std::vector<std::string>{VideoControlEvent::WEBCAM_MASTER});
    EXPECT_EQ(layers->removed, 1);
    ASSERT_TRUE(params.back());
    EXPECT_EQ(params.back()->webcamQuality, 80u);
    EXPECT_EQ(params.back()->microphonRate, 11u);
    EXPECT_EQ(params.back()->isLive.str(), "false");

    // In a public room the broadcast starts at once.
    data->isInPublicRoom = true;
    // The box is cleared so that the plain request can be told from the earlier master one. The
    // number of stored confirmations stays at 1, so no second warning was asked for.
    control(0)->masterCheckBox()->setSelected(false);
    click(*control(0)->button());
    EXPECT_EQ(raised.back(), VideoControlEvent::WEBCAM);
    EXPECT_EQ(layers->confirms.size(), 1u);
}

// If the warning cannot be shown, nobody can agree to it, so the click must not lead to a
// broadcast. Deleting the context makes the host answer nullopt while the rights and the tab stay
// as they were.
TEST_F(VideoScreenURLCanvasTest, WithoutTheWorldAWebcamOutsidePublicRoomsIsNotStarted) {
    facade->deleteContext(contexts::WorldBus);
    data->hasVideoBroadcastRight = true;
    window->setVideoScreenState(state);
    window->selectTab(0);
    ASSERT_EQ(window->viewState().str(), VideoScreenURLCanvas::WEBCAM);
    for (const auto& c : window->controls()) c->initialize();
    click(*control(0)->button());
    EXPECT_TRUE(raised.empty());
    EXPECT_TRUE(layers->confirms.empty());
}

// The advanced tab raises the same WEBCAM request as the camera tab; what sets it apart is the
// stream address in the parameters, which is passed on as typed.
TEST_F(VideoScreenURLCanvasTest, TheAdvancedTabRelaysAStreamAddress) {
    data->hasAdvancedUrlTabRight = true;
    window->setVideoScreenState(state);
    window->selectTab(0);
    // The cast is checked before use, so another kind of control at this place ends the test
    // instead of crashing it.
    auto rtmp = control<AdminControlRTMP>(0);
    ASSERT_TRUE(rtmp);
    rtmp->initialize();
    rtmp->rtmpUrl()->setText(Text("rtmp://media.test/live/show"));
    click(*rtmp->button());
    EXPECT_EQ(raised, std::vector<std::string>{VideoControlEvent::WEBCAM});
    EXPECT_EQ(params.back()->streamUrl.str(), "rtmp://media.test/live/show");
}

}  // namespace
}  // namespace kalvo::testing
