/*
 * Drives the video client through queueing, playing, late joining, locking, webcams, a reset and a
 * stored configuration, checking both what the client announces and what the service in the test
 * world holds. startInRoom builds the call manager, joins the room and only then creates the
 * client; a test then connects and waits for "video connected" before it sends a request. Answers
 * arrive as events, which two listeners turn into text lines in events and into objects in last.
 * Since they arrive asynchronously, checks follow a wait by advanceUntil, which steps the loop's
 * clock until a line or a service state shows up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/rpc/MessagingManager.h"
#include "domain/DomainTypeBridges.h"
#include "domain/room/VideoScreens.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "framework/sharedVideo/events/KalvoVideoEvents.h"
#include "framework/sharedVideo/events/VideoResponseEvent.h"
#include "framework/sharedVideo/model/VideoRoomBlazeProxy.h"
#include "framework/sharedVideo/model/VideoScreenState.h"
#include "platform/value/Coerce.h"
#include "support/client/RPCTestFixture.h"
#include "support/client/RecordingNeighbours.h"
#include "support/world/WorldValues.h"
#include "support/world/services/VideoRoomService.h"

namespace kalvo {
namespace {

using namespace rpctest;

constexpr const char* kRoom = "1-3100-0";
constexpr const char* kScreen = "1-3100-0_youtube";

// One screen's client against the world's video service, over the real remote-call manager and
// room channel.
class VideoRoomServiceEndToEndTest : public RPCManagerTest {
protected:
    // The member initializers below have already run when this body starts, so tasks, owner,
    // videos and state can be used here. The RPCManager context is not among those created here:
    // startInRoom adds it once the manager exists.
    VideoRoomServiceEndToEndTest() {
        runtime.classes().registerClass(VideoRoomService::classInfoStatic());
        registerDomainTypeBridges(TypeBridges::of(runtime));
        registerCoreTypeBridges(TypeBridges::of(runtime));
        facade->createContext(contexts::UserTaskManager, Text(), {}, {tasks});
        facade->createContext(contexts::Youtube, Text(), {owner});
        // The service files the screen under the same id that the client's user data carries
        // below. The tests also look up joined, current and queue by this id, so the three uses
        // have to agree.
        videos.setScreen(kScreen, {"YOUTUBE"});
        auto data = std::make_shared<VideoClientUserData>();
        data->isrn = Text(kRoom);
        data->videoAppId = Text(kScreen);
        state->videoClientUserData = data;
    }
    // client and real are still null if startInRoom stopped early, hence the two checks. The
    // client is disposed while its manager still runs, then the manager and the listeners stop.
    // The ten rounds wait for nothing: their predicate is never true, so they just let leftover
    // work run while the clock moves on by 10,000 ms.
    void TearDown() override {
        if (client) client->dispose();
        if (real) real->disableRPC();
        for (const auto& host : world.hosts()) world.stopListener(host);
        for (int i = 0; i < 10; ++i) {
            loop->runUntil([] { return false; }, 20);
            loop->advance(1000);
        }
    }
    // Alternates between running the loop and moving its clock by 100 ms, so timers as well as
    // ready work get their turn. The default of 20000 allows 201 rounds, t being 0 to 20000
    // inclusive. A predicate that holds at the start returns before the clock has moved.
    bool advanceUntil(const std::function<bool()>& pred, int64_t maxMs = 20000) {
        for (int64_t t = 0; t <= maxMs; t += 100) {
            if (loop->runUntil(pred, 20)) return true;
            loop->advance(100);
        }
        // The last advance may have made the condition true, so it is checked once more.
        return pred();
    }
    // Compares whole lines, so the prefix belongs to the argument: "response onPlay" matches,
    // "onPlay" does not.
    bool heard(const std::string& line) const { return std::find(events.begin(), events.end(), line) != events.end(); }

    // Has to return void, because ASSERT_TRUE leaves a function with a plain return. That return
    // ends this helper only, not the test that called it.
    void startInRoom() {
        real = RPCManager::create(Text(world.brokerUrls()), nullptr, nullptr);
        // The context has to be registered before the join below, which fetches the manager
        // through Contexts::get.
        facade->createContext(contexts::RPCManager, Text(), {}, {real});
        ASSERT_TRUE(wait([&] { return real->serviceRepository() != nullptr; }));
        bool joined = false;
        IMessagingManager::Stub(Contexts::get(contexts::RPCManager))
            .connectRoom(Text(kRoom), makeResponder([&joined](const Value&) { joined = true; }));
        ASSERT_TRUE(advanceUntil([&joined] { return joined; }));
        client = VideoRoomBlazeProxy::create(state, owner);
        subs.push_back(client->addEventListener(Text(KalvoVideoEvents::KALVO_VIDEO_EVENT), [this](Event& e) {
            events.push_back("video " + static_cast<KalvoVideoEvents&>(e).notification().str());
        }));
        subs.push_back(client->addEventListener(Text(VideoResponseEvent::KALVO_VIDEOROOM_RESPONSE), [this](Event& e) {
            auto& response = static_cast<VideoResponseEvent&>(e);
            // Holds the latest object of each response type, a later one replacing the earlier. It
            // is stored before the line is added to events, so once heard finds the line, last has
            // the object that goes with it.
            last[response.responseType().str()] = response.responseObject();
            events.push_back("response " + response.responseType().str());
        }));
    }

    std::shared_ptr<RPCManager> real;
    // Declared ahead of tasks, whose initializer uses it: members are built in the order of
    // declaration.
    std::vector<std::string> taskLog;
    std::shared_ptr<usertest::TaskManager> tasks = std::make_shared<usertest::TaskManager>(taskLog);
    std::shared_ptr<testing::NamedProxy> owner = std::make_shared<testing::NamedProxy>(Text("YoutubeProxy"));
    std::shared_ptr<VideoScreenState> state = std::make_shared<VideoScreenState>();
    std::shared_ptr<VideoRoomBlazeProxy> client;
    std::vector<std::string> events;
    std::map<std::string, std::shared_ptr<Object>> last;
    // Declared after events and last, and so destroyed before them: the listeners write to both.
    std::vector<Subscription> subs;
    testing::VideoRoomService videos{world};
};

// Follows one video through its whole life: enqueue gives videoSet, ready2Play gives onPlay,
// videoDone gives videoUnset. With nothing else running, the queued video is set at once, which is
// why userQueuedVideo is false again.
TEST_F(VideoRoomServiceEndToEndTest, AQueuedVideoIsSetThenPlayedFromTheStartOnceTheScreenIsReady) {
    startInRoom();
    client->connect();
    ASSERT_TRUE(advanceUntil([this] { return heard("video connected"); })) << testing::join(events);
    EXPECT_EQ(world.callCount("VideoRoomService", "getSubTopic"), 1);
    EXPECT_EQ(videos.joined(kScreen).size(), 1u);

    client->getVideoScreenConfig();
    ASSERT_TRUE(advanceUntil([this] { return heard("video video_room_info"); }));

    client->enqueueVideo(Text("abc123"), VideoType::YOUTUBE, Text("Sunset"), 200);
    // Waits for the task log as well as the event, because the check of taskLog below must not
    // depend on which of them comes first.
    ASSERT_TRUE(advanceUntil([this] { return heard("response videoSet") && !taskLog.empty(); }))
        << testing::join(events);
    EXPECT_FALSE(state->userQueuedVideo()) << "it plays now";
    EXPECT_EQ(taskLog, (std::vector<std::string>{"taskCompleted triggerPostAVideo"}));
    const auto set = last["videoSet"];
    EXPECT_EQ(set->get("youTubeId").asText(), "abc123");
    EXPECT_EQ(set->get("title").asText(), "Sunset");
    EXPECT_EQ(platform::toNumber(set->get("duration")), 200);

    // enqueueVideo takes no id, so the test reads it from the videoSet answer and puts it into the
    // state, as the screen's part in the exchange. ready2Play and videoDone then name the video by
    // it.
    state->setVideoId(platform::toNumber(set->get("videoId")));
    client->ready2Play(state->videoId());
    ASSERT_TRUE(advanceUntil([this] { return heard("response onPlay"); })) << testing::join(events);
    EXPECT_EQ(platform::toNumber(last["onPlay"]->get("playTime")), 0);
    EXPECT_EQ(platform::toNumber(last["onPlay"]->get("videoId")), state->videoId());

    client->videoDone(state->videoId());
    ASSERT_TRUE(advanceUntil([this] { return heard("response videoUnset"); })) << testing::join(events);
    EXPECT_FALSE(videos.current(kScreen));
}

TEST_F(VideoRoomServiceEndToEndTest, AScreenJoiningLateStartsWhereTheVideoHasGot) {
    // The service reads this value as its clock, so stepping the loop does not change the play
    // time and the check below can be exact. The lambda shares ownership, so the value lives as
    // long as the clock function does.
    auto clock = std::make_shared<std::atomic<int64_t>>(1000);
    videos.setClock([clock] { return clock->load(); });
    startInRoom();
    real->setCredentials(Text("55"), Text("secret"));  // the caller is profile 55
    client->connect();
    ASSERT_TRUE(advanceUntil([this] { return heard("video connected"); })) << testing::join(events);
    client->enqueueVideo(Text("abc123"), VideoType::YOUTUBE, Text("Sunset"), 200);
    ASSERT_TRUE(advanceUntil([this] { return heard("response videoSet"); })) << testing::join(events);
    state->setVideoId(platform::toNumber(last["videoSet"]->get("videoId")));
    client->ready2Play(state->videoId());
    ASSERT_TRUE(advanceUntil([this] { return heard("response onPlay"); })) << testing::join(events);

    // The screen leaves the room's sequence and comes back 12 s into the video.
    client->disconnect();
    // The service must have seen the screen leave before the clock moves and the screen joins
    // again; otherwise this would not be a fresh join.
    ASSERT_TRUE(advanceUntil([this] { return videos.joined(kScreen).empty(); }));
    clock->store(13000);
    // Without this the earlier "response onPlay" would end the next wait at once, and last would
    // still hold the play time of the first start.
    events.clear();
    client->connect();
    ASSERT_TRUE(advanceUntil([this] { return heard("response onPlay"); })) << testing::join(events);
    // The joiner's own copies of the set and the play, in that order (the join's answer may come
    // before or after them).
    std::vector<std::string> copies;
    // rfind with position 0 can match only at the start of the line, so this is a prefix test:
    // "response onPlay" is kept, "video connected" is skipped.
    for (const auto& e : events)
        if (e.rfind("response ", 0) == 0) copies.push_back(e);
    EXPECT_EQ(copies, (std::vector<std::string>{"response videoSet", "response onPlay"}));
    // The video started at 1000 and the screen came back at 13000, so it has to start at 13000 -
    // 1000 = 12000 ms.
    EXPECT_EQ(platform::toNumber(last["onPlay"]->get("playTime")), 12000);
    EXPECT_EQ(videos.joined(kScreen), (std::set<int32_t>{55}));
}

TEST_F(VideoRoomServiceEndToEndTest, AScreenMessageThatAClientPublishedIsDropped) {
    startInRoom();
    client->connect();
    ASSERT_TRUE(advanceUntil([this] { return heard("video connected"); })) << testing::join(events);
    // A peer's lock message on the screen's subtopic: the broker stamps it with its publisher.
    auto body = makeObject();
    body->set(Text("messageName"), Value(Text("onVideoRoomLocked")));
    body->set(Text("messageParams"), Value(makeArray({Value(1), Value(66), Value(Text("Mallory"))})));
    auto forged = std::make_shared<AsyncMessage>();
    // With the client's own message type in the header and a lock message in the body, the
    // publisher's stamp is what sets this message apart from one sent by the service.
    forged->setHeader("KalvoType", Value(Text(VideoRoomBlazeProxy::MESSAGE_TYPE)));
    forged->body = Value(body);
    auto& messaging = dynamic_cast<MessagingManager&>(*real->messagingMember());
    messaging.sendToRoom(Text(kRoom), client->subtopic(), forged);
    // Shows that the message did reach the broker, so a missing lock event cannot be put down to a
    // message that was never sent.
    ASSERT_TRUE(advanceUntil([this] { return world.published().size() == 1; }));
    // The server's own lock comes after it on the same subtopic.
    videos.setNick(0, "Ann");
    // Also serves as a marker: once this lock is heard, the message published before it on the
    // same subtopic has had its turn.
    client->lockVideoRoom();
    ASSERT_TRUE(advanceUntil([this] { return heard("response videoRoomLocked"); })) << testing::join(events);
    // The result is ignored on purpose. The predicate never holds, so this runs 11 more rounds, in
    // which a late second lock event would still be recorded and spoil the count of 1.
    advanceUntil([] { return false; }, 1000);
    EXPECT_EQ(std::count(events.begin(), events.end(), "response videoRoomLocked"), 1);
    EXPECT_EQ(last["videoRoomLocked"]->get("nick").asText(), "Ann");
}

// The screen operations of the part: webcams play at once, a reset clears the screen, the guide
// reloads, and a stored configuration comes back with its playlist and guide.
TEST_F(VideoRoomServiceEndToEndTest, WebcamsResetsGuidesAndStoredConfigurationsAtTheService) {
    startInRoom();
    client->connect();
    ASSERT_TRUE(advanceUntil([this] { return heard("video connected"); })) << testing::join(events);
    client->enqueueVideo(Text("abc123"), VideoType::YOUTUBE, Text("Sunset"), 200);
    client->enqueueVideo(Text("def456"), VideoType::YOUTUBE, Text("Rain"), 65);
    // The first video is taken to run at once, so the one entry left in the queue is the second
    // video.
    ASSERT_TRUE(advanceUntil([this] { return videos.queue(kScreen).size() == 1; })) << testing::join(events);
    struct Case {
        const char* name;
        std::function<void()> request;
        std::string streamUrl;  // of the video that runs after it; empty: none runs
    };
    // The order matters, as each case waits for the videoUnset of the video before it: the first
    // webcam replaces the queued video, the template webcam replaces that webcam, and the reset
    // removes the template webcam. A reset placed earlier would leave the next case nothing to
    // unset.
    const Case cases[] = {
        {"webcam",
         [this] {
             auto map = makeObject();
             map->set(Text("streamUrl"), Value(Text("rtmp://media.test/live/cam")));
             client->requestWebcam(map);
         },
         "rtmp://media.test/live/cam"},
        {"template webcam", [this] { client->requestMasterWebcam(Text("rtmp://media.test/live/master")); },
         "rtmp://media.test/live/master"},
        {"reset", [this] { client->resetVideoScreen(); }, ""},
    };
    for (const Case& c : cases) {
        events.clear();
        c.request();
        ASSERT_TRUE(advanceUntil([this] { return heard("response videoUnset"); })) << c.name;
        // The reset has an empty streamUrl, so this holds at once and no videoSet is awaited.
        ASSERT_TRUE(advanceUntil([&] { return c.streamUrl.empty() || heard("response videoSet"); })) << c.name;
        const auto current = videos.current(kScreen);
        EXPECT_EQ(current ? current->streamUrl : "", c.streamUrl) << c.name;
        // With no current video the fallback equals the expected value, so for the reset only the
        // streamUrl check above says something.
        EXPECT_EQ(current ? current->type : "WEBCAM", "WEBCAM") << c.name;
    }
    EXPECT_TRUE(videos.queue(kScreen).empty()) << "the reset clears the queue";

    client->reloadEpg();
    // No client event is awaited here; the call counted at the service is the evidence.
    ASSERT_TRUE(advanceUntil([this] { return world.callCount("VideoRoomService", "reloadEpg") == 1; }));

    // Stored with a playlist and a guide, the configuration comes back with both.
    auto config = std::make_shared<VideoScreenConfig>();
    config->setScreenId(Text(kScreen));
    config->setMode(std::make_shared<VideoScreenMode>(Text("PLAYLIST")));
    config->setAllowedVideoTypes(std::make_shared<ArrayCollection>(makeArray({Value(VideoType::YOUTUBE)})));
    auto playlist = std::make_shared<VideoPlaylist>();
    auto entry = std::make_shared<VideoPlaylistEntry>();
    entry->setTitle(Text("Sunset"));
    playlist->setEntries(std::make_shared<ArrayCollection>(makeArray({Value(entry)})));
    config->setPlaylist(playlist);
    auto guide = std::make_shared<EPGConfig>();
    guide->setUrl(Text("https://guide.test/epg"));
    guide->setRefreshPeriod(30);
    config->setEpgConfig(guide);
    // The configuration is stored through the typed service, fetched by its name with the room in
    // brackets, "VideoRoomService(1-3100-0)", and not through the client. The client still hears
    // of it, as onConfigStored.
    auto service = std::dynamic_pointer_cast<VideoRoomService>(
        real->getRemoteService(Text(std::string("VideoRoomService(") + kRoom + ")")));
    ASSERT_TRUE(service);
    service->storeVideoScreenConfig(makeResponder([](const Value&) {}), config);
    ASSERT_TRUE(advanceUntil([this] { return heard("response onConfigStored"); })) << testing::join(events);
    std::shared_ptr<VideoScreenConfig> again;
    // Added before the request so that the answer cannot be missed. Other notifications, such as
    // "connected", come under the same event type, hence the test for VIDEO_ROOM_INFO before the
    // content is read.
    auto info = client->addEventListener(Text(KalvoVideoEvents::KALVO_VIDEO_EVENT), [&again](Event& e) {
        auto& video = static_cast<KalvoVideoEvents&>(e);
        if (video.notification().view() == KalvoVideoEvents::VIDEO_ROOM_INFO)
            again = video.content().as<VideoScreenConfig>();
    });
    client->getVideoScreenConfig();
    ASSERT_TRUE(advanceUntil([&again] { return again != nullptr; })) << testing::join(events);
    // Guards the dereferences below: a configuration that came back without its playlist or guide
    // ends the test here.
    ASSERT_TRUE(again && again->playlist() && again->epgConfig());
    EXPECT_EQ(again->playlist()->entries()->getItemAt(0).as<VideoPlaylistEntry>()->title().str(), "Sunset");
    EXPECT_EQ(again->epgConfig()->refreshPeriod(), 30);
    EXPECT_EQ(again->mode()->val().str(), "PLAYLIST");
}

}  // namespace
}  // namespace kalvo
