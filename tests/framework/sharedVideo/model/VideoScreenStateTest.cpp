/*
 * Checks the screen state, the power switch and the small video records on their own, with no
 * service or event loop. The state tests create a Runtime first, then the state, and record its
 * property changes as text, so that one comparison covers which writes are announced, with what
 * values and in what order. The record tests need no Runtime: they check defaults, exact matching
 * of codes and flags, and that a cloned event keeps its own type and fields.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "domain/room/VideoScreens.gen.h"
#include "framework/sharedVideo/events/KalvoVideoEvents.h"
#include "framework/sharedVideo/events/VideoControlEvent.h"
#include "framework/sharedVideo/events/VideoResponseEvent.h"
#include "framework/sharedVideo/model/VideoInfo.h"
#include "framework/sharedVideo/model/VideoScreenPowerState.h"
#include "framework/sharedVideo/model/VideoScreenState.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/value/Coerce.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

// The announcements of a state, as "name old->new".
class Announcements {
public:
    // One listener takes the changes of every property, so lines shows their order across
    // properties. It captures this, so the object has to stay where it was built. Changes made
    // before it is built are not recorded.
    explicit Announcements(VideoScreenState& state)
        : sub_(state.addEventListener(Text(PropertyChangeEvent::PROPERTY_CHANGE), [this](Event& e) {
              auto& change = static_cast<PropertyChangeEvent&>(e);
              lines.push_back(change.property().str() + " " + platform::toDisplayText(change.oldValue()).str() + "->" +
                              platform::toDisplayText(change.newValue()).str());
          })) {}
    std::vector<std::string> lines;

private:
    // Declared after lines, so that lines exists before the listener is added and outlives the
    // subscription.
    Subscription sub_;
};

// Each setter is called with a value that is already there or with a new one, and only the new one
// yields a line. The first old values also pin down a new state: "initialized" and 0.
TEST(VideoScreenStateTest, AWriteAnnouncesOnlyAChange) {
    Runtime runtime;
    VideoScreenState state;
    Announcements heard(state);
    state.setVideoState(Text(VideoScreenState::PLAYING));
    state.setVideoState(Text(VideoScreenState::PLAYING));
    state.setVideoId(7);
    state.setVideoId(7);
    // A plain field, not a setter, so no line for it appears in the expected list.
    state.isReserved = false;  // silent: seen at the next read
    // A new state's moderator prints as nothing and the null Text written next prints as "null".
    // Empty and null thus count as different values, and going to null is announced.
    state.setModerator(Text("Ann"));
    state.setModerator(Text());
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"videoState initialized->playing", "videoId 0->7",
                                                     "moderator ->Ann", "moderator Ann->null"}));
}

// The order of the lines is the point: a listener that reacts to masterMode finds the queue fields
// already cleared. The second call with true changes nothing and adds no line.
TEST(VideoScreenStateTest, MasterModeClearsTheQueueFieldsFirst) {
    Runtime runtime;
    VideoScreenState state;
    state.setUserQueuedVideo(true);
    state.setQueuedVideoIndex(3);
    // Attached after the two setup writes, so the list starts with the effects of setMasterMode.
    Announcements heard(state);
    state.setMasterMode(true);
    state.setMasterMode(true);
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"userQueuedVideo true->false", "queuedVideoIndex 3->0",
                                                     "masterMode false->true"}));
    heard.lines.clear();
    // Set while master mode is still on, to show that leaving the mode keeps it: no "true->false"
    // line follows.
    state.setUserQueuedVideo(true);
    state.setMasterMode(false);
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"userQueuedVideo false->true", "masterMode true->false"}))
        << "switching it off touches nothing else";
}

TEST(VideoScreenStateTest, AllowedTypesAreMatchedByValue) {
    Runtime runtime;
    VideoScreenState state;
    EXPECT_FALSE(state.hasAllowedType("WEBCAM")) << "a new state takes nothing";
    // The type is a fresh VideoType object, so a match has to come from its text and not from the
    // identity of a shared constant.
    state.setAllowedTypes(makeArray({Value(std::make_shared<VideoType>(Text("WEBCAM")))}));
    EXPECT_TRUE(state.hasAllowedType("WEBCAM")) << "a decoded value is a new instance";
    EXPECT_FALSE(state.hasAllowedType("YOUTUBE"));
    // Disposing empties the allowed types and drops the video info, so a query afterwards answers
    // false or null.
    state.dispose();
    EXPECT_FALSE(state.hasAllowedType("WEBCAM"));
    EXPECT_FALSE(state.videoInfo());
}

TEST(VideoScreenStateTest, ThePowerSwitchIsOnePerRuntimeAndAnnouncesChanges) {
    Runtime runtime;
    auto& power = VideoScreenPowerState::getInstance();
    EXPECT_EQ(&power, &VideoScreenPowerState::getInstance());
    EXPECT_TRUE(power.powerState());
    int heard = 0;
    auto sub = power.addEventListener(Text(VideoScreenPowerState::POWER_STATE_CHANGED), [&heard](Event&) { ++heard; });
    // The switch starts on, so this write is silent. Of the three writes only the first false
    // changes it, which gives the count of 1.
    power.setPowerState(true);
    power.setPowerState(false);
    power.setPowerState(false);
    EXPECT_EQ(heard, 1);
    // From here on getInstance answers for the newer Runtime, although the first still exists. Its
    // switch is on, while the one held in power was turned off.
    Runtime other;
    EXPECT_TRUE(VideoScreenPowerState::getInstance().powerState()) << "another client has its own switch";
}

TEST(VideoRecordsTest, KindCodesAndLiveFlagsAreExact) {
    sharedvideo::FlickrVideoInfo photo;
    EXPECT_FALSE(photo.hasType(sharedvideo::VideoInfo::YOUTUBE));
    EXPECT_FALSE(photo.hasType(sharedvideo::VideoInfo::RTMP));
    sharedvideo::YoutubeVideoInfo video;
    video.videoType = sharedvideo::VideoInfo::YOUTUBE;
    EXPECT_TRUE(video.hasType(sharedvideo::VideoInfo::YOUTUBE));
    // Only the exact lower-case text "true" counts as live; other spellings, "1" and the empty
    // text do not.
    for (const char* text : {"TRUE", "1", "", "false"}) {
        video.isLive = Text(text);
        EXPECT_FALSE(video.live()) << text;
    }
    video.isLive = Text("true");
    EXPECT_TRUE(video.live());
}

TEST(VideoRecordsTest, EventCopiesKeepTheirFields) {
    KalvoVideoEvents bare(Text(KalvoVideoEvents::KALVO_VIDEO_EVENT));
    EXPECT_EQ(bare.notification(), "");
    EXPECT_EQ(bare.videoId(), 0);
    EXPECT_TRUE(bare.content().isNull());

    auto content = makeObject();
    KalvoVideoEvents event(Text(KalvoVideoEvents::KALVO_VIDEO_EVENT), Text(KalvoVideoEvents::READY2PLAY), true, false,
                           9, Value(content));
    // clone hands back a general event, so the cast also checks that the copy has the derived
    // type. A class that did not override clone would give null here.
    auto copy = std::dynamic_pointer_cast<KalvoVideoEvents>(event.clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->notification(), "ready2play");
    EXPECT_EQ(copy->videoId(), 9);
    // The copy refers to the same content object, not to a duplicate, so a change made through one
    // event shows in the other.
    EXPECT_EQ(copy->content().asObject(), content);
    EXPECT_TRUE(copy->bubbles());

    VideoResponseEvent response(Text(VideoResponseEvent::KALVO_VIDEOROOM_RESPONSE), Text(VideoResponseEvent::ON_PLAY),
                                content);
    auto responseCopy = std::dynamic_pointer_cast<VideoResponseEvent>(response.clone());
    ASSERT_TRUE(responseCopy);
    EXPECT_EQ(responseCopy->responseType(), "onPlay");
    EXPECT_EQ(responseCopy->responseObject(), content);

    auto params = std::make_shared<WebcamParam>();
    VideoControlEvent control(Text(VideoControlEvent::VIDEO_CONTROL_EVENT), Text(VideoControlEvent::PLAY_URL), true,
                              false, Text("link"), params);
    auto controlCopy = std::dynamic_pointer_cast<VideoControlEvent>(control.clone());
    ASSERT_TRUE(controlCopy);
    EXPECT_EQ(controlCopy->subType, "playUrl");
    EXPECT_EQ(controlCopy->url, "link");
    EXPECT_EQ(controlCopy->params, params);
    EXPECT_TRUE(controlCopy->bubbles());
}

TEST(VideoRecordsTest, ControlSubTypesAreDistinctButThePowerSwitchIsOne) {
    // POWER_OFF_VIDEO has the same text as PAUSE_VIDEO, so a handler cannot tell them apart. It is
    // left out of the list below for that reason, as it would fail the pairwise check.
    EXPECT_STREQ(VideoControlEvent::PAUSE_VIDEO, VideoControlEvent::POWER_OFF_VIDEO);
    const std::vector<std::string> subTypes{
        VideoControlEvent::PLAYLIST,      VideoControlEvent::SHOW_ENTER_URL, VideoControlEvent::PLAY_URL,
        VideoControlEvent::PAUSE_VIDEO,   VideoControlEvent::GET_CONTROL,    VideoControlEvent::GET_MASTER_CONTROL,
        VideoControlEvent::RELEASE,       VideoControlEvent::RELEASE_MASTER, VideoControlEvent::CANCEL,
        VideoControlEvent::CANCEL_MASTER, VideoControlEvent::RELOAD_EPG,     VideoControlEvent::WEBCAM,
        VideoControlEvent::WEBCAM_MASTER, VideoControlEvent::RESET_SCREEN,   VideoControlEvent::SHOW_YOUR_VIDEO,
        VideoControlEvent::DEQUEUE_VIDEO, VideoControlEvent::OPEN_YOUTUBE,   VideoControlEvent::RECONNECT};
    // Starting j at i + 1 compares each pair once and never an entry with itself: 18 entries give
    // 153 comparisons. A new sub-type is covered only once it is added to the list.
    for (std::size_t i = 0; i < subTypes.size(); ++i)
        for (std::size_t j = i + 1; j < subTypes.size(); ++j) EXPECT_NE(subTypes[i], subTypes[j]) << subTypes[i];
}

TEST(VideoRecordsTest, AWebcamParamDefaultsToTheBroadcastValues) {
    WebcamParam param;
    EXPECT_EQ(param.microphonRate, 11u);
    EXPECT_EQ(param.webcamQuality, 0u);
    EXPECT_EQ(param.webcamBandWidth, 16384u);
    // The last five arguments are all of type Text, so swapping two of them would still compile.
    // Giving each a different value lets the checks below notice such a swap in the fields they
    // read.
    WebcamParam relay(22, 100, 900, Text("rtmp://h/app"), Text("app"), Text("id"), Text("srv"), Text("true"));
    EXPECT_EQ(relay.streamUrl, "rtmp://h/app");
    EXPECT_EQ(relay.SERVER, "srv");
    EXPECT_EQ(relay.isLive, "true");
}

}  // namespace
}  // namespace kalvo
