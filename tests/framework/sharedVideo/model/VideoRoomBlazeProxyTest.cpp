/*
 * Drives a VideoRoomBlazeProxy, the client of one shared video screen, against a recording RPC
 * layer that answers just when a test tells it to. Creating the client asks the room's service for
 * a subtopic; the answer leads to the subscription, and its acknowledgement lets the client join.
 * After that, pushed messages change the shared VideoScreenState and are announced as events,
 * while the client's own calls are checked by method name and arguments. The fixture writes
 * announced events into one list of short lines, so tests can compare content and order together.
 * Time moves through a manual clock.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "core/bridges/CoreTypeBridges.h"
#include "domain/DomainTypeBridges.h"
#include "domain/room/VideoScreens.gen.h"
#include "framework/sharedVideo/events/KalvoVideoEvents.h"
#include "framework/sharedVideo/events/VideoControlEvent.h"
#include "framework/sharedVideo/events/VideoResponseEvent.h"
#include "framework/sharedVideo/model/VideoRoomBlazeProxy.h"
#include "framework/sharedVideo/model/VideoScreenState.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/value/Coerce.h"
#include "support/client/CoreTest.h"
#include "support/client/RecordingNeighbours.h"
#include "support/client/VideoRoomFakes.h"

namespace kalvo::testing {
namespace {

// The three values belong together: the screen id is the room id plus a suffix, and the service
// name carries the room id in brackets. Changing the room means changing all of them.
constexpr const char* kRoom = "1-3100-0";
constexpr const char* kScreen = "1-3100-0_youtube";
constexpr const char* kService = "VideoRoomService(1-3100-0)";

class VideoRoomBlazeProxyTest : public CoreTest {
protected:
    // Prepares what a client needs before it is created: the loop, the type bridges, the RPC and
    // task contexts, an owner inside a context, and a state that names room and screen.
    VideoRoomBlazeProxyTest() {
        platform::EventLoop::install(runtime, loop);
        registerDomainTypeBridges(TypeBridges::of(runtime));
        registerCoreTypeBridges(TypeBridges::of(runtime));
        facade->createContext(contexts::RPCManager, Text(), {}, {rpc});
        facade->createContext(contexts::UserTaskManager, Text(), {}, {tasks});
        // The owner gets a context of its own so that a test can delete it while the RPC context
        // remains.
        facade->createContext(contexts::Youtube, Text(), {owner});
        auto data = std::make_shared<VideoClientUserData>();
        data->isrn = Text(kRoom);
        data->videoAppId = Text(kScreen);
        state->videoClientUserData = data;
    }

    // A client that has its subtopic "s1" and, when acknowledged, its subscription.
    std::shared_ptr<VideoRoomBlazeProxy> subscribed(bool acknowledged = true) {
        auto client = VideoRoomBlazeProxy::create(state, owner);
        listen(*client);
        // Takes the first recorded getSubTopic call. A test that makes a second client has to
        // clear the recorded calls before, or this would answer the earlier client's request.
        rpc->of("getSubTopic").at(0).answer(Value(Text("s1")));
        // Without this step the client has its subtopic but is not yet allowed to join.
        if (acknowledged) rpc->acknowledge();
        return client;
    }

    // Everything the client announces, one line each.
    void listen(VideoRoomBlazeProxy& client) {
        // Each line starts with the kind of event, "video", "response" or "control", followed by
        // its name. The subscriptions are kept in the fixture, so listening goes on after this
        // function returns.
        subscriptions.push_back(client.addEventListener(Text(KalvoVideoEvents::KALVO_VIDEO_EVENT), [this](Event& e) {
            events.push_back("video " + static_cast<KalvoVideoEvents&>(e).notification().str());
        }));
        subscriptions.push_back(
            client.addEventListener(Text(VideoResponseEvent::KALVO_VIDEOROOM_RESPONSE), [this](Event& e) {
                auto& response = static_cast<VideoResponseEvent&>(e);
                // The record is stored together with the event line, so responses.back() belongs
                // to the latest response.
                responses.push_back(response.responseObject());
                events.push_back("response " + response.responseType().str());
            }));
        subscriptions.push_back(client.addEventListener(Text(VideoControlEvent::VIDEO_CONTROL_EVENT), [this](Event& e) {
            events.push_back("control " + static_cast<VideoControlEvent&>(e).subType.str());
        }));
    }

    std::shared_ptr<platform::EventLoop> loop =
        std::make_shared<platform::EventLoop>(std::make_shared<platform::ManualClock>(), 3);
    std::shared_ptr<VideoRoomRpc> rpc = std::make_shared<VideoRoomRpc>();
    std::vector<std::string> taskLog;
    // The task manager writes its entries into taskLog, which therefore has to be declared, and so
    // built, before it.
    std::shared_ptr<usertest::TaskManager> tasks = std::make_shared<usertest::TaskManager>(taskLog);
    std::shared_ptr<NamedProxy> owner = std::make_shared<NamedProxy>(Text("YoutubeProxy"));
    std::shared_ptr<VideoScreenState> state = std::make_shared<VideoScreenState>();
    std::vector<std::string> events;
    std::vector<std::shared_ptr<Object>> responses;
    std::vector<Subscription> subscriptions;
};

// Follows the whole life of a client in order: ask for the subtopic, register, wait for the
// acknowledgement, join, leave. No step may run ahead of the answer it depends on.
TEST_F(VideoRoomBlazeProxyTest, TheClientSubscribesToItsSubtopicAndJoinsOnceAcknowledged) {
    auto client = VideoRoomBlazeProxy::create(state, owner);
    listen(*client);
    // The request goes out from create itself, without a call to connect.
    ASSERT_EQ(rpc->calls.size(), 1u);
    EXPECT_EQ(rpc->calls[0].service, kService);
    EXPECT_EQ(rpc->calls[0].method, "getSubTopic");
    EXPECT_EQ(rpc->calls[0].args.at(0).asText(), kScreen);

    client->connect();
    // An early connect is remembered as a wish, not counted, which is why a single roomConnect
    // follows the acknowledgement.
    client->connect();  // both before the acknowledgement: one join
    rpc->calls[0].answer(Value(Text("s1")));
    // The handlers are registered before the subtopic, so a message arriving right after the
    // subscription already finds its handler.
    EXPECT_EQ(rpc->log, (std::vector<std::string>{"addRoomHandlers 1-3100-0", "addRoomSubtopic 1-3100-0 s1"}));
    ASSERT_EQ(rpc->maps.size(), 1u);
    EXPECT_TRUE(rpc->maps[0]->has("com.kalvo.service.videoroom.VideoRoomMessage"));
    EXPECT_TRUE(rpc->of("roomConnect").empty()) << "not before the acknowledgement";

    rpc->acknowledge();
    ASSERT_EQ(rpc->of("roomConnect").size(), 1u);
    EXPECT_EQ(rpc->of("roomConnect")[0].args.at(0).asText(), kScreen);
    rpc->of("roomConnect")[0].answer(Value());
    // The event comes with the answer to roomConnect, not when the call is sent.
    EXPECT_EQ(events, (std::vector<std::string>{"video connected"}));

    client->connect();  // once acknowledged, every connect joins
    EXPECT_EQ(rpc->of("roomConnect").size(), 2u);

    client->dispose();
    // Leaving undoes the steps in turn: the room is told first, then the subtopic and the handler
    // map are removed.
    EXPECT_EQ(rpc->of("roomDisconnect").size(), 1u) << "it had joined";
    EXPECT_EQ(rpc->log.back(), "removeRoomSubtopic 1-3100-0 s1");
    EXPECT_TRUE(rpc->maps.empty());
}

// A screen taken out of the room leaves its context before its client goes: the room still hears
// that the screen leaves, and the client's room registrations go too.
TEST_F(VideoRoomBlazeProxyTest, DisposingAfterTheOwnerLeftItsContextStillLeavesTheRoom) {
    auto client = subscribed();
    client->connect();
    rpc->of("roomConnect").at(0).answer(Value());
    facade->deleteContext(contexts::Youtube);
    // The owner can no longer lead to the RPC layer. The client must still reach it to leave the
    // room, so it cannot depend on looking it up through its owner at this point.
    ASSERT_FALSE(owner->facade());
    client->dispose();
    ASSERT_EQ(rpc->of("roomDisconnect").size(), 1u);
    EXPECT_EQ(rpc->of("roomDisconnect")[0].service, kService);
    EXPECT_EQ(rpc->of("roomDisconnect")[0].args.at(0).asText(), kScreen);
    EXPECT_EQ(rpc->log.back(), "removeRoomSubtopic 1-3100-0 s1");
    EXPECT_TRUE(rpc->maps.empty());
}

TEST_F(VideoRoomBlazeProxyTest, WithoutARoomOrAfterDisposalNothingIsSubscribed) {
    // The room has to be cleared before create, because creating the client is what sends the
    // first request.
    state->videoClientUserData->isrn = Text();
    auto roomless = VideoRoomBlazeProxy::create(state, owner);
    roomless->connect();
    EXPECT_TRUE(rpc->calls.empty()) << "a client without a room calls nothing";

    state->videoClientUserData->isrn = Text(kRoom);
    auto client = VideoRoomBlazeProxy::create(state, owner);
    client->dispose();
    // The client was disposed while its request was under way. Registering now would leave
    // handlers and a subtopic in the room that nobody removes.
    rpc->of("getSubTopic").at(0).answer(Value(Text("s1")));
    EXPECT_TRUE(rpc->log.empty()) << "a late answer registers nothing";
}

TEST_F(VideoRoomBlazeProxyTest, PushedMessagesOfTheOwnSubtopicBecomeResponses) {
    auto client = subscribed();
    auto set = makeObject();
    set->set(Text("videoId"), Value(7));
    struct Case {
        const char* subtopic;
        const char* name;
        ValueList params;
        std::vector<std::string> events;
    };
    // Pushed names and announced names differ, as with "onVideoStopped" and "onVideostop", so the
    // table fixes each pair. A message for another subtopic, an unknown name and a null
    // description all have to pass without an event. A changed queue index gives no event either;
    // its effect is on the state, which a later test checks.
    const Case cases[] = {
        {"s1", "play", {Value(7), Value(12000)}, {"response onPlay"}},
        {"s2", "play", {Value(7), Value(12000)}, {}},  // another screen of the room
        {"s1", "onVideoSet", {Value(set)}, {"response videoSet"}},
        {"s1", "onVideoSet", {Value::null()}, {}},  // no description: no event
        {"s1", "onVideoUnset", {Value(7), Value(false)}, {"response videoUnset"}},
        {"s1", "onVideoRoomLocked", {Value(1), Value(55), Value(Text("Ann"))}, {"response videoRoomLocked"}},
        {"s1", "onVideoTemplateRoomUnlocked", {}, {"response videoRoomTemplateUnLocked"}},
        {"s1", "onVideoRoomReserved", {}, {"response onVideoRoomReserved"}},
        {"s1", "onVideoStopped", {}, {"response onVideostop"}},
        {"s1", "onConfigStored", {}, {"response onConfigStored"}},
        {"s1", "onQueueIndexChanged", {Value(Text(kScreen)), Value(2)}, {}},
        {"s1", "noSuchMessage", {Value(1)}, {}},
    };
    for (const Case& c : cases) {
        // One client serves all rows, so the list is emptied to hold just the events of this
        // message.
        events.clear();
        rpc->deliver(c.subtopic, c.name, c.params);
        EXPECT_EQ(events, c.events) << c.subtopic << " " << c.name;
    }
    // The records carry the parameters by name.
    rpc->deliver("s1", "play", {Value(7), Value(12000)});
    // Parameters are pushed by position and named by the client: the first of "play" becomes
    // videoId, the second playTime.
    EXPECT_EQ(platform::toNumber(responses.back()->get("videoId")), 7);
    EXPECT_EQ(platform::toNumber(responses.back()->get("playTime")), 12000);
    rpc->deliver("s1", "onVideoRoomLocked", {Value(1), Value(55), Value(Text("Ann"))});
    EXPECT_EQ(responses.back()->get("nick").asText(), "Ann");
    // The lock message carries 1, 55 and "Ann". The second value is the profile id and the third
    // the nick, so swapping two of them would show here.
    EXPECT_EQ(platform::toInt32(responses.back()->get("profileId")), 55);
}

// Each newly set video moves the user one place forward. Starting from place 2, the first message
// gives 1 and the user is still queued; the second gives 0, and the queued flag falls with it.
TEST_F(VideoRoomBlazeProxyTest, QueueFieldsFollowTheMessagesOfTheOwnScreen) {
    auto client = subscribed();
    state->setQueuedVideoIndex(2);
    state->setUserQueuedVideo(true);
    rpc->deliver("s1", "onVideoSet", {Value::null()});
    EXPECT_EQ(state->queuedVideoIndex(), 1) << "lowered even without an event";
    EXPECT_TRUE(state->userQueuedVideo());
    rpc->deliver("s1", "onVideoSet", {Value::null()});
    EXPECT_EQ(state->queuedVideoIndex(), 0);
    EXPECT_FALSE(state->userQueuedVideo());

    // The message names a screen, and the index is taken over just when that name is the client's
    // own screen id.
    rpc->deliver("s1", "onQueueIndexChanged", {Value(Text("1-3100-0_abc")), Value(4)});
    EXPECT_EQ(state->queuedVideoIndex(), 0) << "another screen's position";
    rpc->deliver("s1", "onQueueIndexChanged", {Value(Text(kScreen)), Value(4)});
    EXPECT_EQ(state->queuedVideoIndex(), 4);
}

TEST_F(VideoRoomBlazeProxyTest, TheEnqueueAnswerGivesTheUsersPlace) {
    struct Case {
        int32_t place;
        bool queued;
        const char* title;
        std::vector<std::string> events;
    };
    // The answer is the user's place in the queue. Place 0 means nothing is waiting: no title is
    // kept and no event follows. Place 3 keeps the title "Clip", sets the flag and announces
    // "showYourVideo".
    const Case cases[] = {
        {0, false, nullptr, {}},
        {3, true, "Clip", {"control showYourVideo"}},
    };
    for (const Case& c : cases) {
        events.clear();
        // Needed before subscribed(), which answers the first recorded request; the title below is
        // reset because the state object is shared by both rows.
        rpc->calls.clear();
        taskLog.clear();
        state->setQueuedVideoTitle(Text());
        auto client = subscribed();
        client->enqueueVideo(Text("abc"), VideoType::YOUTUBE, Text("Clip"), 200);
        EXPECT_TRUE(taskLog.empty()) << "not reported before the service queued it";
        rpc->of("enqueueVideo").at(0).answer(Value(c.place));
        EXPECT_EQ(state->queuedVideoIndex(), c.place);
        EXPECT_EQ(state->userQueuedVideo(), c.queued);
        EXPECT_EQ(state->queuedVideoTitle().isNull(), c.title == nullptr);
        if (c.title) {
            EXPECT_EQ(state->queuedVideoTitle(), c.title);
        }
        EXPECT_EQ(events, c.events) << c.place;
        // The task counts as completed for both places, 0 and 3: what matters is that the service
        // accepted the video.
        EXPECT_EQ(taskLog, (std::vector<std::string>{"taskCompleted triggerPostAVideo"}));
        // Ends this row's client so that it does not react to the messages and answers of the next
        // one.
        client->dispose();
    }
}

TEST_F(VideoRoomBlazeProxyTest, AVideoRequestSendsOnlyTheKeysItHas) {
    struct Case {
        std::shared_ptr<VideoType> kind;
        const char* title;
        int32_t duration;
        std::vector<std::pair<std::string, std::string>> map;
    };
    // A duration of -1 means unknown and is left out, while 0 is a real value and is sent as "0".
    // A null or empty title is left out as well. The id goes under "youTubeId" for one kind and
    // "streamUrl" for another, and an RTMP request carries no id.
    const Case cases[] = {
        {VideoType::YOUTUBE, nullptr, -1, {{"youTubeId", "abc"}}},
        {VideoType::YOUTUBE, "", 0, {{"youTubeId", "abc"}, {"duration", "0"}}},
        {VideoType::YOUTUBE, "Clip", 215, {{"youTubeId", "abc"}, {"duration", "215"}, {"title", "Clip"}}},
        {VideoType::FLICKR, "Photo", -1, {{"streamUrl", "abc"}, {"title", "Photo"}}},
        {VideoType::RTMP, nullptr, 5, {{"duration", "5"}}},
    };
    auto client = subscribed();
    for (const Case& c : cases) {
        rpc->calls.clear();
        client->enqueueVideo(Text("abc"), c.kind, c.title ? Text(c.title) : Text(), c.duration);
        const auto call = rpc->of("enqueueVideo").at(0);
        EXPECT_EQ(call.args.at(0).asText(), kScreen);
        EXPECT_EQ(call.args.at(1).as<VideoType>()->val(), c.kind->val());
        std::vector<std::pair<std::string, std::string>> map;
        // The entries are collected into a list and compared in order, so the place of "duration"
        // before "title" is part of what is checked.
        for (const auto& [key, value] : call.args.at(2).asObject()->members().entries())
            map.emplace_back(key.str(), value.asText().str());
        EXPECT_EQ(map, c.map) << c.kind->val().str() << " " << c.duration;
    }
    // Master mode's request takes the same map to the template variant.
    rpc->calls.clear();
    client->requestTemplateVideo(Text("abc"), VideoType::YOUTUBE, Text(), 0);
    EXPECT_EQ(rpc->of("requestTemplateVideo").at(0).args.at(2).asObject()->get("duration").asText(), "0");
}

TEST_F(VideoRoomBlazeProxyTest, RequestsAboutTheCurrentVideoCarryTheStatesId) {
    auto client = subscribed();
    // The calls below pass 5 while the state holds 7. The number sent must be the state's, so
    // differing values are needed to see which one was used.
    state->setVideoId(7);
    client->videoStopAll(5);
    client->ready2Play(5);
    client->videoDone(5);
    client->videoStopMaster(5);
    // The service's names differ from the client's: videoStopAll sends "stop", ready2Play
    // "readyToPlay", videoDone "done" and videoStopMaster "stopTemplate".
    for (const char* method : {"stop", "readyToPlay", "done", "stopTemplate"}) {
        const auto calls = rpc->of(method);
        ASSERT_EQ(calls.size(), 1u) << method;
        EXPECT_EQ(calls[0].args.at(0).asText(), kScreen) << method;
        EXPECT_EQ(platform::toNumber(calls[0].args.at(1)), 7) << method;
    }
}

TEST_F(VideoRoomBlazeProxyTest, RefusedRequestsAreReportedByTheirFaultCode) {
    struct Case {
        const char* code;
        std::vector<std::string> events;
    };
    // Three codes are told to the user as a video that was not found, and "Warning" as a webcam
    // error. The last three rows announce nothing, among them a code that the client does not
    // know.
    const Case cases[] = {
        {"IllegalState.InvalidEntry", {"video errorNotFound"}},
        {"IllegalState.ResourceNotFound", {"video errorNotFound"}},
        {"IllegalState.ServiceAccess", {"video errorNotFound"}},
        {"Warning", {"video webcam_error"}},
        {"IllegalArgument.VideoAlreadyQueued", {}},
        {"Server.ResourceUnavailable", {}},
        {"IllegalState.SomethingElse", {}},
    };
    auto client = subscribed();
    for (const Case& c : cases) {
        events.clear();
        rpc->calls.clear();
        taskLog.clear();
        client->enqueueVideo(Text("abc"), VideoType::YOUTUBE);
        rpc->of("enqueueVideo").at(0).fail(c.code);
        client->lockVideoRoom();
        rpc->of("lockVideoRoom").at(0).fail(c.code);
        // Two different requests fail with the same code, so the expected events are doubled:
        // "Warning" must give "video webcam_error" twice. This shows that both calls share one
        // treatment of faults.
        std::vector<std::string> twice = c.events;
        twice.insert(twice.end(), c.events.begin(), c.events.end());
        EXPECT_EQ(events, twice) << c.code;
        EXPECT_TRUE(taskLog.empty()) << "a refused video was not posted";
    }
}

// Both calls empty the queue fields, but at different moments: leaving the queue clears them at
// once, while leaving the room waits until the service has answered.
TEST_F(VideoRoomBlazeProxyTest, DequeueAndDisconnectClearTheQueueFields) {
    auto client = subscribed();
    state->setQueuedVideoIndex(2);
    state->setUserQueuedVideo(true);
    state->setQueuedVideoTitle(Text("Clip"));
    client->dequeueVideo();
    EXPECT_EQ(rpc->of("dequeueVideo").size(), 1u);
    EXPECT_EQ(state->queuedVideoIndex(), 0) << "at once, not on the answer";
    EXPECT_FALSE(state->userQueuedVideo());
    EXPECT_TRUE(state->queuedVideoTitle().isNull());

    state->setQueuedVideoIndex(2);
    state->setUserQueuedVideo(true);
    client->disconnect();
    EXPECT_EQ(state->queuedVideoIndex(), 2) << "on the answer";
    rpc->of("roomDisconnect").at(0).answer(Value());
    EXPECT_EQ(state->queuedVideoIndex(), 0);
    EXPECT_FALSE(state->userQueuedVideo());
}

TEST_F(VideoRoomBlazeProxyTest, AFailedSubtopicIsAskedAgainWithGrowingWaitsThenTheDefaultError) {
    auto client = VideoRoomBlazeProxy::create(state, owner);
    listen(*client);
    // Each wait is twice the one before, starting at 5000.
    const int64_t waits[] = {5000, 10000, 20000, 40000, 80000};
    for (int64_t wait : waits) {
        const auto before = rpc->of("getSubTopic").size();
        // The latest request is the one to fail; the earlier ones have already been answered.
        rpc->of("getSubTopic").back().fail("Server.Processing");
        // Stopping one step short of the wait and then adding that step pins the moment exactly:
        // not earlier, not later.
        loop->advance(wait - 1);
        EXPECT_EQ(rpc->of("getSubTopic").size(), before) << wait;
        loop->advance(1);
        EXPECT_EQ(rpc->of("getSubTopic").size(), before + 1) << wait;
    }
    EXPECT_TRUE(events.empty());
    // The sixth failure, after the first request and five repeats. Just now is the user told; the
    // failures before it stayed silent.
    rpc->of("getSubTopic").back().fail("Server.Processing");
    EXPECT_EQ(events, (std::vector<std::string>{"video errorVideoDefault"}));
    // Far longer than the longest wait of 80000, so a further repeat would have shown up by then.
    loop->advance(10 * 60 * 1000);
    EXPECT_EQ(rpc->of("getSubTopic").size(), 6u) << "five tries after the first, then no more";
}

// One failure is followed by a repeat after 5000, and its answer is handled like a first one: the
// subtopic is taken over and two registrations are logged, the handlers and the subtopic.
TEST_F(VideoRoomBlazeProxyTest, AnAnswerAfterASuccessfulRetryResetsTheCount) {
    auto client = VideoRoomBlazeProxy::create(state, owner);
    rpc->of("getSubTopic").back().fail("Server.Processing");
    loop->advance(5000);
    rpc->of("getSubTopic").back().answer(Value(Text("s1")));
    EXPECT_EQ(client->subtopic(), "s1");
    EXPECT_EQ(rpc->log.size(), 2u);
}

TEST_F(VideoRoomBlazeProxyTest, TheScreenConfigurationArrivesAsVideoRoomInfo) {
    auto client = subscribed();
    Value content;
    // A second listener next to the fixture's own, because that one keeps the name of a video
    // event but not its content.
    auto sub = client->addEventListener(Text(KalvoVideoEvents::KALVO_VIDEO_EVENT), [&content](Event& e) {
        content = static_cast<KalvoVideoEvents&>(e).content();
    });
    client->getVideoScreenConfig();
    auto config = std::make_shared<VideoScreenConfig>();
    rpc->of("getVideoScreenConfig").at(0).answer(Value(config));
    EXPECT_EQ(events, (std::vector<std::string>{"video video_room_info"}));
    // Compares pointers: the event must carry the very object that the service answered with, not
    // a copy of it.
    EXPECT_EQ(content.as<VideoScreenConfig>(), config);
}

}  // namespace
}  // namespace kalvo::testing
