/*
 * Checks a shared video part and the screen sprite it creates, from the queued set-up to disposal.
 * The fixture registers fakes for remote calls, user, windows, room bus and media, and a helper
 * brings a screen to the subscribed state that most of the tests start from. From there, requests
 * enter as control events on the video controls and service messages enter as events on the room
 * proxy. The results are read from the recorded calls, the screen state and the fakes. A service
 * call only asks: the lock and the own webcam stream take effect when the service's message comes
 * back, so tests must dispatch that message themselves.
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
#include "callproxy/interfaces/world/World.gen.h"
#include "callproxy/interfaces/world/World.rec.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/loader/LoaderSettings.h"
#include "core/queue/Queue.h"
#include "domain/DomainTypeBridges.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "domain/room/VideoScreens.gen.h"
#include "framework/sharedVideo/controller/VideoCommands.h"
#include "framework/sharedVideo/events/KalvoVideoEvents.h"
#include "framework/sharedVideo/events/VideoControlEvent.h"
#include "framework/sharedVideo/events/VideoResponseEvent.h"
#include "framework/sharedVideo/model/VideoRoomBlazeProxy.h"
#include "framework/sharedVideo/model/VideoScreenPowerState.h"
#include "framework/sharedVideo/model/VideoScreenState.h"
#include "framework/sharedVideo/view/VideoScreen.h"
#include "framework/sharedVideo/view/VideoScreenURLCanvas.h"
#include "module/world2/World2Fixture.h"
#include "module/world2/persistence/parts/sharedvideo/BubbleVideoControls.h"
#include "module/world2/persistence/parts/sharedvideo/World2SharedVideoPartImpl.h"
#include "module/world2/persistence/parts/sharedvideo/World2SharedVideoPartSprite.h"
#include "module/world2/persistence/videoPlaylist/VideoPlaylistDescriptor.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/value/Coerce.h"
#include "runtime/events/KalvoVMEvent.h"
#include "support/client/RecordingMedia.h"
#include "support/client/VideoRoomFakes.h"
#include "uikit/ClientTypeBridges.h"

namespace kalvo::testing {
namespace {

class ScreenRpc : public VideoRoomRpc {
public:
    // The base of the webcam addresses: the tests expect "/live" behind it, followed by the room
    // address or the screen's id.
    Text mediaServerUrl() override { return Text("rtmp://media.test"); }
};

// The signed-in user. Both privilege checks read the same set, so a test cannot tell which of the
// two the code asked.
class Signed : public Recording<IUserData> {
public:
    int32_t profileId() override { return 7; }
    Text name() override { return Text("Smalla"); }
    Text environment() override { return Text("production"); }
    bool hasPrivilege(Text privilege) override { return privileges.count(privilege.str()) > 0; }
    bool hasIntristicPrivilege(Text privilege) override { return privileges.count(privilege.str()) > 0; }
    // There is no profile, so the screen has to do its work without one.
    std::shared_ptr<IMyProfileInfo> profile() override { return nullptr; }
    std::set<std::string> privileges;
};

class Users : public LambdaMediator, public Recording<IUserHost> {
public:
    Users() : LambdaMediator(Text("UserHost"), {&IUserHost::desc}) {}
    std::shared_ptr<IUserData> authUser() override { return user; }
    std::shared_ptr<Signed> user = std::make_shared<Signed>();
};

class Windows : public LambdaMediator, public Recording<IGuiManager> {
public:
    Windows() : LambdaMediator(Text("GuiManager"), {&IGuiManager::desc}) {}
    // Repeated additions would be kept as well, so a size of 1 proves that a window was opened
    // only once.
    void addWindow(std::shared_ptr<KalvoWindow> window, bool) override { open.push_back(window); }
    // Compares pointers, so just this very window is taken out.
    void removeWindow(std::shared_ptr<KalvoWindow> window, bool) override { std::erase(open, window); }
    void moveWindowIfCloseButtonHidden(std::shared_ptr<KalvoWindow>) override {}
    std::vector<std::shared_ptr<KalvoWindow>> open;
};

class WorldBus : public LambdaMediator, public Recording<IRoomControllerImpl> {
public:
    WorldBus() : LambdaMediator(Text("WorldBus"), {&IRoomControllerImpl::desc}) {}
    void setWebcamStatus(bool on) override { statuses.push_back(on); }
    // Keeps each report in order, so a test sees the switch off after the switch on and not merely
    // the last value.
    std::vector<bool> statuses;
};

// A queue task that holds its slot until the test lets it go.
class Blocker : public IQueueItem {
public:
    double queueStartTime() const override { return start_; }
    void setQueueStartTime(double ms) override { start_ = ms; }
    int32_t queuePriority() const override { return 0; }
    void setQueuePriority(int32_t) override {}
    // Remembers the queue but does not report itself finished; the slot stays taken until a test
    // calls finishQueueItem().
    void doQueueTask(const std::shared_ptr<IQueue>& queue) override { running = queue; }
    Text getQueueId() override { return Text("blocker"); }
    std::shared_ptr<IQueue> running;

private:
    double start_ = 0;
};

class SharedVideoPartTest : public World2Test {
protected:
    SharedVideoPartTest() : World2Test(3) {
        client.context(contexts::RPCManager, rpc);
        client.context(contexts::User, users);
        client.context(contexts::WorldBus, bus);
        client.context(contexts::GuiManager, windows);
        // The media layer is shared by all sprites and reached by reference; it is replaced before
        // any display is made, so screens open fake connections and streams.
        World2SharedVideoPartSprite::mediaLayer() = media;
        // The maker must be registered before createPartDisplay(), whose result the tests cast to
        // this sprite class.
        World2SharedVideoPartSprite::registerMaker(PartDisplays::getInstance());
        room->setIsrn(Text("1-412-0-3"));
        auto info = std::make_shared<RoomInfo>();
        // The room grants broadcasting and control, while the user's own set below holds only
        // WEBCAM. A right to broadcast or control therefore has to come from the room.
        info->setPrivileges(std::make_shared<ArrayCollection>(
            makeArray({Value(Text("VIDEO_BROADCAST")), Value(Text("VIDEO_CONTROL"))})));
        room->setRoomInfo(info);
        users->user->privileges = {"WEBCAM"};
        // The parent comes first: a part without one has only the UNPARENTED id.
        part->setParent(object);
        part->initDefaults();
    }
    ~SharedVideoPartTest() override {
        // Also reaches sprites that a test has disposed itself, so dispose() runs a second time on
        // those.
        for (const auto& s : sprites) s->dispose();
    }

    // A screen set up at once (no queue), its client subscribed and connected.
    std::shared_ptr<World2SharedVideoPartSprite> connected(const std::shared_ptr<World2SharedVideoPartImpl>& p) {
        // With no loading queue the set-up need not wait for a slot.
        LoaderSettings::get().loadingQueue = nullptr;
        auto sprite = std::dynamic_pointer_cast<World2SharedVideoPartSprite>(p->createPartDisplay());
        sprites.push_back(sprite);
        // If the set-up is still pending, one millisecond of the loop lets it run, so that the
        // call answered next exists.
        if (sprite->needToRemoveMeFromQueue()) loop->advance(1);
        // Answers the newest request, which belongs to this screen, with a topic of its own: "s1"
        // for the first screen, "s2" for the second. The sprite must already be in the list for
        // the count to be right.
        rpc->of("getSubTopic").back().answer(Value(Text("s" + std::to_string(sprites.size()))));
        // Completes the subscription; the screen is returned in the connected state.
        rpc->acknowledge();
        return sprite;
    }
    // Replaces the whole list of allowed kinds, so whatever is not named is refused afterwards.
    void allow(World2SharedVideoPartSprite& sprite, std::vector<const char*> kinds) {
        ValueList types;
        for (const char* kind : kinds) types.push_back(Value(std::make_shared<VideoType>(Text(kind))));
        sprite.videoScreenState()->setAllowedTypes(makeArray(types));
    }
    // Sends what the link box would send on Enter, whether the text is a link or a command in
    // words.
    void typed(World2SharedVideoPartSprite& sprite, const char* text) {
        sprite.videoControls()->dispatchEvent(std::make_shared<VideoControlEvent>(
            Text(VideoControlEvent::VIDEO_CONTROL_EVENT), Text(VideoControlEvent::PLAY_URL), false, false, Text(text)));
    }
    // Lists the calls in order, each followed by a space, as in "lockVideoRoom stop ". Joining and
    // subscribing are left out, since each connected screen makes those calls and they would
    // clutter the comparison.
    std::string services() const {
        std::string out;
        for (const auto& c : rpc->calls)
            if (c.method != "getSubTopic" && c.method != "roomConnect") out += c.method + " ";
        return out;
    }

    platform::EventLoop* loop = &client.loop();
    std::shared_ptr<ScreenRpc> rpc = std::make_shared<ScreenRpc>();
    std::shared_ptr<Users> users = std::make_shared<Users>();
    std::shared_ptr<WorldBus> bus = std::make_shared<WorldBus>();
    std::shared_ptr<Windows> windows = std::make_shared<Windows>();
    std::shared_ptr<RecordingMedia> media = std::make_shared<RecordingMedia>();
    std::shared_ptr<World2SharedVideoPartImpl> part = std::make_shared<World2SharedVideoPartImpl>();
    // Owning references that the destructor disposes; a test that creates a display without
    // connected() adds it here itself.
    std::vector<std::shared_ptr<World2SharedVideoPartSprite>> sprites;
};

TEST_F(SharedVideoPartTest, APartKnowsItsProblems) {
    // Neither given a parent nor initialized, so it shows the special id and lacks an offset.
    auto loose = std::make_shared<World2SharedVideoPartImpl>();
    EXPECT_EQ(loose->videoAppId().str(), World2SharedVideoPartImpl::UNPARENTED);
    loose->setResource(makeObject());
    // Two problems in a fixed order: the resource set just above and the missing offset. The
    // fixture's part, which has its defaults, reports none.
    const auto problems = loose->validate();
    ASSERT_EQ(problems->length(), 2u);
    EXPECT_EQ(problems->items().at(0).asText().str(), "part has resource set but is an shared video part");
    EXPECT_EQ(problems->items().at(1).asText().str(), "part has no offset set");
    EXPECT_EQ(part->validate()->length(), 0u);
}

TEST_F(SharedVideoPartTest, WithoutAnObjectContextAPlaceholderShowsAndNothingIsCalled) {
    // It has defaults but no parent, hence no object context to work with.
    auto preview = std::make_shared<World2SharedVideoPartImpl>();
    preview->initDefaults();
    auto sprite = std::dynamic_pointer_cast<World2SharedVideoPartSprite>(preview->createPartDisplay());
    ASSERT_TRUE(sprite);
    sprites.push_back(sprite);
    auto placeholder = sprite->getChildAt(0);
    EXPECT_EQ(placeholder->name().str(), "videoPlaceholder");
    // The placeholder itself sits at 0 while its drawing starts at 28 in its own coordinates, so
    // the offset belongs to the drawing and not to the position. At 330 high it ends at 358.
    EXPECT_EQ(placeholder->y(), 0);
    const auto bounds = placeholder->getBounds(placeholder.get());
    EXPECT_EQ(bounds.y, 28);
    EXPECT_EQ(bounds.width, 440);
    EXPECT_EQ(bounds.height, 330);
    ASSERT_TRUE(sprite->basicVideoScreen());
    // The screen exists behind the placeholder but stays hidden.
    EXPECT_FALSE(sprite->basicVideoScreen()->display()->visible());
    EXPECT_TRUE(sprite->videoControls());
    EXPECT_TRUE(rpc->calls.empty());
}

TEST_F(SharedVideoPartTest, TheSetUpWaitsInTheQueueAndADisposedScreenNeverSetsUp) {
    // A single slot, which the blocker takes, so each display created after it has to wait.
    auto queue = std::make_shared<Queue>(1);
    LoaderSettings::get().loadingQueue = queue;
    auto blocker = std::make_shared<Blocker>();
    queue->add(blocker);
    auto sprite = std::dynamic_pointer_cast<World2SharedVideoPartSprite>(part->createPartDisplay());
    EXPECT_EQ(sprite->queuePriority(), 5);
    EXPECT_TRUE(sprite->needToRemoveMeFromQueue());
    // Disposed while still waiting; the long advance that follows gives a leftover set-up time to
    // show itself as a call.
    sprite->dispose();
    loop->advance(1000);
    EXPECT_TRUE(rpc->calls.empty());

    auto waiting = std::dynamic_pointer_cast<World2SharedVideoPartSprite>(part->createPartDisplay());
    sprites.push_back(waiting);
    bool loaded = false;
    // Listening starts before the slot is freed, so the event cannot be missed.
    auto watch = waiting->addEventListener(Text("worldPartResourceLoaded"), [&](Event&) { loaded = true; });
    EXPECT_TRUE(rpc->calls.empty());
    // Frees the slot, and the waiting screen starts its set-up within this call; the loop does not
    // move before the checks.
    queue->finishQueueItem(*blocker);
    EXPECT_FALSE(waiting->needToRemoveMeFromQueue());
    // One request although two displays were created: the disposed one did not join in.
    ASSERT_EQ(rpc->of("getSubTopic").size(), 1u);
    EXPECT_EQ(rpc->of("getSubTopic")[0].service, "VideoRoomService(1-412-0-3)");
    // 49 and then 1 more pin the loaded event to 50 ms after the set-up starts.
    loop->advance(49);
    EXPECT_FALSE(loaded);
    loop->advance(1);
    EXPECT_TRUE(loaded);
    // The settings are global, so the queue is taken out again for whatever runs next.
    LoaderSettings::get().loadingQueue = nullptr;
}

TEST_F(SharedVideoPartTest, RightsComeFromTheRoomAndScreensOfReservedRoomsAreReserved) {
    auto sprite = connected(part);
    const auto& data = sprite->videoScreenState()->videoClientUserData;
    EXPECT_EQ(data->nick.str(), "Smalla");
    // This and the control right come from the room's list, as the user's own set does not hold
    // them.
    EXPECT_TRUE(data->hasVideoBroadcastRight);
    EXPECT_TRUE(data->hasVideoControlRight);
    // True although neither the room's list nor the user's set names a cancel privilege.
    EXPECT_TRUE(data->hasVideoCancelRight);
    EXPECT_TRUE(data->isInPublicRoom);
    EXPECT_EQ(data->videoAppId, part->videoAppId());
    EXPECT_EQ(sprite->webcamHostUrl().str(), "rtmp://media.test/live");

    struct Case {
        const char* isrn;
        bool reserved;
    };
    // Only the address beginning 1-412 is reserved; 1-312 and 0-1 are not.
    for (const Case& c : {Case{"1-412-0-3", true}, Case{"1-312-0-3", false}, Case{"0-1-4", false}}) {
        auto& state = *sprite->videoScreenState();
        // Reset for each row, so that the true from the first row cannot carry over into the next.
        state.isReserved = false;
        state.videoClientUserData->isrn = Text(c.isrn);
        auto config = std::make_shared<VideoScreenConfig>();
        config->setAllowedVideoTypes(std::make_shared<ArrayCollection>(makeArray({Value(VideoType::RTMP)})));
        // The room information arrives as an event on the proxy, which is the way a service
        // message reaches the screen; the state is decided while it is dispatched.
        sprite->roomProxy()->dispatchEvent(std::make_shared<KalvoVideoEvents>(
            Text(KalvoVideoEvents::KALVO_VIDEO_EVENT), Text(KalvoVideoEvents::VIDEO_ROOM_INFO), false, false, 0,
            Value(std::static_pointer_cast<Object>(config))));
        EXPECT_EQ(state.isReserved, c.reserved) << c.isrn;
    }
}

TEST_F(SharedVideoPartTest, AWebcamCommandBroadcastsTheOwnCamera) {
    auto sprite = connected(part);
    allow(*sprite, {"WEBCAM", "FLICKR"});
    auto& state = *sprite->videoScreenState();
    // No one holds the screen, so the command has to take the lock first, as the single call below
    // shows.
    state.setIsModerated(false);
    // The rate 22 and the bandwidth 900 are taken as typed, while the quality 150 is cut to 100.
    typed(*sprite, "webcam b=900 r=22 q=150");
    EXPECT_EQ(services(), "lockVideoRoom ");
    const auto& params = *std::dynamic_pointer_cast<sharedVideo::VideoScreen>(sprite->basicVideoScreen())->webcamParam;
    EXPECT_EQ(params.microphonRate, 22u);
    EXPECT_EQ(params.webcamQuality, 100u);
    EXPECT_EQ(params.webcamBandWidth, 900u);
    EXPECT_TRUE(state.isBroadcaster);
    ASSERT_TRUE(media->manager);
    // The connection goes to the server's live address with the room address behind it, not the
    // screen's id.
    EXPECT_EQ(media->log->at(1), "connectToURL rtmp://media.test/live/1-412-0-3");
    // Publishing and the request to the service both wait for this; before it, only the lock had
    // been called.
    media->manager->connected();
    // The address other clients would play: the stream is published under the screen's id, so it
    // differs from the connection address in its last piece.
    const std::string own = "rtmp://media.test/live/" + part->videoAppId().str();
    EXPECT_EQ(media->log->back(), "publish " + part->videoAppId().str() + " live");
    ASSERT_EQ(rpc->of("requestVideo").size(), 1u);
    // The third argument is the video description, whose fields are compared as text.
    auto request = rpc->of("requestVideo")[0].args.at(2).asObject();
    ASSERT_TRUE(request);
    EXPECT_EQ(toDisplayText(request->get(Text("streamUrl"))).str(), own);
    // Fields that a webcam has no use for read as empty text.
    for (const char* key : {"app", "server", "id"}) EXPECT_EQ(toDisplayText(request->get(Text(key))).str(), "") << key;
    EXPECT_EQ(toDisplayText(request->get(Text("isLive"))).str(), "false");

    // The service sets the own stream: no reload, ready at once, and the room learns of the webcam.
    auto record = makeObject();
    record->set(Text("videoId"), Value(31));
    record->set(Text("type"), Value(Text("WEBCAM")));
    record->set(Text("streamUrl"), Value(Text(own)));
    // The same id as the signed-in user, and the address above is the user's own stream; together
    // they mark the video as the user's own broadcast.
    record->set(Text("requesterId"), Value(7));
    sprite->roomProxy()->dispatchEvent(std::make_shared<VideoResponseEvent>(
        Text(VideoResponseEvent::KALVO_VIDEOROOM_RESPONSE), Text(VideoResponseEvent::ONVIDEO_SET), record));
    ASSERT_EQ(rpc->of("readyToPlay").size(), 1u);
    EXPECT_EQ(bus->statuses, std::vector<bool>{true});
    // Still the one stream used for publishing: the screen does not open a second to play its own
    // picture.
    EXPECT_EQ(media->streams.size(), 1u);

    // Leaving the room ends the broadcast status.
    sprite->dispose();
    // Disposal reports the webcam as off, exactly once after the earlier report that it was on.
    EXPECT_EQ(bus->statuses, (std::vector<bool>{true, false}));
}

TEST_F(SharedVideoPartTest, LinksOfAnotherUsersScreenAreDroppedAndControlIsTakenByTheWords) {
    auto sprite = connected(part);
    allow(*sprite, {"FLICKR"});
    auto& state = *sprite->videoScreenState();
    state.setIsModerated(true);
    // Someone other than the signed-in user holds the screen, which is why the photo link below
    // leads to no call at all.
    state.setModerator(Text("Bob"));
    typed(*sprite, "https://www.flickr.com/photos/bob/12345");
    EXPECT_EQ(services(), "");
    // These words are accepted while another user holds the screen, where a link is not.
    typed(*sprite, "get control");
    EXPECT_EQ(services(), "lockVideoRoom ");
    // Control arrives with the service's message; the photo link now stops what runs first.
    auto lock = makeObject();
    // The name and id of the signed-in user, so the message says that the lock was granted to this
    // client.
    lock->set(Text("nick"), Value(Text("Smalla")));
    lock->set(Text("profileId"), Value(7));
    sprite->roomProxy()->dispatchEvent(std::make_shared<VideoResponseEvent>(
        Text(VideoResponseEvent::KALVO_VIDEOROOM_RESPONSE), Text(VideoResponseEvent::ONVIDEO_ROOM_LOCKED), lock));
    // The moderator changes with the message; asking for control did not change it by itself.
    EXPECT_EQ(state.moderator().str(), "Smalla");
    typed(*sprite, "https://www.flickr.com/photos/smalla/12345");
    // The calls were not cleared, so the earlier lock is still in the list; the link itself adds
    // only "stop ".
    EXPECT_EQ(services(), "lockVideoRoom stop ");
}

TEST_F(SharedVideoPartTest, WindowRequestsNeedTheRightsOfTheTypedWords) {
    auto sprite = connected(part);
    auto& data = *sprite->videoScreenState()->videoClientUserData;
    struct Case {
        const char* subType;
        bool control;
        const char* calls;
    };
    // The same two requests run without and with the control right, and only the second pair
    // reaches the service.
    const Case cases[] = {
        {VideoControlEvent::RESET_SCREEN, false, ""},
        {VideoControlEvent::RELOAD_EPG, false, ""},
        {VideoControlEvent::RESET_SCREEN, true, "reset "},
        {VideoControlEvent::RELOAD_EPG, true, "reloadEpg "},
    };
    for (const Case& c : cases) {
        // Changed directly in the screen's data, which must be read at each request for the rows
        // to differ.
        data.hasVideoControlRight = c.control;
        rpc->calls.clear();
        sprite->videoControls()->dispatchEvent(
            std::make_shared<VideoControlEvent>(Text(VideoControlEvent::VIDEO_CONTROL_EVENT), Text(c.subType)));
        EXPECT_EQ(services(), c.calls) << c.subType << " " << c.control;
    }
    // A webcam request on a playing screen stops the video only for a user who may cancel it.
    sprite->videoScreenState()->setVideoState(Text(VideoScreenState::PLAYING));
    sprite->videoScreenState()->setIsModerated(false);
    for (const bool cancel : {false, true}) {
        data.hasVideoCancelRight = cancel;
        rpc->calls.clear();
        sprite->videoControls()->dispatchEvent(std::make_shared<VideoControlEvent>(
            Text(VideoControlEvent::VIDEO_CONTROL_EVENT), Text(VideoControlEvent::WEBCAM), false, false, Text(""),
            VideoCommands::buildWebCamParams("webcam")));
        // Counts only "stop", so any other call that the webcam request makes does not matter
        // here.
        EXPECT_EQ(rpc->of("stop").size(), cancel ? 1u : 0u) << cancel;
    }
}

TEST_F(SharedVideoPartTest, TheLinkWindowOpensOnceSendsItsCommandsAndClosesAfterALink) {
    auto sprite = connected(part);
    // Asks twice, to show that the second request does not open another window while the first is
    // up.
    for (int i = 0; i < 2; ++i)
        sprite->videoControls()->dispatchEvent(std::make_shared<VideoControlEvent>(
            Text(VideoControlEvent::VIDEO_CONTROL_EVENT), Text(VideoControlEvent::SHOW_ENTER_URL)));
    ASSERT_EQ(windows->open.size(), 1u);
    // Held by the test, so the canvas can still be examined after the screen has let go of it.
    auto canvas = std::dynamic_pointer_cast<VideoScreenURLCanvas>(sprite->urlCanvas());
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->videoScreenState(), sprite->videoScreenState());
    // Sent from the window rather than the controls, so this checks that the screen also listens
    // to its canvas.
    canvas->dispatchEvent(std::make_shared<VideoControlEvent>(Text(VideoControlEvent::VIDEO_CONTROL_EVENT),
                                                              Text(VideoControlEvent::GET_CONTROL)));
    EXPECT_EQ(services(), "lockVideoRoom ");
    // A command typed into the controls closes the window too; it need not come from the canvas.
    typed(*sprite, "release");
    EXPECT_TRUE(windows->open.empty());
    EXPECT_FALSE(sprite->urlCanvas());
    // The closed canvas no longer refers to the screen's state, though the canvas object is still
    // alive.
    EXPECT_FALSE(canvas->videoScreenState());
}

TEST_F(SharedVideoPartTest, ThePowerSwitchOfOneScreenTurnsEveryScreenOffAndOn) {
    auto first = connected(part);
    auto otherObject = std::make_shared<World2PersistableObjectImpl>();
    otherObject->setUid(Text("o2"));
    otherObject->setParent(container);
    // The second object gets a context of its own before its part creates a display, as a part
    // without an object context shows only a placeholder.
    client.facade().createContext(Text("com.kalvo.world.room1-7::c1_o2"), Text(), {otherObject});
    auto otherPart = std::make_shared<World2SharedVideoPartImpl>();
    otherPart->setParent(otherObject);
    otherPart->initDefaults();
    auto second = connected(otherPart);
    // Two parts in one room need different ids, as the webcam stream is published under the id.
    EXPECT_NE(part->videoAppId(), otherPart->videoAppId());
    // Both screens must have joined before the switch, or there would be no connection to end.
    for (const auto& join : rpc->of("roomConnect")) join.answer(Value());
    // Drops the calls of the set-up, so the counts below include only what the switch causes.
    rpc->calls.clear();
    first->videoControls()->dispatchEvent(std::make_shared<VideoControlEvent>(
        Text(VideoControlEvent::VIDEO_CONTROL_EVENT), Text(VideoControlEvent::POWER_OFF_VIDEO)));
    // One event on the first screen gives two disconnects, one for each screen.
    EXPECT_EQ(rpc->of("roomDisconnect").size(), 2u);
    EXPECT_EQ(first->videoScreenState()->videoState().str(), VideoScreenState::POWER_OFF);
    EXPECT_EQ(second->videoScreenState()->videoState().str(), VideoScreenState::POWER_OFF);
    // The same request switches back on when the screens are off, and here it comes from the other
    // screen, so either one can undo it.
    second->videoControls()->dispatchEvent(std::make_shared<VideoControlEvent>(
        Text(VideoControlEvent::VIDEO_CONTROL_EVENT), Text(VideoControlEvent::POWER_OFF_VIDEO)));
    EXPECT_EQ(rpc->of("roomConnect").size(), 2u);
    // After the switch back on, the state is INITIALIZED while the new joins are still unanswered.
    EXPECT_EQ(first->videoScreenState()->videoState().str(), VideoScreenState::INITIALIZED);
}

// One playlist context per screen, named after the object's context and the screen, with the
// screen's descriptor; it goes when the room is edited and when the screen goes.
TEST_F(SharedVideoPartTest, ThePlaylistRequestMakesOneContextPerScreenThatGoesWithEditingAndWithTheScreen) {
    room->roomInfo()->setName(Text("Square"));
    // The minimum age of 18 is what makes the descriptor below report an adult room.
    room->roomInfo()->setMinAge(18);
    // The screen's id is part of the name, so two screens of one room cannot collide.
    const Text name(objectFacade->getContextUri().str() + "::" + part->videoAppId().str());
    const auto ask = [](World2SharedVideoPartSprite& sprite) {
        sprite.videoControls()->dispatchEvent(std::make_shared<VideoControlEvent>(
            Text(VideoControlEvent::VIDEO_CONTROL_EVENT), Text(VideoControlEvent::PLAYLIST)));
    };
    // Announces the editing state on the room's facade as an event, without changing the facade's
    // state.
    const auto editing = [this] {
        roomFacade->dispatchEvent(
            std::make_shared<KalvoVMEvent>(Text(KalvoVMEvent::CONTEXT_ENTER_STATE), Text("editing")));
    };
    auto sprite = connected(part);
    ask(*sprite);
    auto context = sprite->playlistContext();
    ASSERT_TRUE(context);
    EXPECT_EQ(context->getContext(), name);
    auto descriptor = std::dynamic_pointer_cast<VideoPlaylistDescriptor>(context->retrieveProxy(Text("Model")));
    ASSERT_TRUE(descriptor);
    EXPECT_EQ(descriptor->isrn.str(), "1-412-0-3");
    EXPECT_EQ(descriptor->roomName.str(), "Square");
    EXPECT_EQ(descriptor->videoAppId, part->videoAppId());
    EXPECT_TRUE(descriptor->isAdultRoom);
    ask(*sprite);
    // Compares pointers: the second request kept the existing context instead of replacing it.
    EXPECT_EQ(sprite->playlistContext(), context);

    editing();
    EXPECT_FALSE(client.facade().contextExists(name));
    // The screen must also drop its own reference, or the next request would find the deleted
    // context.
    EXPECT_FALSE(sprite->playlistContext());
    // The window closed itself: the screen opens a new one and its disposal finds none to delete.
    ask(*sprite);
    ASSERT_TRUE(sprite->playlistContext());
    // Deletes the context behind the screen's back, as the playlist window does when it closes.
    sprite->playlistContext()->deleteContext();
    ask(*sprite);
    // A stale reference to the deleted context did not stop the new request from creating one
    // under the same name.
    ASSERT_TRUE(client.facade().contextExists(name));
    sprite->dispose();
    EXPECT_FALSE(client.facade().contextExists(name));
    // Announced once more after the disposal: the event must pass without reaching for the screen
    // or its deleted context.
    editing();
}

}  // namespace
}  // namespace kalvo::testing
