#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/sharedVideo/model/VideoScreenState.h"
#include "module/chat/ChatMediator.h"
#include "module/chat/ChatPanel.h"
#include "module/youtube/YoutubeController.h"
#include "module/youtube/YoutubeMediator.h"
#include "module/youtube/YoutubePanel.h"
#include "module/youtube/YoutubeVideoScreen.h"
#include "platform/events/PropertyChangeEvent.h"
#include "runtime/mvc/IContextFacade.h"
#include "support/client/WorldClient.h"
#include "support/ui/Named.h"
#include "support/world/TestWorld.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/SignOnService.h"
#include "support/world/services/UserTaskService.h"
#include "support/world/services/VideoDataService.h"
#include "support/world/services/VideoRoomService.h"
#include "uikit/view/toolbar/ToolbarItem.h"

namespace kalvo::app {
namespace {

using testing::SmallWorld;
using testing::VideoRoomService;
using testing::WorldReply;

constexpr const char* kBobToken = "bob-sign-on-token";
constexpr const char* kCarolToken = "carol-sign-on-token";
constexpr int32_t kAnn = SmallWorld::kUserId;
constexpr int32_t kBob = 1002;
constexpr int32_t kCarol = 1003;
constexpr int32_t kPostTask = 77;
const std::string kScreen = SmallWorld::kYoutubeScreen;
const std::string kLink = std::string("https://www.youtube.com/watch?v=") + SmallWorld::kKnownVideo + "&feature=share";
const std::string kAnnouncement =
    std::string("Ann: I am playing a new video, check it out: ") + SmallWorld::kKnownVideoTitle;

// Three clients in the start room, each with the room video window that the small world loads at
// sign-on, against the world's video service and video data stand-in.
class YoutubeWindowEndToEndTest : public ::testing::Test {
protected:
    YoutubeWindowEndToEndTest() {
        auto& signOn = small.signOnService();
        signOn.setReply(SmallWorld::kSignOnToken, WorldReply::ok(testing::SignOnService::profile(kAnn, "Ann")));
        signOn.setReply(kBobToken, WorldReply::ok(testing::SignOnService::profile(kBob, "Bob")));
        signOn.setReply(kCarolToken, WorldReply::ok(testing::SignOnService::profile(kCarol, "Carol")));
        for (const auto& [id, name] : {std::pair{kAnn, "Ann"}, {kBob, "Bob"}, {kCarol, "Carol"}}) {
            small.profileService().setUser({.id = id, .name = name});
            videos().setNick(id, name);
        }
        small.taskService().setTasks(kAnn, {{.id = kPostTask, .trigger = "triggerPostAVideo"}});
        // Play positions on a clock the test moves.
        videos().setClock([this] { return worldMs.load(); });
    }

    VideoRoomService& videos() { return small.videoRoomService(); }

    static std::shared_ptr<YoutubeMediator> mediator(WorldClient& client) {
        return client.in([]() -> std::shared_ptr<YoutubeMediator> {
            auto context = Contexts::available(SmallWorld::kYoutubeContext);
            auto facade = context ? context->facade() : nullptr;
            return facade ? std::dynamic_pointer_cast<YoutubeMediator>(
                                facade->retrieveMediator(Text(std::string(YoutubeMediator::NAME))))
                          : nullptr;
        });
    }
    static std::shared_ptr<YoutubeVideoScreen> player(WorldClient& client) {
        auto m = mediator(client);
        return m ? m->view()->getVideoScreen() : nullptr;
    }
    static std::shared_ptr<ChatMediator> chat(WorldClient& client) {
        return client.in([]() -> std::shared_ptr<ChatMediator> {
            auto context = Contexts::available(SmallWorld::kChatContext);
            auto facade = context ? context->facade() : nullptr;
            return facade ? std::dynamic_pointer_cast<ChatMediator>(facade->retrieveMediator(Text(ChatMediator::NAME)))
                          : nullptr;
        });
    }
    static std::vector<std::string> rows(WorldClient& client) {
        auto c = chat(client);
        return c ? client.in([&] { return c->panel()->chatContainer()->rows(); }) : std::vector<std::string>{};
    }
    static bool playing(WorldClient& client) {
        auto p = player(client);
        return p && client.in([&] { return p->playing(); });
    }

    // The client in the start room with its chat, the video window's button on the toolbar.
    static void enter(WorldClient& client) {
        ASSERT_TRUE(client.settle([&] {
            auto m = mediator(client);
            return m && m->toolbarButton() && m->currentRoom() == SmallWorld::kStartRoom && chat(client) &&
                   client.roomStatus() == "roomEntered";
        })) << client.roomStatus();
    }
    // A click on the window's toolbar button, as the user opens the window.
    static void clickButton(WorldClient& client) {
        auto button = mediator(client)->toolbarButton();
        client.in([&] {
            const auto b = button->getBounds(client.stage().get());
            const double x = b.x + b.width / 2, y = b.y + b.height / 2;
            const double now = double(client.loop().clock().nowMs());
            client.stage()->mouseMove(x, y);
            client.stage()->mouseDown(x, y, now);
            client.stage()->mouseUp(x, y, now);
        });
        client.advance(20);
    }
    // Pastes text into the window's link box and presses Enter.
    static void paste(WorldClient& client, const std::string& text) {
        auto view = mediator(client)->view();
        client.typeLine(client.in([&] { return view->linkBox()->textField(); }), text, true,
                        WorldClient::Entry::Pasted);
    }
    // Runs every client's loop, a little clock time at a time, until pred holds.
    static bool settleAll(std::initializer_list<WorldClient*> clients, const std::function<bool()>& pred,
                          int rounds = 1500) {
        for (int i = 0; i < rounds; ++i) {
            if (pred()) return true;
            for (WorldClient* c : clients) c->settle([] { return false; }, 20);
        }
        return pred();
    }
    // The screen's joined profiles: a call that reached the service without its caller would
    // show as 0.
    std::set<int32_t> joined() { return videos().joined(kScreen); }
    std::size_t announcementsSent() const {
        std::size_t lines = 0;
        for (const auto& p : world.published())
            if (p.message.find("I am playing a new video") != std::string::npos) ++lines;
        return lines;
    }

    testing::TestWorld world;  // outlives every client
    SmallWorld small{world, /*roomChat=*/true};
    std::atomic<int64_t> worldMs{1000000};
};

// Ann left her window open: signed on again, it is open at once, joins the room's screen, and the
// video Bob sets plays in it.
TEST_F(YoutubeWindowEndToEndTest, AWindowLeftOpenPlaysTheRoomsVideoAfterTheNextSignOn) {
    WorldClient ann(small, "ann");
    enter(ann);
    clickButton(ann);
    ASSERT_TRUE(settleAll({&ann}, [&] { return joined() == std::set<int32_t>{kAnn}; }));
    ann.restart();
    enter(ann);
    EXPECT_TRUE(ann.in([&] { return mediator(ann)->view()->stage() != nullptr; }));
    ASSERT_TRUE(settleAll({&ann}, [&] { return joined().count(kAnn) == 1; }));

    WorldClient bob(small, "bob", kBobToken);
    enter(bob);
    clickButton(bob);
    ASSERT_TRUE(settleAll({&ann, &bob}, [&] { return joined() == std::set<int32_t>{kAnn, kBob}; }));
    ASSERT_TRUE(bob.settle([&] { return bob.in([&] { return mediator(bob)->view()->enableControls(); }); }));
    paste(bob, kLink);
    ASSERT_TRUE(settleAll({&ann, &bob}, [&] { return playing(ann) && playing(bob); }));
    EXPECT_EQ(ann.in([&] { return player(ann)->videoId().str(); }), SmallWorld::kKnownVideo);
}

TEST_F(YoutubeWindowEndToEndTest, APastedLinkPlaysForTheRoomLateJoinersFollowAndAPauseLeavesUntilTheEnd) {
    WorldClient ann(small, "ann");
    enter(ann);
    WorldClient bob(small, "bob", kBobToken);
    enter(bob);
    WorldClient carol(small, "carol", kCarolToken);
    enter(carol);

    clickButton(ann);
    clickButton(bob);
    ASSERT_TRUE(settleAll({&ann, &bob},
                          [&] {
                              return joined() == std::set<int32_t>{kAnn, kBob};
                          }))
        << "joined: " << joined().size();

    // Ann's paste, once her window has the screen's configuration: one look-up at the stand-in,
    // one request at the room's screen.
    ASSERT_TRUE(ann.settle([&] { return ann.in([&] { return mediator(ann)->view()->enableControls(); }); }));
    paste(ann, kLink);
    ASSERT_TRUE(settleAll({&ann, &bob}, [&] { return playing(ann) && playing(bob); }));
    EXPECT_EQ(world.pageRequests(testing::VideoDataService::videosPath).size(), 1u);
    const auto enqueued = world.calls(VideoRoomService::destination, "enqueueVideo");
    ASSERT_EQ(enqueued.size(), 1u);
    for (const char* part : {"youTubeId", SmallWorld::kKnownVideo, "title", SmallWorld::kKnownVideoTitle, "duration"})
        EXPECT_NE(enqueued[0].arguments.find(part), std::string::npos) << part << " in " << enqueued[0].arguments;
    EXPECT_EQ(world.callCount(VideoRoomService::destination, "readyToPlay"), 2) << "both were ready before the play";
    for (WorldClient* c : {&ann, &bob}) {
        auto p = player(*c);
        EXPECT_EQ(c->in([&] { return p->videoId().str(); }), SmallWorld::kKnownVideo);
        // The first to play runs on while the other catches up (longer on a loaded machine); a
        // late joiner's start, 12000 ms, is far above this.
        EXPECT_LT(c->in([&] { return p->position(); }), 5000) << "from the start";
    }

    // Ann's announcement goes out once; Bob lists it under Ann.
    ASSERT_TRUE(settleAll({&ann, &bob}, [&] {
        const auto listed = rows(bob);
        return std::find(listed.begin(), listed.end(), kAnnouncement) != listed.end();
    }));
    EXPECT_EQ(announcementsSent(), 1u);
    const auto listed = rows(bob);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), kAnnouncement), 1);
    // The queued video counts as Ann's posted video.
    ASSERT_TRUE(ann.settle([&] { return !small.taskService().completions(kAnn).empty(); }));
    EXPECT_EQ(small.taskService().completions(kAnn), std::vector<int32_t>{kPostTask});

    // Carol opens her window 12 s into the video: she starts there, and announces nothing.
    worldMs += 12000;
    clickButton(carol);
    ASSERT_TRUE(settleAll({&carol}, [&] { return playing(carol); }));
    const double carolAt = carol.in([&] { return player(carol)->position(); });
    EXPECT_GE(carolAt, 12000);
    EXPECT_LT(carolAt, 12500);
    EXPECT_EQ(joined(), (std::set<int32_t>{kAnn, kBob, kCarol}));
    EXPECT_EQ(announcementsSent(), 1u);

    // Bob pauses: his window leaves the room's screen and goes on alone, showing the way back.
    auto bobPlayer = player(bob);
    auto bobView = mediator(bob)->view();
    std::vector<std::string> bobStates;
    auto watch = bob.in([&] {
        auto state = bobView->videoScreenState();
        return state->addEventListener(Text(PropertyChangeEvent::PROPERTY_CHANGE), [&bobStates, state](Event&) {
            if (bobStates.empty() || bobStates.back() != state->videoState().str())
                bobStates.push_back(state->videoState().str());
        });
    });
    bob.in([&] { bobPlayer->pause(); });
    ASSERT_TRUE(settleAll({&bob}, [&] { return joined() == std::set<int32_t>{kAnn, kCarol}; }));
    EXPECT_TRUE(bob.in([&] { return bobView->disconnected(); }));
    EXPECT_TRUE(bob.in([&] { return testing::named<platform::Button>(*bobView, "youtubeReconnect")->visible(); }));

    // He plays on by himself to the end, which brings him back to the room's video.
    bob.in([&] { bobPlayer->resume(); });
    bob.settle([] { return false; }, 200000, 1000);
    ASSERT_TRUE(settleAll({&bob}, [&] { return joined() == std::set<int32_t>{kAnn, kBob, kCarol}; }));
    EXPECT_NE(std::find(bobStates.begin(), bobStates.end(), VideoScreenState::UNSTARTED), bobStates.end())
        << "back through unstarted";
    EXPECT_FALSE(bob.in([&] { return bobView->disconnected(); }));
    ASSERT_TRUE(settleAll({&bob}, [&] { return playing(bob); })) << "and follows the room's video again";
    bob.in([&] { watch.reset(); });
    EXPECT_EQ(world.callCount(VideoRoomService::destination, "enqueueVideo"), 1);
}

}  // namespace
}  // namespace kalvo::app
