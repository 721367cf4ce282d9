/*
 * Checks the bubble that carries a shared video screen's controls: when it opens and closes, who
 * gets it, what it shows and which requests leave it. The fixture puts fakes for the bubble
 * manager, the user and the remote calls into the client's contexts, then creates the controls
 * over one shared screen state. Tests drive them by changing that state, by sending pointer events
 * or by calling them directly, and read the result from the fake manager, the panel or the
 * recorded calls. Time moves only when a test advances the loop, so delays can be checked to the
 * millisecond. The last test leaves the bubble aside and follows a progress bar through the frames
 * of a fake stream.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/gui/Gui.rec.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/mapping/Mapping.h"
#include "domain/DomainTypeBridges.h"
#include "domain/Log.gen.h"
#include "domain/log/EmailLogService.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/VideoScreens.gen.h"
#include "framework/sharedVideo/events/VideoControlEvent.h"
#include "framework/sharedVideo/model/VideoControlErrors.h"
#include "framework/sharedVideo/model/VideoScreenState.h"
#include "framework/sharedVideo/view/VideoControlContainer.h"
#include "framework/sharedVideo/view/VideoProgressStatus.h"
#include "framework/sharedVideo/view/VideoScreen.h"
#include "module/world2/World2Fixture.h"
#include "module/world2/persistence/parts/sharedvideo/BubbleVideoControls.h"
#include "module/world2/persistence/parts/sharedvideo/SharedVideoScreenHost.h"
#include "module/world2/persistence/parts/sharedvideo/World2SharedVideoPartImpl.h"
#include "platform/display/MouseEvent.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "runtime/logging/ServerLog.h"
#include "support/client/RecordingMedia.h"
#include "support/client/VideoRoomFakes.h"
#include "support/ui/Named.h"
#include "uikit/ClientTypeBridges.h"
#include "uikit/bubbles/IBubble.h"

namespace kalvo::testing {
namespace {

// A bubble as the bubble manager hands it out; on screen while a holder shows it.
class ShownBubble : public platform::UIComponent, public IBubble {
public:
    IBubbleContainer* bubbleContainer() const override { return nullptr; }
    bool closeable() const override { return closeable_; }
    void setCloseable(bool v) override { closeable_ = v; }
    const Value& bubbleContent() const override { return content_; }
    void setBubbleContent(const Value& content) override { content_ = content; }
    void dispose() override {}
    // The position argument of createBubble ends up here, so a test can see which side style the
    // controls asked for.
    std::string style;

private:
    bool closeable_ = false;
    Value content_;
};

// "com.kalvo::BubbleManager": shows bubbles in a holder and tells a bubble when it is removed.
class Bubbles : public LambdaMediator, public Recording<IBubbleManager> {
public:
    Bubbles() : LambdaMediator(Text("BubbleManager"), {&IBubbleManager::desc}) {}
    std::shared_ptr<IBubble> createBubble(DisplayObjectContainerPtr, Text position, Value content, Value,
                                          bool closeable, std::shared_ptr<Array>, bool,
                                          std::shared_ptr<IProduct>) override {
        auto bubble = std::make_shared<ShownBubble>();
        bubble->style = position.str();
        bubble->setBubbleContent(content);
        bubble->setCloseable(closeable);
        // The container argument is ignored: each bubble goes into the one holder, and having a
        // parent is what counts as being on screen.
        holder->addChild(bubble);
        // Only creation adds to this list, so its size tells a new bubble from an old one that was
        // put back.
        made.push_back(bubble);
        return bubble;
    }
    void addBubble(DisplayObjectContainerPtr, std::shared_ptr<IBubble> bubble) override {
        // The cast crosses from the bubble interface to the display object; it works because
        // ShownBubble derives from both.
        holder->addChild(std::dynamic_pointer_cast<platform::DisplayObject>(bubble));
    }
    void removeBubble(std::shared_ptr<IBubble> bubble) override {
        auto shown = std::dynamic_pointer_cast<ShownBubble>(bubble);
        // A bubble that is already off the holder is not removed twice, but the closing event
        // below goes out in either case.
        if (shown->parentRaw()) holder->removeChild(shown);
        // Sent after the removal, so a listener that asks shown() already finds the bubble gone.
        shown->dispatchEvent(std::make_shared<platform::Event>(Text("bubbleClosed")));
    }
    // Looks at the newest bubble only. After made.clear() the answer is false, even if an older
    // bubble still sits in the holder.
    bool shown() const { return !made.empty() && made.back()->parentRaw() != nullptr; }

    std::shared_ptr<platform::Sprite> holder = std::make_shared<platform::Sprite>();
    // Owning references keep a removed bubble alive, so a test can still examine it or see it
    // added again.
    std::vector<std::shared_ptr<ShownBubble>> made;
};

// A user whose rights are a plain set that each test replaces. The profile id 7 is the one the
// logging test lists and then looks for in the message.
class Privileged : public Recording<IUserData> {
public:
    int32_t profileId() override { return 7; }
    bool hasPrivilege(Text privilege) override { return privileges.count(privilege.str()) > 0; }
    std::set<std::string> privileges;
};

class Users : public LambdaMediator, public Recording<IUserHost> {
public:
    Users() : LambdaMediator(Text("UserHost"), {&IUserHost::desc}) {}
    // Hands out the same object at each call, so a change to its privileges needs no new
    // registration.
    std::shared_ptr<IUserData> authUser() override { return user; }
    std::shared_ptr<Privileged> user = std::make_shared<Privileged>();
};

// The controls panel the bubble shows, as the framework makes it.
std::shared_ptr<VideoControlContainer> panelOf(const BubbleVideoControls& controls) {
    // The result is null if the container is of another class; the tests use it unchecked, as the
    // fixture passes in a VideoControlContainer.
    return std::dynamic_pointer_cast<VideoControlContainer>(controls.videoControlContainer());
}

class BubbleVideoControlsTest : public World2Test {
protected:
    BubbleVideoControlsTest() : World2Test(3) {
        // The fakes go into their contexts before create() runs, so the controls can find them
        // from the start.
        client.context(contexts::BubbleManager, bubbles);
        client.context(contexts::User, users);
        client.context(contexts::RPCManager, rpc);
        // A width of 1000 puts the middle of the room at 500, so the object at 100 stands in the
        // left half.
        room->setW(1000);
        object->setScreenPosition(at(100));
        part->setParent(object);
        auto data = std::make_shared<VideoClientUserData>();
        data->isrn = Text("1-412-0");
        state->videoClientUserData = data;
        // For the room address set above, the broadcast right and the allowed types give no
        // bubble, as the rights table below shows; this privilege is what lets the fixture's
        // controls open one.
        users->user->privileges = {"VIDEO_CONTROL"};
        controls = BubbleVideoControls::create(state, part, std::make_shared<VideoControlContainer>(), host);
    }
    // Runs before the members are destroyed, so the controls let go while the fakes and the state
    // still exist.
    ~BubbleVideoControlsTest() override { controls->dispose(); }

    static std::shared_ptr<P2D> at(double x) {
        auto point = std::make_shared<P2D>();
        point->setX(x);
        return point;
    }
    void playing() { state->setVideoState(Text(VideoScreenState::PLAYING)); }
    // Sends the event straight to the target, with no pointer position or hit test, so a test must
    // send each roll-out and roll-over itself.
    void mouse(platform::EventDispatcher& target, const char* type) {
        target.dispatchEvent(std::make_shared<platform::MouseEvent>(Text(type)));
    }

    platform::EventLoop* loop = &client.loop();
    std::shared_ptr<Bubbles> bubbles = std::make_shared<Bubbles>();
    std::shared_ptr<Users> users = std::make_shared<Users>();
    std::shared_ptr<VideoRoomRpc> rpc = std::make_shared<VideoRoomRpc>();
    std::shared_ptr<World2SharedVideoPartImpl> part = std::make_shared<World2SharedVideoPartImpl>();
    std::shared_ptr<VideoScreenState> state = std::make_shared<VideoScreenState>();
    // The transparent rectangle round the screen that catches the pointer.
    std::shared_ptr<platform::Sprite> catcher() const {
        return named<platform::Sprite>(*controls, "videoMouseCatcher");
    }
    std::shared_ptr<SharedVideoScreenHost> host = std::make_shared<SharedVideoScreenHost>();
    // Declared last and therefore destroyed first, ahead of the state, part and host it was
    // created with.
    std::shared_ptr<BubbleVideoControls> controls;
};

TEST_F(BubbleVideoControlsTest, HoveringAPlayingScreenShowsTheBubbleAfterHalfASecond) {
    playing();
    mouse(*catcher(), platform::MouseEvent::ROLL_OVER);
    // 499 and then 1 more pin the delay: nothing at 499 ms, the bubble at 500 ms.
    loop->advance(499);
    EXPECT_TRUE(bubbles->made.empty());
    loop->advance(1);
    ASSERT_TRUE(bubbles->shown());
    auto bubble = bubbles->made.back();
    // A bubble opened by hovering has no close button, since moving the pointer away removes it;
    // one opened by a click has one.
    EXPECT_FALSE(bubble->closeable());
    // Into the bubble: it stays; out of both: gone half a second later.
    mouse(*catcher(), platform::MouseEvent::ROLL_OUT);
    mouse(*bubble, platform::MouseEvent::ROLL_OVER);
    // Twice the delay passes, so a hide started by leaving the catcher would have struck by now;
    // entering the bubble must have cancelled it.
    loop->advance(1000);
    EXPECT_TRUE(bubbles->shown());
    mouse(*bubble, platform::MouseEvent::ROLL_OUT);
    loop->advance(499);
    EXPECT_TRUE(bubbles->shown());
    loop->advance(1);
    EXPECT_FALSE(bubbles->shown());
    // The same bubble comes back.
    mouse(*catcher(), platform::MouseEvent::ROLL_OVER);
    loop->advance(500);
    EXPECT_TRUE(bubbles->shown());
    // Still one creation: the second showing went through addBubble, not createBubble.
    EXPECT_EQ(bubbles->made.size(), 1u);
}

TEST_F(BubbleVideoControlsTest, OutsidePlayingOnlyAClickOpensTheBubble) {
    state->setVideoState(Text(VideoScreenState::BUFFERING));
    mouse(*catcher(), platform::MouseEvent::ROLL_OVER);
    // Double the hover delay, so a bubble that was merely pending would have appeared.
    loop->advance(1000);
    EXPECT_TRUE(bubbles->made.empty());
    auto click = std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK));
    // The click is dispatched on the catcher while the listener sits on the controls, so the flag
    // turns true only if the click travels on past the catcher.
    bool reachedRoom = false;
    auto roomClicks =
        controls->addEventListener(Text(platform::MouseEvent::CLICK), [&](Event&) { reachedRoom = true; });
    catcher()->dispatchEvent(click);
    EXPECT_TRUE(bubbles->shown());
    EXPECT_FALSE(reachedRoom);
    EXPECT_TRUE(bubbles->made.back()->closeable());
}

// Each row sets the user's privileges, the room address, the broadcast right and the allowed
// types, then asks new controls for their bubble.
TEST_F(BubbleVideoControlsTest, OnlyVideoRightsOrAWebcamUserRoomGiveTheBubble) {
    struct Case {
        std::set<std::string> privileges;
        const char* isrn;
        bool broadcastRight;
        bool webcamAllowed;
        bool shown;
    };
    // One video privilege is enough in the first three rows. Without any, the 0-5-1 room needs
    // both the broadcast right and WEBCAM among the allowed types, so dropping either one fails.
    // The same pair does nothing in 1-412-0, and VIDEO_CANCEL alone is not enough.
    const Case cases[] = {
        {{"WEBCAM"}, "1-412-0", false, false, true},
        {{"CONFIGURE_VIDEOROOM"}, "1-412-0", false, false, true},
        {{"VIDEO_BROADCAST"}, "1-412-0", false, false, true},
        {{}, "0-5-1", true, true, true},
        {{}, "0-5-1", true, false, false},
        {{}, "0-5-1", false, true, false},
        {{}, "1-412-0", true, true, false},
        {{"VIDEO_CANCEL"}, "1-412-0", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.isrn + std::string(" ") + std::to_string(c.privileges.size()));
        users->user->privileges = c.privileges;
        state->videoClientUserData->isrn = Text(c.isrn);
        state->videoClientUserData->hasVideoBroadcastRight = c.broadcastRight;
        auto types = std::make_shared<Array>();
        // When webcams are not allowed the list is empty rather than null.
        if (c.webcamAllowed) types->push(Value(std::make_shared<VideoType>(Text("WEBCAM"))));
        state->setAllowedTypes(types);
        // Cleared after the state changes, because those can make the fixture's own controls open
        // a bubble, which shown() would then count for this row.
        bubbles->made.clear();
        auto fresh = BubbleVideoControls::create(state, part, std::make_shared<VideoControlContainer>(), host);
        fresh->showVideoBubble();
        EXPECT_EQ(bubbles->shown(), c.shown);
        fresh->dispose();
    }
}

TEST_F(BubbleVideoControlsTest, NoBubbleWhileTheRoomIsEdited) {
    roomFacade->setCurrentState(Text("editing"));
    controls->showVideoBubble();
    // An empty list is stricter than a hidden bubble: none was even created.
    EXPECT_TRUE(bubbles->made.empty());
}

TEST_F(BubbleVideoControlsTest, TheSideOfTheRoomDecidesTheBubbleStyle) {
    struct Case {
        double x;
        const char* style;
    };
    // With the room 1000 wide the border is at 500: 499 still gives the left style, and 500 itself
    // already gives the right one.
    for (const Case& c : {Case{100, BubbleVideoControls::LEFT_STYLE}, Case{499, BubbleVideoControls::LEFT_STYLE},
                          Case{500, BubbleVideoControls::RIGHT_STYLE}, Case{800, BubbleVideoControls::RIGHT_STYLE}}) {
        object->setScreenPosition(at(c.x));
        bubbles->made.clear();
        auto fresh = BubbleVideoControls::create(state, part, std::make_shared<VideoControlContainer>(), host);
        fresh->showVideoBubble();
        // Stops here on failure, as back() on an empty list below would be undefined.
        ASSERT_FALSE(bubbles->made.empty()) << c.x;
        EXPECT_EQ(bubbles->made.back()->style, c.style) << c.x;
        // The alignment is opposite to the side: the left style goes with "right", the other with
        // "leftAligned". Wrapping the style in std::string compares the characters, not the
        // pointers.
        EXPECT_EQ(bubbles->made.back()->getStyle(Text("horizontalAlign")).asText().str(),
                  std::string(c.style) == BubbleVideoControls::LEFT_STYLE ? "right" : "leftAligned");
        fresh->dispose();
    }
}

TEST_F(BubbleVideoControlsTest, ClosingAnErrorReturnsToTheSharedStatesView) {
    struct Case {
        const char* view;
        // A pointer to the method that raises the error, so one loop can run all four through the
        // same checks.
        void (BubbleVideoControls::*show)();
    };
    const Case cases[] = {
        {VideoControlErrors::PLAYER_ERROR, &BubbleVideoControls::showWrongVideoError},
        {VideoControlErrors::OWNER_ERROR, &BubbleVideoControls::showVideoNotAllowedByOwner},
        {VideoControlErrors::DEFAULT_ERROR, &BubbleVideoControls::showVideoDefaultError},
        {VideoControlErrors::INDEX_ERROR, &BubbleVideoControls::showIndexedVideoError},
    };
    // Sets the view to return to: once an error is closed, the panel's view name must equal the
    // shared state's video state.
    playing();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        ((*controls).*c.show)();
        EXPECT_EQ(panelOf(*controls)->currentState().str(), c.view);
        ASSERT_TRUE(bubbles->shown());
        EXPECT_TRUE(bubbles->made.back()->closeable());
        // Removing the bubble is what ends the error; the shared state itself is not touched
        // between the two view checks.
        controls->removeVideoBubble();
        EXPECT_EQ(panelOf(*controls)->currentState().str(), VideoScreenState::PLAYING);
    }
    controls->showError(Text("no such video"));
    // Free text has no view name of its own to compare, so the check reads the message label
    // instead.
    EXPECT_EQ(panelOf(*controls)->messageLabel()->text().str(), "no such video");
    controls->removeVideoBubble();
    EXPECT_EQ(panelOf(*controls)->currentState().str(), VideoScreenState::PLAYING);
}

TEST_F(BubbleVideoControlsTest, AnErrorIsRecordedInEnglishForListedUsersOnly) {
    auto english = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("world"));
    // The text is stored under the error's own view name, which is how the logged message below
    // comes to contain it.
    english->set(Text(VideoControlErrors::PLAYER_ERROR), Value(Text("This video cannot be played")));
    platform::ResourceManager::getInstance().addResourceBundle(english);
    // The runtime's server log sends through the log service, as the remote-call manager gives it.
    ServerLog::instance().setLogService(EmailLogService::forStub(rpc->getRemoteService(Text(EmailService::NAME))));
    controls->showWrongVideoError();
    // The user is not on the list yet, so the error is shown but no log call is made.
    EXPECT_TRUE(rpc->of("log").empty());
    // 7 is the profile id that Privileged returns, so the same error is now recorded.
    Mapping::getInstance().productiveErrorUsers = {7};
    controls->showWrongVideoError();
    // Exactly one record after two errors, which also makes the at(0) below valid.
    ASSERT_EQ(rpc->of("log").size(), 1u);
    auto record = rpc->of("log").at(0).args.at(0).as<LogMessage>();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->faultCode().str(), "Error.YoutubePlayer");
    EXPECT_EQ(record->shortMessage().str(), "Error while playing youtube video");
    const std::string message = record->message().str();
    EXPECT_NE(message.find("profileId: 7"), std::string::npos);
    EXPECT_NE(message.find("\nbubble error message: This video cannot be played"), std::string::npos);
    // The mapping is a singleton that other tests share, so the list is emptied again.
    Mapping::getInstance().productiveErrorUsers = {};
}

TEST_F(BubbleVideoControlsTest, AnInitializedScreenShowsItsBubbleAgainUnlessItIsForSale) {
    // Any change of the shared state counts.
    state->setIsPaused(true);
    ASSERT_TRUE(bubbles->shown());
    // Removing the bubble does not keep it away: the next state change brings it back.
    controls->removeVideoBubble();
    state->setIsPaused(false);
    EXPECT_TRUE(bubbles->shown());
    // Playing with the pointer away hides it at once.
    playing();
    // The loop has not moved since the state changed, so this hiding does not wait for the half
    // second that leaving with the pointer takes.
    EXPECT_FALSE(bubbles->shown());

    // Set before the state change, because that change is the moment when the controls decide
    // whether to show the bubble.
    object->setType(Text("BuyableObject"));
    state->setVideoState(Text(VideoScreenState::INITIALIZED));
    EXPECT_FALSE(bubbles->shown());
}

TEST_F(BubbleVideoControlsTest, TheControlsViewRaisesItsRequestsOnTheLayer) {
    std::vector<std::string> requests;
    auto watch = controls->addEventListener(Text(VideoControlEvent::VIDEO_CONTROL_EVENT), [&](Event& e) {
        // The cast relies on events of this type being VideoControlEvent objects.
        auto& request = static_cast<VideoControlEvent&>(e);
        // The address is added only when there is one: the typed words give "playUrl get control",
        // while a button gives its bare subtype.
        requests.push_back(request.subType.str() + (request.url.empty() ? "" : " " + request.url.str()));
    });
    auto view = panelOf(*controls);
    view->initialize();
    view->linkBox()->setText(Text("get control"));
    // Enter alone sends the words; no button is involved in the first request.
    view->linkBox()->dispatchEvent(std::make_shared<platform::Event>(Text(platform::TextInput::ENTER)));
    // The click order matches the expected list below, which is compared as a whole sequence.
    for (const auto& button :
         {view->powerButton(), view->enterUrlButton(), view->playlistButton(), view->dequeueButton()})
        mouse(*button, platform::MouseEvent::CLICK);
    EXPECT_EQ(requests, (std::vector<std::string>{"playUrl get control", VideoControlEvent::POWER_OFF_VIDEO,
                                                  VideoControlEvent::SHOW_ENTER_URL, VideoControlEvent::PLAYLIST,
                                                  VideoControlEvent::DEQUEUE_VIDEO}));
    // Sending the words also empties the box for the next entry.
    EXPECT_TRUE(view->linkBox()->text().empty());
}

TEST_F(BubbleVideoControlsTest, TheProgressBarFollowsThePlayerAtEveryFrame) {
    auto media = std::make_shared<RecordingMedia>();
    auto screen = sharedVideo::VideoScreen::create(state, nullptr, media);
    auto info = std::make_shared<sharedvideo::RtmpVideoInfo>();
    info->streamUrl = Text("rtmp://media.test/vod/clip1");
    state->setVideoInfo(info);
    screen->load();
    // The stream used below is reached only after load() and a reported connection.
    media->manager->connected();
    auto bar = VideoProgressStatus::create();
    bar->setVideoController(screen);
    struct Case {
        double loaded;
        double position;
        bool loadedShown;
        double loadedWidth;
        double playedWidth;
    };
    VideoMetaData meta;
    // With a duration of 100, the positions in the table read as percentages.
    meta.duration = 100;
    screen->onMetaData(meta);
    auto& stream = *media->stream();
    stream.total = 1000;
    // The full bar is 440 wide. Loaded 500 of 1000 gives 220, and position 25 of 100 gives 110.
    // Loaded 1500 of 1000 would give 660 but is held at 440.
    for (const Case& c : {Case{500, 25, true, 220, 110}, Case{1500, 100, true, 440, 440}}) {
        stream.loaded = c.loaded;
        stream.position = c.position;
        // The bar takes up new stream values at a frame, so the widths are stale until one has
        // run.
        loop->runFrames(1);
        EXPECT_EQ(bar->loadedBar()->visible(), c.loadedShown);
        EXPECT_EQ(bar->loadedBar()->width(), c.loadedWidth);
        EXPECT_EQ(bar->playedBar()->width(), c.playedWidth);
    }
    // Without a total the loaded part is unknown.
    stream.total = 0;
    loop->runFrames(1);
    EXPECT_FALSE(bar->loadedBar()->visible());
    // The bar goes before the screen it reads from.
    bar->dispose();
    screen->dispose();
}

}  // namespace
}  // namespace kalvo::testing
