/*
 * Runs whole clients against a scripted world and checks a room's shared video screen from three
 * sides: what the client's objects report, what the video service recorded, and which pixels are
 * drawn. The fixture plants the room, Bob's sign-on reply and his control right before a client
 * exists. A test then requests the room change, polls until the screen has its initial state, and
 * raises the same events the screen's controls raise. Since effects arrive later, nearly each
 * action is followed by a bounded wait, and the static helpers look the screen up anew on each
 * call.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "OwnRoomFixture.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "domain/room/VideoScreens.gen.h"
#include "framework/sharedVideo/events/KalvoVideoEvents.h"
#include "framework/sharedVideo/events/VideoControlEvent.h"
#include "framework/sharedVideo/model/VideoRoomBlazeProxy.h"
#include "framework/sharedVideo/model/VideoScreenState.h"
#include "framework/sharedVideo/view/VideoScreen.h"
#include "framework/sharedVideo/view/VideoScreenURLCanvas.h"
#include "module/world2/persistence/parts/sharedvideo/BubbleVideoControls.h"
#include "module/world2/persistence/parts/sharedvideo/World2SharedVideoPartSprite.h"
#include "module/world2/persistence/videoPlaylist/VideoPlaylistMediator.h"
#include "module/world2/persistence/videoPlaylist/VideoPlaylistPanel.h"
#include "platform/display/BitmapData.h"
#include "support/render/RenderSupport.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/RoomManagementService.h"
#include "support/world/services/SignOnService.h"
#include "support/world/services/VideoDataService.h"
#include "support/world/services/VideoRoomService.h"

namespace kalvo::app {
namespace {

using testing::VideoRoomService;

constexpr const char* kBobToken = "bob-sign-on-token";
constexpr int32_t kSmalla = SmallWorld::kUserId;
constexpr int32_t kBob = 1002;
// A std::string rather than a character pointer, like kScreen below, where "::" + kScreen has to
// concatenate.
const std::string kRoom = SmallWorld::kUserRoom;
const std::string kScreen = SmallWorld::kVideoScreen;

// Searches depth first and returns the first match. Null input is fine: both casts then give null,
// the loop condition stops at once and the result is null, so callers can poll before the stage
// holds a screen.
std::shared_ptr<World2SharedVideoPartSprite> findScreen(const std::shared_ptr<platform::DisplayObject>& at) {
    if (auto screen = std::dynamic_pointer_cast<World2SharedVideoPartSprite>(at)) return screen;
    auto container = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(at);
    for (int i = 0; container && i < container->numChildren(); ++i)
        if (auto screen = findScreen(container->getChildAt(i))) return screen;
    return nullptr;
}

// Compares the three colour channels separately and ignores the top byte. A difference of up to 12
// per channel passes: 0x64 against 0x70 matches, 0x64 against 0x71 does not.
bool near(uint32_t pixel, uint32_t rgb) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((pixel >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) > 12) return false;
    return true;
}

// Smalla and Bob in Smalla's room, whose video screen allows photos, webcams and YouTube videos;
// the room grants Smalla the broadcast and configuration rights and Bob the control right.
class VideoScreenEndToEndTest : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so world and small are ready here. The
    // replies and rights must be in place before a test constructs Bob's client, which signs on
    // with kBobToken.
    VideoScreenEndToEndTest() {
        small.plantVideoScreenRoom();
        small.signOnService().setReply(kBobToken,
                                       testing::WorldReply::ok(testing::SignOnService::profile(kBob, "Bob")));
        small.profileService().setUser({.id = kBob, .name = "Bob"});
        videos().setNick(kBob, "Bob");
        small.roomManagementService().grant(kRoom, kBob, {"VIDEO_CONTROL"});
    }

    VideoRoomService& videos() { return small.videoRoomService(); }

    // Only requests the room change and does not wait for it to finish; callers must wait for the
    // screen's state themselves. It returns void because ASSERT_TRUE needs that, and a failed wait
    // leaves just this helper, not the calling test.
    static void enter(WorldClient& client) {
        ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
        client.in([] {
            Contexts::available(SmallWorld::kWorldContext)->as<IWorldController>().requestRoomChange(Text(kRoom), true);
        });
    }
    static std::shared_ptr<World2SharedVideoPartSprite> screen(WorldClient& client) {
        return client.in([&] { return findScreen(client.stage()); });
    }
    // Gives an empty string while the screen or its state object is missing, so a wait can call it
    // from the start and simply not match yet.
    static std::string videoState(WorldClient& client) {
        auto s = screen(client);
        return s && s->videoScreenState() ? client.in([&] { return s->videoScreenState()->videoState().str(); })
                                          : std::string();
    }
    // Runs every client's loop, a little clock time at a time, until pred holds.
    static bool settleAll(std::initializer_list<WorldClient*> clients, const std::function<bool()>& pred,
                          int rounds = 1500) {
        // The predicate is tested before any loop runs, so a condition that already holds costs no
        // time. It is called outside client.in, so it has to use helpers that enter the client
        // themselves.
        for (int i = 0; i < rounds; ++i) {
            if (pred()) return true;
            // The predicate that never holds makes settle use its whole bound of 20 instead of
            // returning early. Short turns keep the clients close together, so one can react to
            // what the other has just caused.
            for (WorldClient* c : clients) c->settle([] { return false; }, 20);
        }
        // One last test, because the final round's turns may have brought the condition about.
        return pred();
    }
    // What the user types into the screen's link box, as the box raises it.
    static void type(WorldClient& client, const std::string& text) {
        // The screen must already exist here: unlike the polling helpers, this one uses the result
        // without a null check. The same holds for request below.
        auto s = screen(client);
        client.in([&] {
            s->videoControls()->dispatchEvent(
                std::make_shared<VideoControlEvent>(Text(VideoControlEvent::VIDEO_CONTROL_EVENT),
                                                    Text(VideoControlEvent::PLAY_URL), false, false, Text(text)));
        });
    }
    static void request(WorldClient& client, const char* subType) {
        auto s = screen(client);
        client.in([&] {
            s->videoControls()->dispatchEvent(
                std::make_shared<VideoControlEvent>(Text(VideoControlEvent::VIDEO_CONTROL_EVENT), Text(subType)));
        });
    }
    // The screen's video service operations in the order they arrived, without the joins and
    // configuration reads.
    std::vector<std::string> operations() const {
        std::vector<std::string> out;
        // Calls from all clients go into one list, so a test can tell that a client sent nothing
        // by comparing the list's size before and after.
        for (const auto& call : world.calls())
            if (call.destination.starts_with(VideoRoomService::destination) && call.operation != "getSubTopic" &&
                call.operation != "roomConnect" && call.operation != "getVideoScreenConfig" &&
                call.operation != "readyToPlay")
                out.push_back(call.operation);
        return out;
    }
    // The colour the client shows at a point of the screen (its own coordinates).
    static uint32_t screenPixel(WorldClient& client, double x, double y) {
        auto s = screen(client);
        return client.in([&] {
            const auto at = s->localToGlobal({x, y});
            auto shot = platform::testing::drawStage(*client.stage());
            EXPECT_TRUE(at.x >= 0 && at.y >= 0 && at.x < shot->width() && at.y < shot->height()) << at.x << "," << at.y;
            // EXPECT_TRUE records a failure but carries on, so this return is what keeps getPixel
            // inside the bitmap. The value cannot be mistaken for a real pixel, since those are
            // masked to 24 bits.
            if (at.x < 0 || at.y < 0 || at.x >= shot->width() || at.y >= shot->height()) return 0xFFFFFFFFu;
            return shot->getPixel(static_cast<int>(at.x), static_cast<int>(at.y)) & 0xFFFFFFu;
        });
    }
    static std::string moderator(WorldClient& client) {
        auto s = screen(client);
        return s && s->videoScreenState() ? client.in([&] { return s->videoScreenState()->moderator().str(); })
                                          : std::string();
    }
    // True only when the current player is a sharedVideo::VideoScreen, has its image loaded and is
    // visible. A different kind of player makes the cast null and counts as no photo.
    static bool showsPhoto(WorldClient& client) {
        auto s = screen(client);
        return s && client.in([&] {
            auto player = std::dynamic_pointer_cast<sharedVideo::VideoScreen>(s->basicVideoScreen());
            return player && player->loadedFlickrImage() && player->visible();
        });
    }

    testing::TestWorld world;  // outlives the clients
    SmallWorld small{world};
};

TEST_F(VideoScreenEndToEndTest, AControlledPhotoShowsOnBothScreensOthersLinksAreDroppedAndThePowerSwitchesTheScreen) {
    WorldClient smalla(small, "smalla");
    WorldClient bob(small, "bob", kBobToken);
    enter(smalla);
    enter(bob);
    // Both the service's list of joined users and each client's own state are awaited, since one
    // side can be ready before the other.
    ASSERT_TRUE(settleAll({&smalla, &bob},
                          [&] {
                              return videos().joined(kScreen) == std::set<int32_t>{kSmalla, kBob} &&
                                     videoState(smalla) == VideoScreenState::INITIALIZED &&
                                     videoState(bob) == VideoScreenState::INITIALIZED;
                          }))
        << videoState(smalla) << " " << videoState(bob);
    auto smallaScreen = screen(smalla);
    EXPECT_EQ(smalla.in([&] { return smallaScreen->videoScreenState()->videoClientUserData->videoAppId.str(); }),
              kScreen);

    // Control first, then the photo: the screen stops what runs, looks the photo up and queues its
    // picture.
    // Smalla's own screen must know she controls it too: a photo link is taken only from the
    // screen's controller.
    type(smalla, "get control");
    // The link may be typed only after this wait. Sent earlier, it could reach Smalla's screen
    // before that screen knows she is its moderator, and no photo would be queued.
    ASSERT_TRUE(settleAll({&smalla, &bob}, [&] { return moderator(smalla) == "Smalla" && moderator(bob) == "Smalla"; }))
        << moderator(smalla) << " " << moderator(bob);
    type(smalla, SmallWorld::kPhotoLink);
    // Assembled at run time because the port is asked from the world.
    const std::string picture = "http://" + std::string(SmallWorld::kPhotoHost) + ":" +
                                std::to_string(world.port(SmallWorld::kPhotoHost)) + SmallWorld::kPhotoPicture;
    ASSERT_TRUE(settleAll({&smalla, &bob}, [&] { return showsPhoto(smalla) && showsPhoto(bob); }))
        << testing::join(operations());
    // The exact list also shows that Bob's client sent none of these operations: "get control"
    // leads to the lock, the photo link to the stop and the enqueue.
    EXPECT_EQ(operations(), (std::vector<std::string>{"lockVideoRoom", "stop", "enqueueVideo"}));
    // Two clients show the picture, yet the photo page is asked for once.
    EXPECT_EQ(world.pageRequests(testing::VideoDataService::photosPath).size(), 1u);
    // An assertion, since the next lines dereference the result.
    ASSERT_TRUE(videos().current(kScreen));
    EXPECT_EQ(videos().current(kScreen)->type, "FLICKR");
    EXPECT_EQ(videos().current(kScreen)->streamUrl, picture);

    // The 200 x 100 picture fitted into 440 x 330: 440 x 220, 55 from the top.
    struct Point {
        double x, y;
        bool photo;
    };
    // The scale is the smaller of 440/200 = 2.2 and 330/100 = 3.3, so the picture covers y from 55
    // to 275. The points at 58 and 272 lie 3 inside those edges, the ones at 50 and 280 lie 5
    // outside.
    const Point points[] = {{220, 165, true}, {3, 58, true}, {436, 272, true}, {220, 50, false}, {220, 280, false}};
    for (WorldClient* client : {&smalla, &bob})
        for (const Point& p : points)
            EXPECT_EQ(near(screenPixel(*client, p.x, p.y), SmallWorld::kPhotoColor), p.photo)
                << (client == &smalla ? "smalla" : "bob") << " at " << p.x << "," << p.y << ": " << std::hex
                << screenPixel(*client, p.x, p.y);

    // Bob's link goes nowhere while Smalla controls the screen, and his link window says who does.
    const std::size_t before = operations().size();
    type(bob, std::string("https://www.youtube.com/watch?v=") + SmallWorld::kKnownVideo);
    // Nothing is awaited, so the result is ignored: 50 full rounds give a wrongly accepted link
    // time to show up in the checks below.
    settleAll(
        {&smalla, &bob}, [] { return false; }, 50);
    EXPECT_EQ(operations().size(), before);
    // The link is dropped before any lookup, so not even the video's page is requested.
    EXPECT_TRUE(world.pageRequests(testing::VideoDataService::videosPath).empty());
    request(bob, VideoControlEvent::SHOW_ENTER_URL);
    auto bobScreen = screen(bob);
    ASSERT_TRUE(bob.in([&] { return bobScreen->urlCanvas() != nullptr; }));
    EXPECT_EQ(bob.in([&] {
        return std::dynamic_pointer_cast<VideoScreenURLCanvas>(bobScreen->urlCanvas())->infoText().str();
    }),
              "Smalla controls the screen.");
    // A client that sends the request anyway is refused by the service.
    bool refused = false;
    auto watch = bob.in([&] {
        return bobScreen->roomProxy()->addEventListener(
            Text(KalvoVideoEvents::KALVO_VIDEO_EVENT), [&refused](Event& e) {
                // Once set, the flag stays set, so later events of other kinds cannot hide the
                // refusal from the polling wait.
                refused = refused ||
                          static_cast<KalvoVideoEvents&>(e).notification().view() == KalvoVideoEvents::ERROR_NOT_FOUND;
            });
    });
    // Calling the room proxy directly skips the screen's own controller check, which leaves the
    // decision to the service.
    bob.in([&] { bobScreen->roomProxy()->enqueueVideo(Text(SmallWorld::kKnownVideo), VideoType::YOUTUBE); });
    ASSERT_TRUE(settleAll({&smalla, &bob}, [&] { return refused; }));
    EXPECT_EQ(videos().current(kScreen)->streamUrl, picture);
    EXPECT_TRUE(videos().queue(kScreen).empty());

    // Power off on Smalla's screen leaves the room's screen; on joins it again.
    request(smalla, VideoControlEvent::POWER_OFF_VIDEO);
    // Bob must remain joined: switching off concerns Smalla's client alone.
    ASSERT_TRUE(settleAll({&smalla, &bob}, [&] {
        return videos().joined(kScreen) == std::set<int32_t>{kBob} && videoState(smalla) == VideoScreenState::POWER_OFF;
    })) << videoState(smalla);
    EXPECT_FALSE(smalla.in([&] { return smallaScreen->basicVideoScreen()->display()->visible(); }));
    // The same event works as a toggle, so sending it while the screen is off switches it on
    // again.
    request(smalla, VideoControlEvent::POWER_OFF_VIDEO);
    // Any state except POWER_OFF is accepted, together with Smalla being joined again.
    ASSERT_TRUE(settleAll({&smalla, &bob}, [&] {
        return videos().joined(kScreen) == std::set<int32_t>{kSmalla, kBob} &&
               videoState(smalla) != VideoScreenState::POWER_OFF;
    })) << videoState(smalla);
}

// The screen's playlist button opens the screen's own playlist window, loaded and editable for the
// room's owner; a second request opens no other, and leaving the room takes it away.
TEST_F(VideoScreenEndToEndTest, ThePlaylistButtonOpensTheScreensWindowWhichGoesWithTheScreen) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    ASSERT_TRUE(smalla.settle([&] { return videoState(smalla) == VideoScreenState::INITIALIZED; }))
        << videoState(smalla);
    auto s = screen(smalla);
    request(smalla, VideoControlEvent::PLAYLIST);
    request(smalla, VideoControlEvent::PLAYLIST);
    auto context = smalla.in([&] { return s->playlistContext(); });
    ASSERT_TRUE(context);
    // Taken while the window is open, because the last check needs the name after the context
    // should be gone.
    const Text name = smalla.in([&] { return context->getContext(); });
    EXPECT_TRUE(name.view().ends_with("::" + kScreen)) << name.str();
    std::shared_ptr<VideoPlaylistMediator> playlist;
    // The mediator is fetched again on each poll, as it may not be registered yet. Its view counts
    // as loaded once currentState is empty.
    ASSERT_TRUE(smalla.settle([&] {
        playlist = smalla.in([&] {
            return std::dynamic_pointer_cast<VideoPlaylistMediator>(
                context->retrieveMediator(Text(std::string(VideoPlaylistMediator::NAME))));
        });
        return playlist && smalla.in([&] { return playlist->view()->currentState().empty(); });
    }));
    EXPECT_TRUE(smalla.in([&] { return playlist->view()->hasEditRight(); }));
    EXPECT_EQ(smalla.in([&] { return playlist->view()->roomName().str(); }), "Smalla's room");

    smalla.in([] {
        Contexts::available(SmallWorld::kWorldContext)
            ->as<IWorldController>()
            .requestRoomChange(Text(SmallWorld::kStartRoom), true);
    });
    // Checks by name through the client, so the wait does not depend on the held context pointer,
    // which would stay non-null after the context's removal.
    ASSERT_TRUE(smalla.settle([&] { return !smalla.hasContext(name.str()); }));
}

}  // namespace
}  // namespace kalvo::app
