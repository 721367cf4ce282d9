/*
 * Plays a shared video, a photo or the user's own webcam broadcast on one screen and reports
 * progress as KalvoVideoEvents. load() parses the address and connects; the connection's status
 * then leads to loadStream(), or to startWebcamCast() for a broadcaster. From there the stream's
 * status codes and metadata move the shared VideoScreenState along and raise the notifications. A
 * position set before the metadata arrives waits in playTime_ and is applied by onMetaData().
 * close() ends the content but leaves the screen usable for another load(), while dispose() gives
 * up the shared state as well.
 */
#include "framework/sharedVideo/view/VideoScreen.h"

#include <cmath>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/loader/QueuedLoader.h"
#include "framework/sharedVideo/events/KalvoVideoEvents.h"
#include "framework/sharedVideo/model/RtmpStreamParser.h"
#include "framework/sharedVideo/model/VideoControlErrors.h"
#include "framework/sharedVideo/model/VideoScreenPowerState.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/net/URLRequest.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/logging/LogLevel.h"
#include "texts/Shared.texts.h"
#include "texts/Texts.gen.h"
#include "uikit/view/windows/KalvoAlert.h"

namespace kalvo::sharedVideo {

using platform::EventLoop;

namespace {

constexpr double kRtmpBufferSeconds = 0.1;
// Also the threshold of the loading poll, which compares the seconds loaded so far with the
// stream's buffer time.
constexpr double kProgressiveBufferSeconds = 3;
constexpr double kShortestResumedMs = 5000;
// A 16:9 picture of this size is letterboxed rather than stretched.
constexpr double kLetterboxWidth = 640;
constexpr double kLetterboxHeight = 360;

// Without an available error manager the message is dropped silently.
void showError(int32_t level, const Text& text) {
    if (auto errors = Contexts::getInstance().availableContext(contexts::ErrorManager))
        errors->as<IErrorManager>().showErrorText(level, text);
}

// A query joins the address with "&", or starts with "?" when it has none.
std::string withQuery(const Text& address, std::string_view part) {
    std::string out = address.isNull() ? std::string() : address.str();
    out += out.find('?') == std::string::npos ? '?' : '&';
    out += part;
    return out;
}

}  // namespace

// Only create() adds the background and sets the size, so a screen built by the constructor alone
// has neither.
VideoScreen::VideoScreen(std::shared_ptr<VideoScreenState> state, std::shared_ptr<IQueue> loadingQue,
                         std::shared_ptr<IMediaLayer> media)
    : videoScreenState_(std::move(state)), loadingQue_(std::move(loadingQue)), media_(std::move(media)) {
    setName(Text("videoScreen"));
    bgSprite_->setName(Text("videoScreenBackground"));
    webcamParam->isLive = Text("");
}

std::shared_ptr<VideoScreen> VideoScreen::create(std::shared_ptr<VideoScreenState> state,
                                                 std::shared_ptr<IQueue> loadingQue, std::shared_ptr<IMediaLayer> media,
                                                 double width, double height) {
    auto screen = std::make_shared<VideoScreen>(std::move(state), std::move(loadingQue), std::move(media));
    screen->addChild(screen->bgSprite_);
    screen->setSize(width, height);
    return screen;
}

VideoScreen::~VideoScreen() = default;

double VideoScreen::now() const {
    return EventLoop::current().getTimer();
}

// False also when there is a state but no video info, since the cast of a null pointer gives null.
bool VideoScreen::isPhoto() const {
    return videoScreenState_ &&
           dynamic_cast<sharedvideo::FlickrVideoInfo*>(videoScreenState_->videoInfo().get()) != nullptr;
}

bool VideoScreen::hasType(double code) const {
    return videoScreenState_ && videoScreenState_->videoInfo() && videoScreenState_->videoInfo()->hasType(code);
}

void VideoScreen::notify(const char* notification) {
    dispatchEvent(
        std::make_shared<KalvoVideoEvents>(Text(KalvoVideoEvents::KALVO_VIDEO_EVENT), Text(notification), true));
}

// The colour is remembered so that setSize() can repaint the background without choosing one.
void VideoScreen::drawBackground(uint32_t color) {
    bgColor_ = color;
    bgSprite_->graphics().clear();
    bgSprite_->graphics().beginFill(color);
    bgSprite_->graphics().drawRect(0, 0, videoWidth_, videoHeight_);
    bgSprite_->graphics().endFill();
}

// Puts an existing surface back to the top at full size, which also undoes a letterbox layout
// until the next full buffer sets it again.
void VideoScreen::setSize(double width, double height) {
    videoWidth_ = width;
    videoHeight_ = height;
    drawBackground(bgColor_);
    if (video_) layoutSurface(0, width, height);
}

// Uses video_ unchecked, so prepareSurface() must have run before.
void VideoScreen::layoutSurface(double y, double width, double height) {
    surfaceWidth_ = width;
    surfaceHeight_ = height;
    video_->setY(y);
    // The surface's own opaque background stands for its picture.
    video_->graphics().clear();
    video_->graphics().beginFill(0x000000);
    video_->graphics().drawRect(0, 0, width, height);
    video_->graphics().endFill();
}

// The surface is created once and reused by later loads. It starts hidden and is shown when a
// stream has a picture to show or the webcam goes out.
void VideoScreen::prepareSurface() {
    if (video_) {
        clearSurface();
        return;
    }
    video_ = std::make_shared<platform::Sprite>();
    video_->setName(Text("videoSurface"));
    video_->setVisible(false);
    layoutSurface(0, videoWidth_, videoHeight_);
    addChild(video_);
}

void VideoScreen::clearSurface() {
    // Nothing decodes pictures onto the surface here, so clearing leaves its background.
}

void VideoScreen::load() {
    prepareSurface();
    drawBackground(0xFFFFFF);
    // Stays true until the RTMP connection stands; meanwhile reconnectTest() refuses to resume, so
    // a connection that closes while loading is not retried.
    streamIsLoading_ = true;
    isReconnecting_ = false;
    playTime_ = 0;
    resumptions_ = 0;
    // A resumption or poll of the previous content must not act on the new one.
    reConnectionTimer_.reset();
    loadingTimer_.reset();
    const auto& info = videoScreenState_ ? videoScreenState_->videoInfo() : nullptr;
    // Content without a playable address ends like a finished video: close() resets the state and
    // raises VIDEO_STOPPED.
    if (!info || info->streamUrl.isNull() || !RtmpStreamParser::isPlayableAddress(info->streamUrl.view())) {
        close();
        return;
    }
    const auto parsed = RtmpStreamParser::origParseURL(info->streamUrl);
    isRtmp = parsed.isRTMP;
    streamName_ = parsed.streamName;
    startTime_ = now();
    // A photo needs no connection: loadStream() goes straight to the image loader, which uses the
    // parsed stream name as its address.
    if (isPhoto()) {
        notify(KalvoVideoEvents::READY2PLAY);
        loadStream();
    } else {
        connect();
    }
    // onMetaData() looks for this state: it moves an RTMP stream from BUFFERING to PLAYING and
    // keeps a progressive one paused.
    videoScreenState_->setVideoState(Text(VideoScreenState::BUFFERING));
}

// Closes but keeps the object, because connect() uses the same one again for progressive content.
void VideoScreen::closeConnection() {
    if (connection_) connection_->close();
}

// RTMP gets a fresh connection manager each time, after the old one is disposed, and a null
// address falls back to the shared video's own. Progressive content needs no server session, so
// one connection object is enough for every load.
void VideoScreen::connect(Text address) {
    closeConnection();
    if (isRtmp) {
        if (netConnectionManager_) netConnectionManager_->dispose();
        netConnectionManager_ = media_->makeNCManager(Text(KalvoNCManager::RTMP_STREAM));
        netConnectionManager_->setMyParent(std::dynamic_pointer_cast<VideoScreen>(shared_from_this()));
        netConnectionManager_->connectToURL(address.isNull() ? videoScreenState_->videoInfo()->streamUrl : address);
        return;
    }
    if (!connection_) connection_ = media_->makeConnection();
    // Listening starts before connect(), so a success reported from within that call is not
    // missed; that success is what starts loadStream().
    connectionStatus_ = connection_->addEventListener(
        Text(NetStatusEvent::NET_STATUS), weakly(weakOf(this), [](VideoScreen* self, Event& event) {
            self->httpNetStatusHandler(static_cast<NetStatusEvent&>(event).code());
        }));
    connection_->connect(Text());
}

// Takes over a connection that already stands, so the stream is started here and not by a status
// event. A null or empty stream name keeps the one load() parsed.
void VideoScreen::ncConnected(std::shared_ptr<NetConnectionSmart> connection, Text streamName) {
    if (!streamName.isNull() && !streamName.empty()) streamName_ = std::move(streamName);
    connection_ = std::move(connection);
    if (connection_) {
        connectionStatus_ = connection_->addEventListener(
            Text(NetStatusEvent::NET_STATUS), weakly(weakOf(this), [](VideoScreen* self, Event& event) {
                self->rtmpNetStatusHandler(static_cast<NetStatusEvent&>(event).code());
            }));
    }
    streamIsLoading_ = false;
    if (videoScreenState_->isBroadcaster) {
        startWebcamCast();
    } else {
        loadStream();
    }
}

// A viewer only gets the error state. A broadcaster's stream and connection are also torn down,
// and an alert is shown.
void VideoScreen::onConnectError() {
    if (!videoScreenState_) return;
    videoScreenState_->setVideoState(Text(VideoControlErrors::DEFAULT_ERROR));
    if (!videoScreenState_->isBroadcaster) return;
    streamDeviceError(Text("media server unreachable"));
    KalvoAlert::show(LogLevel::USER, Text("media server seems to be unavailable"));
}

// The subscription goes first, so that closing the stream cannot bring a late status back into
// streamStatusHandler() and be taken for the end of the next content.
void VideoScreen::dropStream() {
    streamStatus_.reset();
    if (stream_) stream_->close();
    stream_.reset();
}

void VideoScreen::loadStream() {
    clearSurface();
    // Both flags describe the previous stream's end and must not make the new one look finished at
    // its first empty buffer.
    hasStoppedFlag_ = false;
    buffercurrentlyEmpty_ = false;
    if (isPhoto()) {
        loadFlickrImage();
        return;
    }
    dropStream();
    auto underlying = connection_ ? connection_->connection() : nullptr;
    if (!underlying) return;
    stream_ = underlying->createStream();
    if (!stream_) return;
    streamStatus_ = stream_->addEventListener(Text(NetStatusEvent::NET_STATUS),
                                              weakly(weakOf(this), [](VideoScreen* self, Event& event) {
                                                  self->streamStatusHandler(static_cast<NetStatusEvent&>(event).code());
                                              }));
    // As the stream's client, this screen receives the metadata through onMetaData().
    stream_->setClient(std::dynamic_pointer_cast<VideoScreen>(shared_from_this()));
    stream_->setVolume(volume_);
    video_->setVisible(false);
    // Cleared for each new stream, so that its first metadata applies the waiting playTime_ again.
    hasMetadataReceived_ = false;
    if (isRtmp) {
        stream_->setBufferTime(kRtmpBufferSeconds);
        stream_->play(streamName_);
        // A first load announces itself, while a resumed one only works out its position. With
        // startTime_ 10000, startOffset_ 5000 and a clock at 40000, playTime_ becomes 35000 ms,
        // and the next metadata seeks to second 35.
        if (!isReconnecting_) {
            notify(KalvoVideoEvents::READY2PLAY);
        } else {
            // Where the shared video is now: the time since it was loaded from where it started.
            playTime_ = now() - startTime_ + startOffset_;
            isReconnecting_ = false;
        }
        videoScreenState_->setVideoState(Text(VideoScreenState::PLAYING));
        return;
    }
    stream_->setBufferTime(kProgressiveBufferSeconds);
    stream_->play(streamName_);
    playTime_ = 0;
    // Playing and then pausing lets the download run while the picture waits; the loading poll
    // decides when enough has arrived to announce it.
    stream_->pause();
    startLoadingTimer();
}

// Drops the listeners and content of an earlier photo first, so a slow old load cannot replace the
// new picture.
void VideoScreen::loadFlickrImage() {
    flickrEvents_.clear();
    if (flickrLoader_) flickrLoader_->unload();
    flickrLoader_ = std::make_shared<QueuedLoader>(loadingQue_);
    const auto& info = flickrLoader_->contentLoaderInfo();
    flickrEvents_.push_back(info->addEventListener(
        Text(Event::COMPLETE), weakly(weakOf(this), [](VideoScreen* self, Event&) { self->onFlickrImageLoaded(); })));
    // A failed load shows nothing and raises nothing.
    flickrEvents_.push_back(
        info->addEventListener(Text(IOErrorEvent::IO_ERROR),
                               weakly(weakOf(this), [](VideoScreen* self, Event&) { self->flickrEvents_.clear(); })));
    // Started last, once both listeners are in place.
    flickrLoader_->load(URLRequest(streamName_.str()));
}

void VideoScreen::onFlickrImageLoaded() {
    flickrEvents_.clear();
    if (!flickrLoader_) return;
    if (loadedFlickrImage_) removeChild(loadedFlickrImage_);
    loadedFlickrImage_ = flickrLoader_->content();
    if (!loadedFlickrImage_) return;
    addChild(loadedFlickrImage_);
    // The scale must be 1 while measuring, as width and height would otherwise include an earlier
    // scaling.
    loadedFlickrImage_->setScaleX(1);
    loadedFlickrImage_->setScaleY(1);
    const double w = loadedFlickrImage_->width();
    const double h = loadedFlickrImage_->height();
    // An empty picture would divide by zero. Otherwise the smaller ratio wins: if the width allows
    // 0.5 and the height 0.4, the photo is scaled by 0.4 and centred in the spare width.
    if (w > 0 && h > 0) {
        // One factor for both axes, so the whole photo shows; small ones are enlarged.
        const double factor =
            PRESENTATION_WIDTH / w <= PRESENTATION_HEIGHT / h ? PRESENTATION_WIDTH / w : PRESENTATION_HEIGHT / h;
        loadedFlickrImage_->setScaleX(factor);
        loadedFlickrImage_->setScaleY(factor);
        loadedFlickrImage_->setX(std::round((PRESENTATION_WIDTH - w * factor) / 2));
        loadedFlickrImage_->setY(std::round((PRESENTATION_HEIGHT - h * factor) / 2));
    }
    notify(KalvoVideoEvents::PLAY_IMMEDIATELY);
    setSize(PRESENTATION_WIDTH, PRESENTATION_HEIGHT);
}

// Before the metadata the position is only stored and onMetaData() applies it; zero or less never
// causes a seek.
void VideoScreen::setPlayTime(double ms) {
    playTime_ = ms;
    if (hasMetadataReceived_ && ms > 0) loadFromPosition(ms);
}

// RTMP seeks within the running stream, in whole seconds rounded up: 1500 ms seeks to 2, and 20 ms
// or less is not worth a seek. Progressive content is requested again from the server with the
// position in the query, then polled until enough is loaded. The query is built from the unchanged
// streamName_, so repeated seeks do not pile up parameters.
void VideoScreen::loadFromPosition(double ms) {
    if (isRtmp) {
        if (ms > 20 && stream_) stream_->seek(std::ceil(ms / 1000));
        notify(KalvoVideoEvents::PLAY_IMMEDIATELY);
        return;
    }
    if (stream_ && hasType(sharedvideo::VideoInfo::YOUTUBE)) {
        stream_->play(Text(
            withQuery(streamName_, "start=" + numberToString(findStartTime(metadata_ ? &*metadata_ : nullptr, ms)))));
    } else if (stream_ && hasType(sharedvideo::VideoInfo::RTMP)) {
        stream_->play(Text(withQuery(streamName_, "position=" + numberToString(ms))));
    }
    startLoadingTimer();
}

// Turns a time into a file position by taking the first keyframe at or after it. With times 0, 4,
// 8 and positions 0, 500, 900, 5000 ms gives 900. A time past the last keyframe uses the last one,
// and missing keyframes or a missing position give 0, the start of the file.
double VideoScreen::findStartTime(const VideoMetaData* metadata, double ms) {
    if (!metadata || !metadata->hasKeyframes || metadata->times.empty()) return 0;
    const auto& times = metadata->times;
    std::size_t i = 0;
    while (i < times.size() && times[i] < ms / 1000) ++i;
    if (i == times.size()) i = times.size() - 1;
    return i < metadata->filepositions.size() ? metadata->filepositions[i] : 0;
}

// Metadata may come more than once for a stream. Duration and frame rate are refreshed each time,
// but only the first one applies the waiting position, or playback would jump back.
void VideoScreen::onMetaData(const VideoMetaData& info) {
    metadata_ = info;
    videoDuration = info.duration;
    videoFPS = info.framerate;
    setSize(PRESENTATION_WIDTH, PRESENTATION_HEIGHT);
    if (!hasMetadataReceived_) {
        hasMetadataReceived_ = true;
        // A progressive file with no duration cannot tell how much was played: getPercentPlayed()
        // then returns -1 and reconnectTest() gives up. An RTMP stream may well have none.
        brokenMetadata_ = info.duration == 0 && !isRtmp;
        if (playTime_ > 0) loadFromPosition(playTime_);
    }
    if (videoScreenState_ && videoScreenState_->videoState().view() == VideoScreenState::BUFFERING) {
        if (!isRtmp) {
            if (stream_) stream_->pause();
        } else {
            videoScreenState_->setVideoState(Text(VideoScreenState::PLAYING));
        }
    }
}

// The timer fires once and the handler starts it again while needed. Assigning to loadingTimer_
// replaces a waiting poll, so there is at most one.
void VideoScreen::startLoadingTimer() {
    loadingTimer_ = EventLoop::current().setTimeout(
        LOADING_POLL_MS, weakly(weakOf(this), [](VideoScreen* self) { self->loadingTimerHandler(); }));
}

void VideoScreen::loadingTimerHandler() {
    if (!stream_) return;
    const double total = stream_->bytesTotal();
    // An unknown total size counts as nothing loaded, which keeps the poll going.
    const double loaded = total > 0 ? stream_->bytesLoaded() / total : 0;
    if (hasType(sharedvideo::VideoInfo::YOUTUBE)) {
        // This duration is in milliseconds: of 200000 ms, 2% loaded makes 4 seconds, which exceeds
        // a 3 second buffer, while 1% makes 2 and polls again.
        if (videoScreenState_->videoInfo()->duration * loaded / 1000 > stream_->bufferTime()) {
            notify(playTime_ / 1000 > 0 ? KalvoVideoEvents::PLAY_IMMEDIATELY : KalvoVideoEvents::READY2PLAY);
        } else {
            startLoadingTimer();
        }
    } else if (hasType(sharedvideo::VideoInfo::RTMP)) {
        // Here the duration comes from the metadata and is already in seconds, so it is not
        // divided by 1000.
        if (videoDuration * loaded > stream_->bufferTime()) {
            notify(KalvoVideoEvents::PLAY_IMMEDIATELY);
        } else if (videoDuration < playTime_ / 1000) {
            close();  // the shared position lies beyond the video's end
        } else {
            startLoadingTimer();
        }
    }
}

// Translates stream codes into state changes and notifications. The end of a video takes two
// codes, a stop and then an empty buffer, because what is still buffered plays on after the stop.
void VideoScreen::streamStatusHandler(const Text& code) {
    const std::string_view c = code.view();
    if (c == "NetStream.Publish.Start") {
        if (video_) video_->setVisible(true);
        Sprite::setVisible(true);
        notify(KalvoVideoEvents::PLAY_IMMEDIATELY);
    } else if (c == "NetStream.Play.Start") {
        if (stream_) stream_->setVolume(volume_);
        setSize(PRESENTATION_WIDTH, PRESENTATION_HEIGHT);
        if (videoScreenState_->videoState().view() != VideoScreenState::PLAYING && isRtmp) {
            notify(KalvoVideoEvents::PLAY_IMMEDIATELY);
            Sprite::setVisible(true);
        }
    } else if (c == "NetStream.Play.StreamNotFound" || c == "NetStream.Play.UnpublishNotify") {
        close();
    } else if (c == "NetStream.Play.Stop") {
        // A stop that arrives while the buffer is already empty is not counted as the end.
        if (!buffercurrentlyEmpty_) hasStoppedFlag_ = true;
    } else if (c == "NetStream.Buffer.Empty") {
        if (hasStoppedFlag_) {
            close();  // the video has ended
        } else {
            // An empty buffer without an earlier stop is a stall, which the next full buffer
            // clears.
            buffercurrentlyEmpty_ = true;
        }
    } else if (c == "NetStream.Buffer.Full") {
        // The stall is over: the end of the video is told by the next stop and empty buffer.
        buffercurrentlyEmpty_ = false;
        // A full buffer shows that playback works again, so MAX_RESUMPTIONS limits only attempts
        // in a row that never got this far.
        resumptions_ = 0;
        const bool letterbox =
            metadata_ && metadata_->width == kLetterboxWidth && metadata_->height == kLetterboxHeight;
        if (letterbox) {
            drawBackground(0x000000);
            // The shorter surface starts 41 down, so the background above it shows as a black
            // band; hence the black fill first.
            layoutSurface(41, PRESENTATION_WIDTH, 248);
        } else {
            drawBackground(0xFFFFFF);
            layoutSurface(0, PRESENTATION_WIDTH, PRESENTATION_HEIGHT);
        }
        if (video_) video_->setVisible(true);
        if (videoScreenState_->videoState().view() != VideoScreenState::PLAYING && !hasStoppedFlag_) {
            // resume() sets PLAYING, so with a waiting position the listeners of the notification
            // already find that state.
            if (playTime_ > 0) resume();
            notify(KalvoVideoEvents::READY2PLAY);
        }
    }
}

void VideoScreen::httpNetStatusHandler(const Text& code) {
    if (code.view() == "NetConnection.Connect.Success") {
        dispatchEvent(std::make_shared<Event>(Text(CONNECTED)));
        loadStream();
    } else if (code.view() == "NetConnection.Connect.Closed") {
        connectionStatus_.reset();
        dispatchEvent(std::make_shared<Event>(Text(DISCONNECTED)));
    }
}

// Used for the connection taken over in ncConnected() and again after a resumption. A success
// loads the stream for a viewer only; a broadcaster's cast is started by ncConnected().
void VideoScreen::rtmpNetStatusHandler(const Text& code) {
    if (code.view() == "NetConnection.Connect.Success") {
        streamIsLoading_ = false;
        if (!videoScreenState_->isBroadcaster) loadStream();
    } else if (code.view() == "NetConnection.Connect.Closed") {
        // Only schedules the attempt, so both subscriptions can be dropped right after;
        // reconnectStream() listens to the manager's connection afresh.
        reconnectTest();
        connectionStatus_.reset();
        managerStatus_.reset();
    }
}

void VideoScreen::reconnectTest() {
    if (streamIsLoading_ || brokenMetadata_ || !videoScreenState_ || videoScreenState_->isBroadcaster) return;
    if (videoScreenState_->videoState().view() != VideoScreenState::PLAYING) return;
    // Only a stream known to run on for more than five seconds is worth resuming; a live
    // stream has no duration.
    const double position = stream_ ? stream_->time() * 1000 : 0;
    // For a 60 second video the limit is 55000 ms: a break at second 54 is resumed, one at second
    // 56 is not. The negated comparison also stops when the position is not a number.
    if (!std::isfinite(videoDuration) || !(position < videoDuration * 1000 - kShortestResumedMs)) return;
    if (resumptions_ >= MAX_RESUMPTIONS) return;
    ++resumptions_;
    // Tells the next loadStream() to compute the current shared position instead of announcing a
    // new video.
    isReconnecting_ = true;
    reConnectionTimer_ =
        EventLoop::current().setTimeout(RECONNECTION_DELAY_MS, weakly(weakOf(this), [](VideoScreen* self) {
                                            self->reConnectionTimer_.reset();
                                            self->reconnectStream();
                                        }));
}

// Progressive content only gets its volume, surface and state back. For RTMP the stream resumes
// and gets the camera again that pauseStream() had detached, and the manager's connection is
// watched, so that its next success reloads the stream.
void VideoScreen::reconnectStream() {
    if (!isRtmp) {
        unPauseVideo();
        return;
    }
    if (stream_) {
        stream_->resume();
        if (cam_) stream_->attachCamera(cam_);
    }
    if (video_) video_->setVisible(true);
    videoScreenState_->setVideoState(Text(VideoScreenState::PLAYING));
    if (auto current = netConnectionManager_ ? netConnectionManager_->netConnection() : nullptr) {
        managerStatus_ = current->addEventListener(
            Text(NetStatusEvent::NET_STATUS), weakly(weakOf(this), [](VideoScreen* self, Event& event) {
                self->rtmpNetStatusHandler(static_cast<NetStatusEvent&>(event).code());
            }));
    }
}

// Does for a broadcast what load() does for shared content, but without video info: isRtmp is
// forced, so connect() takes the manager's way, and ncConnected() then starts the cast.
void VideoScreen::initWebCam(Text hostUrl) {
    setSize(PRESENTATION_WIDTH, PRESENTATION_HEIGHT);
    streamIsLoading_ = true;
    isReconnecting_ = false;
    isRtmp = true;
    startTime_ = now();
    playTime_ = 0;
    resumptions_ = 0;
    reConnectionTimer_.reset();
    prepareSurface();
    const auto& user = videoScreenState_->videoClientUserData;
    std::string address = hostUrl.isNull() ? std::string() : hostUrl.str();
    // The slash is always added: a host "base" and an isrn of "42" give "base/42", and without
    // user data the address ends in the slash.
    address += "/";
    if (user && !user->isrn.isNull()) address += user->isrn.str();
    connect(Text(address));
}

void VideoScreen::startWebcamCast() {
    clearSurface();
    cam_ = media_->camera();
    mic_ = media_->microphone();
    // A broadcast needs both devices. If one is missing, the warning shows "ERROR" in place of its
    // name, and the other is released too.
    if (!cam_ || !mic_) {
        const Text micName = mic_ ? mic_->name() : Text("ERROR");
        const Text camName = cam_ ? cam_->name() : Text("ERROR");
        // The text takes the microphone first and the camera second.
        const Value names[] = {Value(micName), Value(camName)};
        showError(ErrorLevel::WARNING, texts::world::errorNoWebcam(names[0], names[1]));
        cam_.reset();
        mic_.reset();
        streamDeviceError(Text("no camera or microphone"));
        return;
    }
    cameraEvents_.clear();
    cameraEvents_.push_back(
        cam_->addEventListener(Text(NetStatusEvent::ACTIVITY),
                               weakly(weakOf(this), [](VideoScreen* self, Event&) { self->webcamActivityHandler(); })));
    cameraEvents_.push_back(
        cam_->addEventListener(Text(NetStatusEvent::STATUS), weakly(weakOf(this), [](VideoScreen* self, Event& event) {
                                   self->webcamStatusHandler(static_cast<NetStatusEvent&>(event).code());
                               })));
    if (cam_->muted()) media_->showPrivacySettings();
    cam_->setMode(static_cast<int32_t>(PRESENTATION_WIDTH), static_cast<int32_t>(PRESENTATION_HEIGHT), 15);
    cam_->setQuality(webcamParam->webcamBandWidth, webcamParam->webcamQuality);
    mic_->setUseEchoSuppression(true);
    mic_->setRate(webcamParam->microphonRate);
    mic_->setGain(40);
    dropStream();
    auto underlying = connection_ ? connection_->connection() : nullptr;
    stream_ = underlying ? underlying->createStream() : nullptr;
    if (!stream_) {
        streamDeviceError(Text("no stream on the connection"));
        return;
    }
    // Input and output errors of the broadcast stream are not listened for: they change nothing.
    streamStatus_ = stream_->addEventListener(Text(NetStatusEvent::NET_STATUS),
                                              weakly(weakOf(this), [](VideoScreen* self, Event& event) {
                                                  self->streamStatusHandler(static_cast<NetStatusEvent&>(event).code());
                                              }));
    stream_->setClient(std::dynamic_pointer_cast<VideoScreen>(shared_from_this()));
    stream_->attachCamera(cam_);
    stream_->attachAudio(mic_);
    const auto& user = videoScreenState_->videoClientUserData;
    // Without user data the stream is published under an empty name.
    stream_->publish(user ? user->videoAppId : Text(""), Text("live"));
    setSize(PRESENTATION_WIDTH, PRESENTATION_HEIGHT);
    video_->setVisible(true);
    hasMetadataReceived_ = false;
    notify(KalvoVideoEvents::REQUEST_WEBCAM);
    videoScreenState_->setVideoState(Text(VideoScreenState::PLAYING));
}

void VideoScreen::webcamActivityHandler() {
    if (cam_ && cam_->muted()) media_->showPrivacySettings();
}

// Any other camera status is ignored. On a refusal the broadcast is torn down before the warning
// appears.
void VideoScreen::webcamStatusHandler(const Text& code) {
    if (code.view() != "Camera.Muted") return;
    streamDeviceError(code);
    showError(ErrorLevel::WARNING, texts::world::errorUserDeniedWebcamAccess());
}

void VideoScreen::streamDeviceError(Text) {
    if (stream_) {
        clearSurface();
        dropStream();
    }
    cameraEvents_.clear();
    if (videoScreenState_) videoScreenState_->setVideoState(Text(VideoScreenState::INITIALIZED));
    clearSurface();
    if (connection_) {
        // Both subscriptions are dropped before closing, so that the closed status is not handled
        // as a lost connection.
        connectionStatus_.reset();
        managerStatus_.reset();
        connection_->close();
    }
    // Raised last, when the state is INITIALIZED and the stream is gone, so listeners see the
    // finished teardown.
    notify(KalvoVideoEvents::WEBCAM_ERROR);
}

// Only mutes and hides: the stream runs on, so a shared video keeps its pace. The volume is saved
// first because setVolume(0) overwrites volume_.
void VideoScreen::pauseVideo() {
    if (stream_) {
        pausedVolume_ = volume_;
        setVolume(0);
    }
    clearSurface();
    if (video_) video_->setVisible(false);
    videoScreenState_->setVideoState(Text(VideoScreenState::PAUSED));
    notify(KalvoVideoEvents::VIDEO_STOPPED);
}

void VideoScreen::unPauseVideo() {
    setVolume(pausedVolume_);
    if (video_) video_->setVisible(true);
    videoScreenState_->setVideoState(Text(VideoScreenState::PLAYING));
}

// Unlike pauseVideo(), this halts the stream itself and detaches the camera; for RTMP,
// reconnectStream() undoes both.
void VideoScreen::pauseStream() {
    if (stream_) {
        stream_->pause();
        if (cam_) stream_->attachCamera(nullptr);
    }
    videoScreenState_->setVideoState(Text(VideoScreenState::PAUSED));
}

void VideoScreen::resume() {
    const bool playing = videoScreenState_->videoState().view() == VideoScreenState::PLAYING;
    // Only progressive streams are resumed here, as loadStream() pauses them after starting; RTMP
    // streams are left running there.
    if (stream_ && !isRtmp && !playing) stream_->resume();
    if (!playing) videoScreenState_->setVideoState(Text(VideoScreenState::PLAYING));
}

void VideoScreen::close() {
    // A pending resumption or poll would bring the closed content back.
    reConnectionTimer_.reset();
    loadingTimer_.reset();
    isReconnecting_ = false;
    if (videoScreenState_) {
        videoScreenState_->setIsPaused(false);
        // With the power off the state stays as it is. With it on, INITIALIZED also keeps the
        // closing connection below from being resumed, as reconnectTest() acts only on PLAYING.
        if (VideoScreenPowerState::getInstance().powerState())
            videoScreenState_->setVideoState(Text(VideoScreenState::INITIALIZED));
    }
    dropStream();
    flickrEvents_.clear();
    if (flickrLoader_) flickrLoader_->unload();
    flickrLoader_.reset();
    if (loadedFlickrImage_) removeChild(loadedFlickrImage_);
    loadedFlickrImage_.reset();
    if (video_) video_->setVisible(false);
    clearSurface();
    notify(KalvoVideoEvents::VIDEO_STOPPED);
    closeConnection();
}

// The connection's subscriptions go before it is closed, so no status handler runs during the
// teardown, and nothing is notified. Afterwards the shared state is gone, and methods that use it
// unchecked, such as pauseVideo() or resume(), must not be called.
void VideoScreen::dispose() {
    connectionStatus_.reset();
    managerStatus_.reset();
    if (connection_) connection_->close();
    connection_.reset();
    cameraEvents_.clear();
    cam_.reset();
    mic_.reset();
    dropStream();
    loadingTimer_.reset();
    reConnectionTimer_.reset();
    if (netConnectionManager_) netConnectionManager_->dispose();
    netConnectionManager_.reset();
    flickrEvents_.clear();
    if (flickrLoader_) flickrLoader_->unload();
    flickrLoader_.reset();
    videoScreenState_.reset();
    if (video_) removeChild(video_);
    video_.reset();
    removeChild(bgSprite_);
}

// Despite the name this is a fraction from 0 to 1; -1 means unknown and hides the strip of the
// progress bar.
double VideoScreen::getPercentLoaded() {
    if (!stream_ || !videoScreenState_ || stream_->bytesTotal() <= 0) return -1;
    return stream_->bytesLoaded() / stream_->bytesTotal();
}

// Both values are in seconds: second 30 of 120 gives 0.25.
double VideoScreen::getPercentPlayed() {
    if (!stream_ || brokenMetadata_) return -1;
    return stream_->time() / videoDuration;
}

// The volume is remembered even without a stream, and loadStream() passes it to the next one.
void VideoScreen::setVolume(double volume) {
    volume_ = volume;
    if (stream_ && connection_) stream_->setVolume(volume);
}

}  // namespace kalvo::sharedVideo
