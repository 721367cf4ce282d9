/*
 * Runs typed chat texts through a set of VideoCommands and checks which video notification, if one
 * results, comes back for a given screen state and set of rights. The helper notification() copies
 * two small plain structs into a VideoScreenState and the rights argument, asks notificationFor,
 * and turns a null answer into "nothing", so that one table can hold both outcomes. Further tests
 * compare the screen and window command sets, switch on master mode, and read the stream settings
 * that buildWebCamParams takes from the words after "webcam". The last one checks that commandFor
 * returns notification and settings together.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/sharedVideo/controller/VideoCommands.h"
#include "framework/sharedVideo/events/KalvoVideoEvents.h"
#include "framework/sharedVideo/model/VideoScreenState.h"

namespace kalvo::testing {
namespace {

// The defaults describe a free screen: not moderated, locked, reserved or paused, and with no
// video under way. Table rows name just the fields they change. Designated initializers must
// follow the declaration order, so moving a field here can break the rows that name several.
struct Screen {
    bool moderated = false;
    const char* moderator = "";
    bool templateLocked = false;
    bool reserved = false;
    bool paused = false;
    const char* videoState = VideoScreenState::INITIALIZED;
};

// The order of these fields matters, because a later test fills the struct by position with three
// values.
struct Rights {
    bool control = false;
    bool cancel = false;
    bool broadcast = false;
};

// Builds a new state for each call, so no row can influence the next. The user is fixed as
// "smalla"; a screen counts as the user's own when its moderator has that name.
std::string notification(const VideoCommands& commands, const char* typed, const Screen& s, const Rights& r) {
    VideoScreenState state;
    state.setIsModerated(s.moderated);
    state.setModerator(Text(s.moderator));
    state.setIsTemplateLocked(s.templateLocked);
    state.isReserved = s.reserved;
    state.setIsPaused(s.paused);
    state.setVideoState(Text(s.videoState));
    // The rights are passed by position: control, cancel, broadcast, then the user's name.
    const Text result =
        commands.notificationFor(Text(typed), state, {r.control, r.cancel, r.broadcast, Text("smalla")});
    return result.isNull() ? "nothing" : result.str();
}

TEST(VideoCommandsTest, WordsRightsAndLocksDecideWhatATypedTextDoes) {
    // The screens differ in who may use them: "mine" is moderated by the same "smalla" that
    // notification() passes as the user, "others" by somebody else. The control rights leave out
    // broadcast and the broadcast rights leave out control, so a row shows which right its word
    // asks for.
    const Screen free;
    const Screen locked{.templateLocked = true};
    const Screen mine{.moderated = true, .moderator = "smalla"};
    const Screen others{.moderated = true, .moderator = "bob"};
    const Rights control{.control = true, .cancel = true};
    const Rights broadcast{.broadcast = true};
    const Rights none;
    struct Case {
        const char* typed;
        Screen screen;
        Rights rights;
        const char* expected;
    };
    // A known word that is refused stops there and does not fall through to the link rule:
    // "resetScreen" without rights gives "nothing" on a free screen, where an unknown text such as
    // the "FLICKR" link becomes REQUEST_VIDEO. Words after a complete command are ignored, as in
    // "get control now please". On a locked screen the plain words give nothing, while their
    // master forms give the template notifications.
    const Case cases[] = {
        {"get control", free, control, KalvoVideoEvents::ADMIN_CONTROL},
        {"get control now please", free, control, KalvoVideoEvents::ADMIN_CONTROL},
        {"get control", free, none, "nothing"},
        {"get control", locked, control, "nothing"},
        {"get masterControl", locked, control, KalvoVideoEvents::ADMIN_CONTROL_TEMPLATE},
        {"get", free, control, "nothing"},
        // Letter case counts: these are links.
        {"GET control", free, control, KalvoVideoEvents::REQUEST_VIDEO},
        {"Release", free, control, KalvoVideoEvents::REQUEST_VIDEO},
        {"release", locked, control, "nothing"},
        {"releaseMaster", locked, control, KalvoVideoEvents::ADMIN_RELEASE_TEMPLATE},
        {"cancel", free, control, KalvoVideoEvents::ADMIN_STOPP},
        {"cancel", locked, control, "nothing"},
        {"cancelMaster", locked, control, KalvoVideoEvents::ADMIN_STOPP_TEMPLATE},
        {"resetScreen", free, none, "nothing"},
        {"resetScreen", free, control, KalvoVideoEvents::RESET_SCREEN},
        {"reloadepg", free, control, KalvoVideoEvents::RELOAD_EPG},
        {"reloadepg", free, none, "nothing"},
        {"webcam", free, broadcast, KalvoVideoEvents::INIT_WEBCAM},
        {"webcam", free, none, "nothing"},
        {"webcam", locked, broadcast, "nothing"},
        {"webcam", others, broadcast, "nothing"},
        {"webcam", mine, broadcast, KalvoVideoEvents::INIT_WEBCAM},
        {"webcam", Screen{.videoState = VideoScreenState::PLAYING}, broadcast, "nothing"},
        {"webcamMaster", locked, broadcast, KalvoVideoEvents::INIT_TEMPLATE_WEBCAM},
        {"webcamMaster", others, broadcast, "nothing"},
        // The link rule: only on a screen free for the user, never while paused.
        {"https://youtu.be/abc", others, control, "nothing"},
        {"https://youtu.be/abc", Screen{.reserved = true}, control, "nothing"},
        {"https://youtu.be/abc", Screen{.paused = true}, control, "nothing"},
        {"https://youtu.be/abc", mine, none, KalvoVideoEvents::REQUEST_VIDEO},
        // Photos need a screen the user controls and the control right.
        {"https://www.flickr.com/photos/a/123", free, control, "nothing"},
        {"https://www.flickr.com/photos/a/123", mine, none, "nothing"},
        {"https://www.flickr.com/photos/a/123", mine, control, KalvoVideoEvents::REQUEST_VIDEO},
        {"https://www.FLICKR.com/photos/a/123", free, none, KalvoVideoEvents::REQUEST_VIDEO},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(notification(VideoCommands::screenCommands(), c.typed, c.screen, c.rights), c.expected) << c.typed;
    }
}

TEST(VideoCommandsTest, TheRoomVideoWindowTakesTheScreenWordsAsLinks) {
    for (const char* typed : {"reloadepg", "webcam", "webcamMaster b=1"}) {
        // All three rights are granted on a free screen, so it is the window's command set, not a
        // missing right, that makes these words plain links.
        EXPECT_EQ(notification(VideoCommands::windowCommands(), typed, Screen{}, Rights{true, true, true}),
                  KalvoVideoEvents::REQUEST_VIDEO)
            << typed;
    }
}

// The same link gives REQUEST_VIDEO in the table above; master mode alone turns it into the
// template request, even with no rights passed.
TEST(VideoCommandsTest, MasterModeRequestsLinksOnEveryInstance) {
    VideoScreenState state;
    state.setIsModerated(false);
    state.isReserved = false;
    state.setMasterMode(true);
    EXPECT_EQ(VideoCommands::screenCommands().notificationFor(Text("https://youtu.be/abc"), state, {}).str(),
              KalvoVideoEvents::REQUEST_TEMPLATE_VIDEO);
}

TEST(VideoCommandsTest, WebcamWordsBecomeStreamSettings) {
    struct Case {
        const char* typed;
        uint32_t rate;
        uint32_t quality;
        uint32_t bandwidth;
        const char* url;
    };
    const Case cases[] = {
        {"webcam", 11, 0, 16384, ""},
        {"webcam b=900 r=22 q=150", 22, 100, 900, ""},
        {"webcam q=-5", 11, 100, 16384, ""},
        {"webcam B=1.9 R=abc", 0, 0, 1, ""},
        {"webcam b=4294967297", 11, 0, 1, ""},
        {"webcam b r=8 b=700", 8, 0, 700, ""},
        {"webcam url=rtmp://h/app?a=b", 11, 0, 16384, "rtmp://h/app?a"},
        {"webcamMaster URL=rtmp://h/x", 11, 0, 16384, "rtmp://h/x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto params = VideoCommands::buildWebCamParams(c.typed);
        EXPECT_EQ(params->microphonRate, c.rate);
        EXPECT_EQ(params->webcamQuality, c.quality);
        EXPECT_EQ(params->webcamBandWidth, c.bandwidth);
        EXPECT_EQ(params->streamUrl.str(), c.url);
        EXPECT_EQ(params->isLive.str(), "false");
    }
    // A key without a value clears a text.
    EXPECT_TRUE(VideoCommands::buildWebCamParams("webcam app server=s1")->APP.isNull());
    // The bare "app" before it does not stop the reading of later keys.
    EXPECT_EQ(VideoCommands::buildWebCamParams("webcam app server=s1")->SERVER.str(), "s1");
}

TEST(VideoCommandsTest, AWebcamCommandCarriesItsSettings) {
    VideoScreenState state;
    state.setIsModerated(false);
    const auto command = VideoCommands::screenCommands().commandFor(Text("webcam b=900 r=22 q=150"), state,
                                                                    {false, false, true, Text("smalla")});
    EXPECT_EQ(command.notification.str(), KalvoVideoEvents::INIT_WEBCAM);
    // An ASSERT, because the next lines dereference params.
    ASSERT_TRUE(command.params);
    EXPECT_EQ(command.params->webcamBandWidth, 900u);
    EXPECT_EQ(command.params->microphonRate, 22u);
}

}  // namespace
}  // namespace kalvo::testing
