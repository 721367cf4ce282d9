#include <gtest/gtest.h>

#include "domain/room/VideoScreens.gen.h"
#include "framework/sharedVideo/events/VideoControlEvent.h"
#include "module/youtube/YoutubeFixture.h"
#include "support/ui/Named.h"

namespace kalvo::youtubetest {
namespace {

// The controller behind an open window in the start room; the player is a recording one, set
// only when a test says so.
class YoutubeControllerTest : public YoutubeTest {
protected:
    YoutubeControllerTest() {
        start();
        youtube().toggleYoutubeWindow();
        mediator->enterRoom(Text(kRoom));
        ui.runFrames(1);
    }
    void useRecordingPlayer() { controller().setScreen(player); }
    std::string state() { return controller().getVideoScreenState()->videoState().str(); }

    std::shared_ptr<RecordingPlayer> player = std::make_shared<RecordingPlayer>();
};

TEST_F(YoutubeControllerTest, ResponsesBeforeThePlayerArePlayedToItInOrder) {
    controller().setScreen(nullptr);
    respond(VideoResponseEvent::ONVIDEO_SET, video("abc123", 2002));
    respond(VideoResponseEvent::ON_PLAY, play(12000));
    respond(VideoResponseEvent::ONRED5_VIDEOSTOP, std::make_shared<Object>());
    EXPECT_TRUE(player->calls.empty());
    useRecordingPlayer();
    EXPECT_EQ(player->calls,
              (std::vector<std::string>{"setVideoId abc123", "playTime 12000", "resume", "stopVideo", "hide"}));
    // Once set, the player gets the news at once.
    player->calls.clear();
    respond(VideoResponseEvent::ON_PLAY, play(0));
    EXPECT_EQ(player->calls, (std::vector<std::string>{"playTime 0", "resume"}));
}

TEST_F(YoutubeControllerTest, TheOwnVideoStartedFromTheBeginningIsAnnouncedOnceThroughTheFilter) {
    useRecordingPlayer();
    respond(VideoResponseEvent::ONVIDEO_SET, video("abc123", kOwnId, "Sunset"));
    respond(VideoResponseEvent::ON_PLAY, play(0));
    ui.runFrames(1);
    ASSERT_EQ(chat->lines.size(), 1u);
    EXPECT_EQ(chat->lines[0]->message().str(), "I am playing a new video, check it out: Sunset");
    EXPECT_EQ(chat->lines[0]->sender().str(), kOwnName);
    EXPECT_EQ(chat->lines[0]->senderId(), kOwnId);
    EXPECT_TRUE(chat->filtered[0]) << "an outside title goes through the bad-word filter";
    EXPECT_EQ(state(), "playing");

    // Joined later, or somebody else's video: no line.
    respond(VideoResponseEvent::ON_PLAY, play(12000));
    respond(VideoResponseEvent::ONVIDEO_SET, video("xyz", 2002));
    respond(VideoResponseEvent::ON_PLAY, play(0));
    ui.runFrames(1);
    EXPECT_EQ(chat->lines.size(), 1u);
}

TEST_F(YoutubeControllerTest, PausingLeavesTheRoomsVideoUntilItEnds) {
    useRecordingPlayer();
    respond(VideoResponseEvent::ONVIDEO_SET, video("abc123", 2002));
    respond(VideoResponseEvent::ON_PLAY, play(0));
    auto first = controller().client();
    ASSERT_TRUE(first);

    playerSays(KalvoVideoEvents::VIDEO_PAUSED);
    EXPECT_FALSE(controller().client()) << "the user's pause leaves the room's screen";
    EXPECT_TRUE(view().disconnected());

    // The end of the video, watched alone, brings the window back.
    player->calls.clear();
    playerSays(KalvoVideoEvents::VIDEO_STOPPED);
    ASSERT_TRUE(controller().client());
    EXPECT_NE(controller().client(), first) << "a client is never reused";
    EXPECT_FALSE(view().disconnected());
    EXPECT_EQ(state(), "unstarted");
    EXPECT_EQ(player->calls.front(), "stopVideo");

    // The same for a moved position; coming back by the view's control.
    playerSays(KalvoVideoEvents::VIDEO_POSITIONED);
    EXPECT_EQ(state(), "unstarted") << "nothing leaves while the window waits for the room's video";
    ASSERT_TRUE(controller().client());
    respond(VideoResponseEvent::ON_PLAY, play(3000));
    playerSays(KalvoVideoEvents::VIDEO_POSITIONED);
    EXPECT_FALSE(controller().client());
    view().dispatchEvent(std::make_shared<VideoControlEvent>(Text(VideoControlEvent::VIDEO_CONTROL_EVENT),
                                                             Text(VideoControlEvent::RECONNECT)));
    EXPECT_TRUE(controller().client());
}

// Typed texts that go no further than the view: the error each one shows.
TEST_F(YoutubeControllerTest, TypedTextsTheWindowRefusesShowTheirError) {
    struct Case {
        const char* typed;
        const char* shown;  // the hint line after it
    };
    auto types = std::make_shared<Array>(ValueList{Value(std::static_pointer_cast<Object>(VideoType::YOUTUBE)),
                                                   Value(std::static_pointer_cast<Object>(VideoType::FLICKR))});
    controller().getVideoScreenState()->setAllowedTypes(types);
    const Case cases[] = {
        // The window knows no programme guide: the word is a link, and no link.
        {"reloadepg", "wrong"},
        {"webcam b=1", "wrong"},
        {"https://www.youtube.com/verify_age?next_url=/watch%3Fv%3Dabc", "indexed"},
        // A photo link is dropped silently on a screen not held by the user.
        {"https://www.flickr.com/photos/name/01234/in/album-5", ""},
    };
    const auto type = [&](const char* typed) {
        testing::named<platform::Label>(view(), "youtubeHint")->setText(Text(""));
        view().dispatchEvent(std::make_shared<VideoControlEvent>(Text(VideoControlEvent::VIDEO_CONTROL_EVENT),
                                                                 Text(VideoControlEvent::PLAY_URL), false, false,
                                                                 Text(typed)));
        EXPECT_FALSE(controller().getVideoScreenState()->isPreparingVideo) << typed;
        return testing::named<platform::Label>(view(), "youtubeHint")->text().str();
    };
    for (const Case& c : cases) EXPECT_EQ(type(c.typed), c.shown) << c.typed;
    // Held by the user with the control right, the photo link passes the command rule, and the
    // window, which plays videos only, refuses it instead of looking its whole text up as a video.
    auto& state = *controller().getVideoScreenState();
    state.videoClientUserData->hasVideoControlRight = true;
    state.setIsModerated(true);
    state.setModerator(Text(kOwnName));
    EXPECT_EQ(type("https://www.flickr.com/photos/name/01234/in/album-5"), "wrong");
}

}  // namespace
}  // namespace kalvo::youtubetest
