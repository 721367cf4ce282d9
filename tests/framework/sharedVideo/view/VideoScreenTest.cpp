/*
 * Drives a VideoScreen over a recording media layer and a hand-moved clock, and judges it by the
 * notifications it raises, the lines in the media log and the state string in VideoScreenState. A
 * test usually puts a record into the state, calls load(), lets the media layer report a
 * connection or a status code, and then reads those traces. Timed behaviour, such as the loading
 * poll or the wait before a resumption, runs when the test advances the loop. Table tests reuse
 * one screen, so they close it or clear the traces between cases. The webcam tests add an error
 * recorder to the same setup.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "framework/sharedVideo/events/KalvoVideoEvents.h"
#include "framework/sharedVideo/model/VideoControlErrors.h"
#include "framework/sharedVideo/model/VideoScreenPowerState.h"
#include "framework/sharedVideo/model/VideoScreenState.h"
#include "framework/sharedVideo/view/VideoScreen.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "support/client/CoreTest.h"
#include "support/client/RecordingMedia.h"
#include "support/client/RecordingNeighbours.h"

namespace kalvo::testing {
namespace {

using sharedVideo::VideoScreen;

// gtest builds a new fixture for each test, so the log, the events and the state start fresh. The
// members are initialised before the constructor body runs, which lets the body hand them to the
// screen.
class VideoScreenTest : public CoreTest {
protected:
    // The loop is installed and the user data is in the state before the screen is created. The
    // listeners come after that, so the lists hold what the screen raises from then on.
    VideoScreenTest() {
        platform::EventLoop::install(runtime, loop);
        auto data = std::make_shared<VideoClientUserData>();
        data->isrn = Text("1-412-0");
        data->videoAppId = Text("1-412-0_abc");
        state->videoClientUserData = data;
        screen = VideoScreen::create(state, nullptr, media);
        subscriptions.push_back(screen->addEventListener(Text(KalvoVideoEvents::KALVO_VIDEO_EVENT), [this](Event& e) {
            events.push_back(static_cast<KalvoVideoEvents&>(e).notification().str());
        }));
        // These two types are listened to by name and recorded with the prefix "plain ", so a
        // single list shows the order of both kinds of event.
        for (const char* plain : {VideoScreen::CONNECTED, VideoScreen::DISCONNECTED})
            subscriptions.push_back(screen->addEventListener(
                Text(plain), [this](Event& e) { events.push_back("plain " + e.type().str()); }));
    }
    // The screen is disposed in the destructor body, while the loop, the state and the event list
    // its listeners write to are still alive.
    ~VideoScreenTest() override { screen->dispose(); }

    // Puts a fresh record into the state without loading it. The record is returned so that a
    // caller can fill in more fields before load().
    template <class Info = sharedvideo::RtmpVideoInfo>
    std::shared_ptr<Info> record(const char* url, double type = sharedvideo::VideoInfo::RTMP) {
        auto info = std::make_shared<Info>();
        info->streamUrl = Text(url);
        info->videoType = type;
        state->setVideoInfo(info);
        return info;
    }

    // A recorded RTMP stream, opened and playing.
    RecordingMedia::Stream& playingRtmp(double durationSeconds = 60) {
        // The order matters: the record must be in the state before load(), and the connection
        // must be reported before there is a stream to return.
        record("rtmp://media.test/vod/clip1");
        screen->load();
        media->manager->connected();
        VideoMetaData meta;
        meta.duration = durationSeconds;
        // A duration of 0 sends no metadata at all, so the screen never learns a length; that is
        // how the live case is made.
        if (durationSeconds > 0) screen->onMetaData(meta);
        return *media->stream();
    }

    // A progressive file of 60 s whose download the loading poll watches.
    RecordingMedia::Stream& progressive(const char* url, double type, VideoMetaData meta = {}) {
        auto info = record(url, type);
        // The record counts milliseconds while VideoMetaData counts seconds, so both describe one
        // minute here.
        info->duration = 60000;
        screen->load();
        media->progressive->status("NetConnection.Connect.Success");
        auto& stream = *media->stream();
        // With a total of 1000 and a length of 60 s, each 100 loaded stand for 6 s of video.
        stream.total = 1000;
        // Metadata goes in only with a finite duration, so a caller can leave it out and have the
        // length come from the record alone.
        if (std::isfinite(meta.duration)) screen->onMetaData(meta);
        return stream;
    }

    // Matches a whole line anywhere in the log. The log grows until a test clears it, so a check
    // for absence also covers everything before the last clear.
    bool logged(const std::string& line) const {
        return std::find(media->log->begin(), media->log->end(), line) != media->log->end();
    }
    int count(const std::string& event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }

    // The manual clock stands still until advance() is called, so a limit can be tested to the
    // millisecond without waiting.
    std::shared_ptr<platform::EventLoop> loop =
        std::make_shared<platform::EventLoop>(std::make_shared<platform::ManualClock>(), 3);
    std::shared_ptr<VideoScreenState> state = std::make_shared<VideoScreenState>();
    std::shared_ptr<RecordingMedia> media = std::make_shared<RecordingMedia>();
    std::shared_ptr<VideoScreen> screen;
    std::vector<std::string> events;
    std::vector<Subscription> subscriptions;
};

// The whole list of events is compared, which also shows that an RTMP stream raises no plain
// connected event. The name given with the connection, "clip1_hd", is what gets played, not the
// last part of the address, and playing starts without any metadata.
TEST_F(VideoScreenTest, AnRtmpStreamOpensWithAShortBufferAndIsReadyToPlay) {
    record("rtmp://media.test/vod/clip1");
    screen->load();
    EXPECT_EQ(state->videoState().str(), VideoScreenState::BUFFERING);
    EXPECT_TRUE(logged("makeNCManager rtmpStream"));
    EXPECT_TRUE(logged("connectToURL rtmp://media.test/vod/clip1"));
    media->manager->connected(Text("clip1_hd"));
    EXPECT_TRUE(logged("bufferTime 0.1"));
    EXPECT_TRUE(logged("play clip1_hd"));
    EXPECT_EQ(events, std::vector<std::string>{KalvoVideoEvents::READY2PLAY});
    EXPECT_EQ(state->videoState().str(), VideoScreenState::PLAYING);
}

TEST_F(VideoScreenTest, PlayOrderPositionsSeekInWholeSecondsAboveTwentyMilliseconds) {
    struct Case {
        double ms;
        const char* seek;
        int playNow;
    };
    // Milliseconds are rounded up to whole seconds: 21 ms gives "seek 1" and 1001 ms gives "seek
    // 2". 15 ms is too small to seek but still starts playing, while 0 does neither.
    for (const Case& c : {Case{0, nullptr, 0}, Case{15, nullptr, 1}, Case{21, "seek 1", 1}, Case{1001, "seek 2", 1}}) {
        SCOPED_TRACE(c.ms);
        playingRtmp();
        events.clear();
        media->log->clear();
        screen->setPlayTime(c.ms);
        // Any line that begins with "seek" counts, so a case that expects no seek also fails on a
        // seek to some other position.
        const bool sought = std::any_of(media->log->begin(), media->log->end(),
                                        [](const std::string& l) { return l.rfind("seek", 0) == 0; });
        EXPECT_EQ(sought, c.seek != nullptr);
        if (c.seek) {
            EXPECT_TRUE(logged(c.seek));
        }
        EXPECT_EQ(count(KalvoVideoEvents::PLAY_IMMEDIATELY), c.playNow);
        // Closing ends this case's stream, so the next playingRtmp() loads from a closed screen.
        screen->close();
    }
}

// A position given after the connection but before the metadata is kept and carried out when the
// metadata arrives. It is used up by that: the same metadata sent again leaves the log empty, so a
// repeated message does not throw the viewer back to 12 s.
TEST_F(VideoScreenTest, APlayOrderBeforeTheMetadataWaitsForTheFirstOfThem) {
    record("rtmp://media.test/vod/clip1");
    screen->load();
    media->manager->connected();
    screen->setPlayTime(12000);
    EXPECT_FALSE(logged("seek 12"));
    VideoMetaData meta;
    meta.duration = 60;
    screen->onMetaData(meta);
    EXPECT_TRUE(logged("seek 12"));
    media->log->clear();
    screen->onMetaData(meta);
    EXPECT_TRUE(media->log->empty());
}

TEST_F(VideoScreenTest, KeyframeOffsetsTakeTheFirstKeyframeAtOrAfterThePosition) {
    VideoMetaData meta;
    meta.hasKeyframes = true;
    meta.times = {0, 2, 4, 6};
    meta.filepositions = {100, 500, 980, 1500};
    struct Case {
        double ms;
        double offset;
    };
    // The times are in seconds and the position in milliseconds. 3500 ms is 3.5 s, whose next
    // keyframe is at 4 s with offset 980; exactly 4000 ms takes that same keyframe. 7000 ms lies
    // behind the last one at 6 s and falls back to its offset, 1500.
    for (const Case& c : {Case{3500, 980}, Case{4000, 980}, Case{7000, 1500}, Case{0, 100}}) {
        EXPECT_EQ(VideoScreen::findStartTime(&meta, c.ms), c.offset) << c.ms;
    }
    // Without metadata, or with keyframes announced but empty lists, the offset is 0, the start of
    // the file.
    EXPECT_EQ(VideoScreen::findStartTime(nullptr, 3500), 0);
    VideoMetaData empty;
    empty.hasKeyframes = true;
    EXPECT_EQ(VideoScreen::findStartTime(&empty, 3500), 0);
}

// The stream is told to play and then paused at once, so data loads while no picture runs. The
// poll compares the loaded share of the length with the 3 s buffer and raises READY2PLAY when the
// share is larger.
TEST_F(VideoScreenTest, AProgressiveFileIsHeldPausedAndPolledEveryHalfSecondUntilBuffered) {
    auto& stream = progressive("https://files.test/v.flv", sharedvideo::VideoInfo::YOUTUBE);
    EXPECT_EQ(events, std::vector<std::string>{"plain connected"});
    EXPECT_TRUE(logged("connect null"));
    EXPECT_TRUE(logged("bufferTime 3"));
    EXPECT_TRUE(logged("play https://files.test/v.flv"));
    EXPECT_EQ(media->log->back(), "pause");
    // 60 s × 50/1000 = 3 s is not more than the buffer.
    stream.loaded = 50;
    loop->advance(500);
    EXPECT_EQ(count(KalvoVideoEvents::READY2PLAY), 0);
    // 60 s × 60/1000 = 3.6 s is more than the buffer, but that is noticed only at the next poll:
    // nothing after 499 ms, the event at 500 ms.
    stream.loaded = 60;
    loop->advance(499);
    EXPECT_EQ(count(KalvoVideoEvents::READY2PLAY), 0);
    loop->advance(1);
    EXPECT_EQ(count(KalvoVideoEvents::READY2PLAY), 1);
    // Ten more poll intervals pass without a second event, so being ready is reported once per
    // load.
    loop->advance(5000);
    EXPECT_EQ(count(KalvoVideoEvents::READY2PLAY), 1);
}

TEST_F(VideoScreenTest, AProgressiveFileIsRepositionedByRequestingItAgain) {
    VideoMetaData meta;
    meta.duration = 60;
    meta.hasKeyframes = true;
    meta.times = {0, 2, 4, 6};
    meta.filepositions = {100, 500, 980, 1500};
    struct Case {
        const char* url;
        double type;
        const char* play;
    };
    // 3500 ms becomes keyframe offset 980 for the YOUTUBE type, joined with "?" or, where the
    // address already has a query, with "&". An http address with the RTMP type gets the position
    // itself in milliseconds instead of a file offset.
    for (const Case& c :
         {Case{"https://files.test/v.flv", sharedvideo::VideoInfo::YOUTUBE, "play https://files.test/v.flv?start=980"},
          Case{"https://files.test/v?id=7", sharedvideo::VideoInfo::YOUTUBE,
               "play https://files.test/v?id=7&start=980"},
          Case{"http://files.test/v.flv", sharedvideo::VideoInfo::RTMP,
               "play http://files.test/v.flv?position=3500"}}) {
        SCOPED_TRACE(c.url);
        auto& stream = progressive(c.url, c.type, meta);
        events.clear();
        screen->setPlayTime(3500);
        EXPECT_TRUE(logged(c.play));
        // 100 of 1000 is 6 s of the 60 s file, enough for the next poll to start playing. After a
        // play order the poll raises PLAY_IMMEDIATELY.
        stream.loaded = 100;
        loop->advance(500);
        EXPECT_EQ(count(KalvoVideoEvents::PLAY_IMMEDIATELY), 1);
        screen->close();
    }
}

// The metadata's 10 s decide here, not the 60 000 ms in the record: 20 s would still lie inside
// the record's length. The end is reported once and the state goes back to INITIALIZED.
TEST_F(VideoScreenTest, APositionBeyondTheEndOfAnRtmpTypedFileClosesThePlayer) {
    VideoMetaData meta;
    meta.duration = 10;
    progressive("https://files.test/v.flv", sharedvideo::VideoInfo::RTMP, meta);
    screen->setPlayTime(20000);
    loop->advance(500);
    EXPECT_EQ(count(KalvoVideoEvents::VIDEO_STOPPED), 1);
    EXPECT_EQ(state->videoState().str(), VideoScreenState::INITIALIZED);
}

// A lost connection is resumed after 3000 ms. The shared video is taken to have run on meanwhile,
// so the new stream is placed by elapsed time and not by the 4 s the old stream had reached.
TEST_F(VideoScreenTest, ALostConnectionInALongStreamResumesAtTheEstimatedPosition) {
    screen->setStartOffset(12000);
    auto& first = playingRtmp(60);
    loop->advance(4000);
    first.position = 4;
    media->rtmp->status("NetConnection.Connect.Closed");
    loop->advance(2999);
    EXPECT_FALSE(logged("resume"));
    loop->advance(1);
    EXPECT_TRUE(logged("resume"));
    // The manager has the connection back: a new stream, placed where the shared video is now.
    media->rtmp->status("NetConnection.Connect.Success");
    ASSERT_EQ(media->streams.size(), 2u);
    // The count stays at the one event from the first connection: a resumed stream does not
    // announce itself as ready again.
    EXPECT_EQ(count(KalvoVideoEvents::READY2PLAY), 1);
    VideoMetaData meta;
    meta.duration = 60;
    screen->onMetaData(meta);
    // 7000 ms since the load plus the 12 000 ms of the play order.
    EXPECT_TRUE(logged("seek 19"));
}

TEST_F(VideoScreenTest, ShortLiveOrEndingStreamsAreNotResumed) {
    struct Case {
        const char* name;
        double duration;
        double position;
    };
    // The last case has 4 s left of 60. The live case has no known length, because playingRtmp(0)
    // sends no metadata.
    for (const Case& c : {Case{"five seconds", 5, 0}, Case{"live", 0, 0}, Case{"near its end", 60, 56}}) {
        SCOPED_TRACE(c.name);
        media->log->clear();
        auto& stream = playingRtmp(c.duration);
        stream.position = c.position;
        media->rtmp->status("NetConnection.Connect.Closed");
        // Well past the 3000 ms after which a resumable stream would have resumed.
        loop->advance(10000);
        EXPECT_FALSE(logged("resume"));
        screen->close();
    }
}

// The first half shows that close() withdraws the waiting resumption, so a closed screen stays
// closed. The second half loses the connection again and again without a success in between.
TEST_F(VideoScreenTest, CloseCancelsAPendingResumptionAndLossesInARowAreBounded) {
    playingRtmp(60);
    media->rtmp->status("NetConnection.Connect.Closed");
    screen->close();
    loop->advance(10000);
    EXPECT_FALSE(logged("resume"));
    EXPECT_EQ(state->videoState().str(), VideoScreenState::INITIALIZED);

    playingRtmp(60);
    int resumed = 0;
    // Two losses more than the limit, so the test would see a resumption beyond it.
    for (int loss = 0; loss < VideoScreen::MAX_RESUMPTIONS + 2; ++loss) {
        // Clearing here makes logged("resume") answer for this loss alone.
        media->log->clear();
        media->rtmp->status("NetConnection.Connect.Closed");
        loop->advance(3000);
        resumed += logged("resume") ? 1 : 0;
    }
    EXPECT_EQ(resumed, VideoScreen::MAX_RESUMPTIONS);
}

TEST_F(VideoScreenTest, AFullBufferLetterboxesOnlyASixteenByNinePicture) {
    struct Case {
        double width;
        double height;
        double y;
        double surfaceHeight;
        uint32_t background;
    };
    // At a width of 440, 16:9 gives 440 × 9/16 = 247.5, rounded to 248; the remaining 330 − 248 =
    // 82 are split into 41 above and below, on black. 320 × 240 is 4:3 like the 440 × 330 surface
    // and fills it.
    for (const Case& c : {Case{640, 360, 41, 248, 0x000000}, Case{320, 240, 0, 330, 0xFFFFFF}}) {
        SCOPED_TRACE(c.width);
        auto& stream = playingRtmp();
        VideoMetaData meta;
        meta.duration = 60;
        meta.width = c.width;
        meta.height = c.height;
        // playingRtmp() has already sent metadata without a picture size; this second message
        // supplies it before the buffer fills.
        screen->onMetaData(meta);
        stream.status("NetStream.Buffer.Full");
        EXPECT_EQ(screen->video()->y(), c.y);
        EXPECT_EQ(screen->video()->width(), 440);
        EXPECT_EQ(screen->video()->height(), c.surfaceHeight);
        EXPECT_TRUE(screen->video()->visible());
        EXPECT_EQ(screen->backgroundColor(), c.background);
        screen->close();
    }
}

// An empty buffer alone is only a stall. It means the end when a Play.Stop came before it, and an
// earlier stall must not use up or spoil that rule, so each sequence ends the video exactly once.
TEST_F(VideoScreenTest, StopThenEmptyBufferEndsTheVideoAlsoAfterAStall) {
    struct Case {
        const char* name;
        std::vector<const char*> codes;
    };
    for (const Case& c :
         {Case{"plain", {"NetStream.Play.Stop", "NetStream.Buffer.Empty"}},
          Case{"after a stall",
               {"NetStream.Buffer.Empty", "NetStream.Buffer.Full", "NetStream.Play.Stop", "NetStream.Buffer.Empty"}}}) {
        SCOPED_TRACE(c.name);
        auto& stream = playingRtmp();
        events.clear();
        for (const char* code : c.codes) stream.status(code);
        EXPECT_EQ(count(KalvoVideoEvents::VIDEO_STOPPED), 1);
        EXPECT_EQ(state->videoState().str(), VideoScreenState::INITIALIZED);
        EXPECT_TRUE(logged("stream close"));
    }
}

TEST_F(VideoScreenTest, CloseWhileTheScreensAreOffKeepsThePowerOffState) {
    playingRtmp();
    state->setVideoState(Text(VideoScreenState::POWER_OFF));
    // The power state is a singleton shared by all tests in the process, so it is switched on
    // again at the end. EXPECT does not leave the test on failure, so that last line is still
    // reached.
    VideoScreenPowerState::getInstance().setPowerState(false);
    screen->close();
    EXPECT_EQ(state->videoState().str(), VideoScreenState::POWER_OFF);
    VideoScreenPowerState::getInstance().setPowerState(true);
}

// An empty address and addresses with other schemes are turned away before either kind of
// connection is opened. The player reports VIDEO_STOPPED as its only event, so listeners learn
// that nothing will play.
TEST_F(VideoScreenTest, RecordsWithoutAPlayableAddressCloseThePlayer) {
    for (const char* url : {"", "file:///etc/passwd", "javascript:alert(1)"}) {
        SCOPED_TRACE(url);
        events.clear();
        record(url);
        screen->load();
        EXPECT_EQ(events, std::vector<std::string>{KalvoVideoEvents::VIDEO_STOPPED});
        EXPECT_FALSE(logged("makeNCManager rtmpStream"));
        EXPECT_FALSE(logged("connect null"));
    }
}

// The volume line is the only thing the media layer sees, so the stream itself is not paused and
// keeps its place in the shared video. The earlier volume is remembered and comes back with
// unPauseVideo().
TEST_F(VideoScreenTest, PauseMutesAndHidesWhileTheStreamRunsOn) {
    playingRtmp();
    screen->setVolume(0.4);
    media->log->clear();
    screen->pauseVideo();
    EXPECT_EQ(state->videoState().str(), VideoScreenState::PAUSED);
    EXPECT_EQ(*media->log, std::vector<std::string>{"volume 0"});
    EXPECT_EQ(count(KalvoVideoEvents::VIDEO_STOPPED), 1);
    screen->unPauseVideo();
    EXPECT_EQ(screen->volume(), 0.4);
    EXPECT_EQ(state->videoState().str(), VideoScreenState::PLAYING);
}

// The count is kept in the screen and returned by each call, starting at 1.
TEST_F(VideoScreenTest, BandwidthChecksAreCounted) {
    EXPECT_EQ(screen->onBWCheck(), 1);
    EXPECT_EQ(screen->onBWCheck(), 2);
    EXPECT_EQ(screen->onBWCheck(), 3);
}

// Adds what a broadcaster needs: an error manager that records into errors, the text for missing
// devices, and camera settings on the screen.
class VideoWebcamTest : public VideoScreenTest {
protected:
    VideoWebcamTest() {
        facade->createContext(Text(contexts::ErrorManager), Text(), {},
                              {std::make_shared<usertest::ErrorManager>(errors)});
        auto bundle = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("world"));
        bundle->set(Text("errorNoWebcam"), Value(Text("microphone {0}, camera {1}")));
        platform::ResourceManager::getInstance().addResourceBundle(bundle);
        state->isBroadcaster = true;
        // The numbers show up in the log as "mic rate 22" and "camera quality 900 100", so the
        // last two are passed on in reverse order.
        screen->webcamParam = std::make_shared<WebcamParam>(22, 100, 900);
    }
    std::vector<std::string> errors;
};

// The two identifiers from the user data have separate jobs: 1-412-0 is appended to the server
// address, and 1-412-0_abc names the published stream. The state is PLAYING once connected, but
// PLAY_IMMEDIATELY waits until the server confirms the publishing.
TEST_F(VideoWebcamTest, TheOwnCameraIsPublishedLiveUnderTheScreenId) {
    screen->initWebCam(Text("rtmp://media.test/live"));
    EXPECT_TRUE(logged("connectToURL rtmp://media.test/live/1-412-0"));
    media->manager->connected();
    for (const char* line : {"camera mode 440x330 15", "camera quality 900 100", "echo on", "mic rate 22",
                             "mic gain 40", "attachCamera cam", "attachAudio mic", "publish 1-412-0_abc live"})
        EXPECT_TRUE(logged(line)) << line;
    EXPECT_EQ(events, std::vector<std::string>{KalvoVideoEvents::REQUEST_WEBCAM});
    EXPECT_EQ(state->videoState().str(), VideoScreenState::PLAYING);
    media->stream()->status("NetStream.Publish.Start");
    EXPECT_EQ(count(KalvoVideoEvents::PLAY_IMMEDIATELY), 1);
}

TEST_F(VideoWebcamTest, AMissingDeviceOrADeniedCameraEndsTheBroadcast) {
    media->cam = nullptr;
    screen->initWebCam(Text("rtmp://media.test/live"));
    media->manager->connected();
    // The missing camera fills {1} with ERROR, while the microphone that was found keeps its name.
    EXPECT_EQ(errors, std::vector<std::string>{"showErrorText 10 microphone mic, camera ERROR"});
    EXPECT_EQ(events, std::vector<std::string>{KalvoVideoEvents::WEBCAM_ERROR});
    EXPECT_EQ(state->videoState().str(), VideoScreenState::INITIALIZED);
    // The devices are checked before a stream is made, so a failed broadcast leaves none behind.
    EXPECT_FALSE(logged("createStream"));

    media->cam = std::make_shared<RecordingMedia::Camera>(media->log);
    media->cam->isMuted = true;
    events.clear();
    screen->initWebCam(Text("rtmp://media.test/live"));
    media->manager->connected();
    EXPECT_TRUE(logged("privacy settings"));
    // With a muted camera the privacy settings are shown first; the broadcast ends when the camera
    // reports that access stays denied.
    media->cam->dispatchEvent(std::make_shared<NetStatusEvent>(Text(NetStatusEvent::STATUS), Text("Camera.Muted")));
    EXPECT_EQ(count(KalvoVideoEvents::WEBCAM_ERROR), 1);
    EXPECT_EQ(state->videoState().str(), VideoScreenState::INITIALIZED);
}

// The same failure has two outcomes. A viewer is left with the error state and no event; a
// broadcaster gets WEBCAM_ERROR and a screen that is back at INITIALIZED.
TEST_F(VideoWebcamTest, AnUnreachableMediaServerIsAnErrorStateAndEndsOnlyABroadcast) {
    record("rtmp://media.test/vod/clip1");
    state->isBroadcaster = false;
    screen->load();
    screen->onConnectError();
    EXPECT_EQ(state->videoState().str(), VideoControlErrors::DEFAULT_ERROR);
    EXPECT_TRUE(events.empty());

    state->isBroadcaster = true;
    screen->initWebCam(Text("rtmp://media.test/live"));
    screen->onConnectError();
    EXPECT_EQ(state->videoState().str(), VideoScreenState::INITIALIZED);
    EXPECT_EQ(events, std::vector<std::string>{KalvoVideoEvents::WEBCAM_ERROR});
}

TEST_F(VideoScreenTest, TheClientsOwnLayerReportsThatNothingConnects) {
    // A second screen on the same state, with the media layer that cannot connect. The fixture
    // disposes only its own screen, so this one is disposed in the test.
    auto own = VideoScreen::create(state, nullptr, std::make_shared<UnavailableMediaLayer>());
    record("rtmp://media.test/vod/clip1");
    own->load();
    loop->advance(1);
    EXPECT_EQ(state->videoState().str(), VideoControlErrors::DEFAULT_ERROR);
    own->dispose();
}

}  // namespace
}  // namespace kalvo::testing
