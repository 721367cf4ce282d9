/*
 * Runs a room's shared video screen: it joins the player, the controls over it, the proxy to the
 * video service and the link and playlist windows around one VideoScreenState. A display is made
 * by the registered maker, then construct() prepares the state and loadAsset() leads, directly or
 * through the loader queue, to initScreen(). Service answers come in through the proxy handlers
 * and change state and player. User requests and typed words meet in runNotification(), which
 * calls the proxy. dispose() takes the parts down in an order that keeps their closing events from
 * coming back.
 */
#include "module/world2/persistence/parts/sharedvideo/World2SharedVideoPartSprite.h"

#include <cctype>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/features/FeatureHost.h"
#include "core/loader/LoaderSettings.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/room/Room.gen.h"
#include "domain/room/VideoScreens.gen.h"
#include "framework/sharedVideo/controller/VideoCommands.h"
#include "framework/sharedVideo/events/KalvoFlickrEvent.h"
#include "framework/sharedVideo/events/KalvoVideoEvents.h"
#include "framework/sharedVideo/events/VideoControlEvent.h"
#include "framework/sharedVideo/events/VideoResponseEvent.h"
#include "framework/sharedVideo/events/YoutubeVideoDataFaultEvent.h"
#include "framework/sharedVideo/events/YoutubeVideoDataSuccessEvent.h"
#include "framework/sharedVideo/model/RtmpStreamParser.h"
#include "framework/sharedVideo/model/VideoFlickrParser.h"
#include "framework/sharedVideo/model/VideoMedia.h"
#include "framework/sharedVideo/model/VideoRoomBlazeProxy.h"
#include "framework/sharedVideo/model/VideoScreenPowerState.h"
#include "framework/sharedVideo/model/VideoScreenState.h"
#include "framework/sharedVideo/model/VideoUrlParser.h"
#include "framework/sharedVideo/model/YoutubeVideoDataClient.h"
#include "framework/sharedVideo/view/IVideoScreen.h"
#include "framework/sharedVideo/view/VideoViewFactory.h"
#include "framework/sharedVideo/view/VideoViewInterfaces.h"
#include "module/world2/World2.texts.h"
#include "module/world2/WorldModelMember.h"
#include "module/world2/persistence/parts/sharedvideo/BubbleVideoControls.h"
#include "module/world2/persistence/parts/sharedvideo/SharedVideoScreenHost.h"
#include "module/world2/persistence/parts/sharedvideo/World2SharedVideoPartImpl.h"
#include "module/world2/persistence/videoPlaylist/VideoPlaylistDescriptor.h"
#include "module/world2/room/World2RoomImpl.h"
#include "platform/ui/containers/Panel.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "platform/value/Runtime.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/IContextFacade.h"
#include "uikit/bubbles/IBubble.h"
#include "uikit/view/controls/LocaleText.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

namespace {

constexpr uint32_t kPlaceholderColor = 0xFF00FF;
constexpr const char* kEditing = "editing";
constexpr const char* kHideVideoContent = "hideVideoContent";
constexpr const char* kShowVideoContent = "showVideoContent";

// A null record reads as an empty Value, so callers can convert a field without testing the record
// first.
Value field(const std::shared_ptr<Object>& record, const char* name) {
    return record ? record->get(Text(name)) : Value();
}

bool startsWith(const Text& text, std::string_view prefix) {
    return !text.isNull() && text.view().starts_with(prefix);
}

// The room is three steps up: part, object, container, room. The result is null when a step is
// missing or when the top is not a World2RoomImpl.
std::shared_ptr<World2RoomImpl> roomOf(const World2SharedVideoPartImpl& part) {
    auto object = part.parent();
    auto container = object ? object->parent() : nullptr;
    return std::dynamic_pointer_cast<World2RoomImpl>(container ? container->parent() : nullptr);
}

// A room whose number begins with 4 in a public room with instances keeps its screen reserved:
// somewhere in the id, "1-4", digits, "-", digits, "-".
bool reservedRoom(const Text& isrn) {
    if (isrn.isNull()) return false;
    const std::string_view id = isrn.view();
    // Returns the first position at or after the given one that holds no digit, which may be the
    // end of the id. The cast is needed because isdigit() is undefined for negative char values.
    const auto digits = [&](std::size_t at) {
        while (at < id.size() && std::isdigit(static_cast<unsigned char>(id[at]))) ++at;
        return at;
    };
    // In "1-42-7-3" the match starts at 0, the digits end at 4 and at 6, and both places hold "-",
    // so the room is reserved. "1-42-7" ends before the second "-" and is not. After a failed
    // match the search goes on one character later, so a pattern further inside the id is still
    // found.
    for (std::size_t start = id.find("1-4"); start != std::string_view::npos; start = id.find("1-4", start + 1)) {
        std::size_t at = digits(start + 3);
        if (at >= id.size() || id[at] != '-') continue;
        at = digits(at + 1);
        if (at < id.size() && id[at] == '-') return true;
    }
    return false;
}

}  // namespace

World2SharedVideoPartSprite::World2SharedVideoPartSprite(std::shared_ptr<IHaveViewComponent> part,
                                                         std::shared_ptr<IVideoScreenHost> host,
                                                         std::shared_ptr<IVideoViewFactory> views)
    : World2PartSprite(std::move(part)), host_(std::move(host)), views_(std::move(views)) {}

World2SharedVideoPartSprite::~World2SharedVideoPartSprite() = default;

std::shared_ptr<IMediaLayer>& World2SharedVideoPartSprite::mediaLayer() {
    struct Slot {
        // The slot is made on first use in the current Runtime and starts with a layer that stands
        // for no media. Since the method returns a reference, assigning to it replaces the layer
        // that later calls of initScreen() pass to their players.
        std::shared_ptr<IMediaLayer> layer = std::make_shared<UnavailableMediaLayer>();
    };
    return Runtime::current().lazy<Slot>([] { return std::make_shared<Slot>(); }).layer;
}

void World2SharedVideoPartSprite::registerMaker(PartDisplays& displays) {
    // One host and one view factory serve every screen: they hold nothing, and the host asks the
    // contexts when a screen asks.
    auto host = std::make_shared<SharedVideoScreenHost>();
    auto views = std::make_shared<VideoViewFactory>();
    displays.setMaker(PartDisplayKind::VideoScreen, [host, views](const std::shared_ptr<IHaveViewComponent>& part) {
        // construct() is a separate step because its listeners hold a weak reference to the
        // display, and that needs the shared pointer to exist already.
        auto display = std::make_shared<World2SharedVideoPartSprite>(part, host, views);
        display->construct();
        return std::static_pointer_cast<DisplayObject>(display);
    });
}

World2SharedVideoPartImpl* World2SharedVideoPartSprite::part() const {
    // Null when the model is missing or is another kind of part. The pointer does not own the
    // model, so callers fetch it again instead of storing it.
    return dynamic_cast<World2SharedVideoPartImpl*>(partModel());
}

void World2SharedVideoPartSprite::construct() {
    state_ = std::make_shared<VideoScreenState>();
    state_->setVideoState(Text(VideoScreenState::CONNECTING));
    state_->isReserved = false;
    state_->setIsPaused(false);
    state_->setIsModerated(false);
    state_->setIsUrlEnabled(true);
    // Decided once here: it chooses between the live parts and the placeholder, and later lets
    // loadAsset() pass by the queue for a preview.
    hasContext_ = objectContext() != nullptr;
    const auto weak = weakOf(this);
    if (hasContext_) {
        const Text base = host_->mediaServerUrl();
        auto user = host_->ownUser();
        // A missing user counts as not production. The address then ends in "/test" instead of
        // "/live", and videoSet() later compares stream addresses with it to recognise the user's
        // own broadcast.
        const bool production = user && user->environment().view() == "production";
        webcamHostUrl_ = Text((base.isNull() ? std::string() : base.str()) + (production ? "/live" : "/test"));
        flickrParser_ = std::make_shared<VideoFlickrParser>();
        // The parser hands over its result as an event, so requestLink() starts the lookup and
        // onFlickrHandler() finishes it.
        flickrEvents_ = flickrParser_->addEventListener(Text(KalvoFlickrEvent::KALVO_FLICKR_EVENT),
                                                        weakly(weak, &World2SharedVideoPartSprite::onFlickrHandler));
        roomController_ = host_->roomController();
    } else {
        // A preview outside a room: where the screen would be.
        placeholder_ = std::make_shared<platform::Sprite>();
        placeholder_->setName(Text("videoPlaceholder"));
        placeholder_->graphics().beginFill(kPlaceholderColor);
        placeholder_->graphics().drawRect(0, PLACEHOLDER_Y, IVideoScreen::PRESENTATION_WIDTH,
                                          IVideoScreen::PRESENTATION_HEIGHT);
        placeholder_->graphics().endFill();
        addChild(placeholder_);
    }
    // The power state is one shared object for the screens that listen to it, so switching it on
    // one screen reaches the others through this listener.
    powerEvents_ = VideoScreenPowerState::getInstance().addEventListener(
        Text(VideoScreenPowerState::POWER_STATE_CHANGED),
        weakly(weak, &World2SharedVideoPartSprite::handlePowerStateChanged));
    // The base class goes last, so that whatever it starts finds the state, the parser and the
    // listeners in place.
    World2PartSprite::construct();
}

void World2SharedVideoPartSprite::loadAsset() {
    // A preview has no room to load for and builds its screen at once. In a room the screen waits
    // for its turn in the shared loader queue, if there is one.
    if (!hasContext_) {
        initScreen();
        return;
    }
    auto& settings = LoaderSettings::get();
    queue_ = settings.sharedQueue();
    if (!queue_) {
        initScreen();
        return;
    }
    // Set before add(): if the queue ran the task straight away, doQueueTask() would clear the
    // flag, and setting it afterwards would leave it wrongly raised for dispose().
    needToRemoveMeFromQueue_ = true;
    queue_->add(std::dynamic_pointer_cast<IQueueItem>(shared_from_this()));
}

void World2SharedVideoPartSprite::doQueueTask(const std::shared_ptr<IQueue>& queue) {
    // The queue has handed the item out, so dispose() no longer has to take it back.
    needToRemoveMeFromQueue_ = false;
    initScreen();
    // Reported even when initScreen() returned early, for example on a disposed display; otherwise
    // the queue would be left waiting for this item.
    if (queue) queue->finishQueueItem(*this);
}

Text World2SharedVideoPartSprite::getQueueId() {
    // Drawn at random on the first call and then kept, so the display answers with the same id for
    // as long as it lives.
    if (queueId_.isNull()) queueId_ = Text(numberToString(platform::EventLoop::current().random().next()));
    return queueId_;
}

void World2SharedVideoPartSprite::initScreen() {
    auto* model = part();
    // The queue may reach this display after dispose(), when the state is gone, or when its model
    // is not a video part.
    if (disposed() || !model || !state_) return;
    const auto weak = weakOf(this);
    auto room = roomOf(*model);
    auto context = objectContext();
    if (context) {
        // The rights go into the state first, because the handlers connected below read
        // videoClientUserData from there.
        fillRights();
        if (auto roomFacade = roomContext()) {
            // One handler serves both events; the bound flag tells it whether to hide or to show.
            roomEvents_.push_back(roomFacade->addEventListener(
                Text(kHideVideoContent), weakly(weak, &World2SharedVideoPartSprite::handleVideoForSnapshot, true)));
            roomEvents_.push_back(roomFacade->addEventListener(
                Text(kShowVideoContent), weakly(weak, &World2SharedVideoPartSprite::handleVideoForSnapshot, false)));
        }
        auto* notifier = dynamic_cast<INotifier*>(model->parent().get());
        // An aliasing pointer: it points to the object's INotifier side but shares ownership of
        // the object itself, so the notifier cannot outlive it. It is null when the object is no
        // notifier.
        auto owner = notifier ? std::shared_ptr<INotifier>(model->parent(), notifier) : nullptr;
        proxy_ = VideoRoomBlazeProxy::create(state_, owner);
        proxyEvents_.push_back(proxy_->addEventListener(Text(KalvoVideoEvents::KALVO_VIDEO_EVENT),
                                                        weakly(weak, &World2SharedVideoPartSprite::handleProxyEvents)));
        proxyEvents_.push_back(
            proxy_->addEventListener(Text(VideoResponseEvent::KALVO_VIDEOROOM_RESPONSE),
                                     weakly(weak, &World2SharedVideoPartSprite::blazeResponseHandler)));
        proxyEvents_.push_back(
            proxy_->addEventListener(Text(VideoControlEvent::VIDEO_CONTROL_EVENT),
                                     weakly(weak, &World2SharedVideoPartSprite::onVideoControlEvent)));
    }
    auto queue = queue_ ? queue_ : LoaderSettings::get().sharedQueue();
    screen_ = views_->createScreen(state_, queue, mediaLayer(), 320, 240);
    // The controls do not exist yet, so this adds the player alone. The controls are added further
    // down and therefore lie over it.
    changeVideoScreen();
    controls_ = BubbleVideoControls::create(state_,
                                            std::dynamic_pointer_cast<World2SharedVideoPartImpl>(
                                                std::static_pointer_cast<Object>(model->shared_from_this())),
                                            views_->createControlPanel(), host_);
    if (context) {
        // Comes after the proxy's listeners and the controls are made: the configuration that
        // follows a connection is handled by handleProxyEvents(), which sets the controls'
        // playlist button.
        initAppConnection();
        controlEvents_.push_back(controls_->addEventListener(
            Text(KalvoVideoEvents::KALVO_VIDEO_EVENT), weakly(weak, &World2SharedVideoPartSprite::handleUIEvents)));
        controlEvents_.push_back(
            controls_->addEventListener(Text(VideoControlEvent::VIDEO_CONTROL_EVENT),
                                        weakly(weak, &World2SharedVideoPartSprite::onVideoControlEvent)));
        if (auto roomFacade = roomContext())
            roomEvents_.push_back(roomFacade->addEventListener(
                Text(KalvoVMEvent::CONTEXT_ENTER_STATE), weakly(weak, &World2SharedVideoPartSprite::roomStateChange)));
    }
    addChild(controls_);
    // The loaded event is sent after a delay, and not at all if the display has been disposed
    // meanwhile. The timer holds the display weakly, so waiting does not keep it alive.
    loaded_ = platform::EventLoop::current().setTimeout(
        LOADED_DELAY_MS, platform::weaklyGuarded(
                             weak, [](World2SharedVideoPartSprite& self) { return !self.disposed(); },
                             &World2SharedVideoPartSprite::dispatchLoadedEvent));
}

std::shared_ptr<IContextFacade> World2SharedVideoPartSprite::roomContext() const {
    auto* model = part();
    auto room = model ? roomOf(*model) : nullptr;
    return room ? room->facade() : nullptr;
}

void World2SharedVideoPartSprite::fillRights() {
    // Filled as a new record and put into the state at the end. Outside a room the rights keep
    // their defaults, and without a user so do the nick and the id.
    auto data = std::make_shared<VideoClientUserData>();
    auto user = host_->ownUser();
    if (user) {
        data->nick = user->name();
        data->userId = user->profileId();
    }
    auto* model = part();
    auto room = model ? roomOf(*model) : nullptr;
    if (room) {
        // Two sources of rights: grants() asks the room, holds() asks the user. The advanced URL
        // tab needs one from both, so owning the room does not open it, although it does open the
        // playlist configuration.
        const auto grants = [&](const char* privilege) { return room->hasPrivilege(Text(privilege)); };
        const auto holds = [&](const char* privilege) { return user && user->hasPrivilege(Text(privilege)); };
        data->videoAppId = model->videoAppId();
        data->isrn = room->isrn();
        data->hasPlaylistConfigureRight = grants("CONFIGURE_VIDEOROOM") || room->userIsOwner();
        data->hasAdvancedUrlTabRight = grants("CONFIGURE_VIDEOROOM") && holds("ADMIN");
        // The rights build on one another: VIDEO_BROADCAST alone gives broadcast, control and
        // cancel; VIDEO_CONTROL gives control and cancel; VIDEO_CANCEL gives just cancel.
        data->hasVideoCancelRight = grants("VIDEO_CANCEL") || grants("VIDEO_CONTROL") || grants("VIDEO_BROADCAST");
        data->canSeeVideoControlTab =
            (user && user->hasIntristicPrivilege(Text("VIDEO_CONTROL"))) || grants("VIDEO_CANCEL");
        data->hasVideoControlRight = grants("VIDEO_CONTROL") || grants("VIDEO_BROADCAST");
        data->hasVideoBroadcastRight = grants("VIDEO_BROADCAST");
        // The first character of the room id decides: "1-42-7" counts as public, "2-42" does not.
        data->isInPublicRoom = startsWith(room->isrn(), "1");
    }
    state_->videoClientUserData = data;
}

void World2SharedVideoPartSprite::initAppConnection() {
    auto* model = part();
    auto roomFacade = roomContext();
    const bool power = VideoScreenPowerState::getInstance().powerState();
    // A room being edited is not connected, just as a screen without a proxy or a room is not.
    if (power && proxy_ && model && roomOf(*model) && !(roomFacade && roomFacade->currentState().view() == kEditing)) {
        proxy_->connect();
    } else if (!power) {
        state_->setVideoState(Text(VideoScreenState::POWER_OFF));
        // The configuration is fetched even with the power off, so the allowed types and the
        // playlist button can still be set.
        if (proxy_) proxy_->getVideoScreenConfig();
    }
}

void World2SharedVideoPartSprite::changeVideoScreen() {
    if (!screen_) return;
    // The same player is attached again: closing it first is not reported as a stop.
    screenEvents_.clear();
    const auto player = screen_->display();
    if (player->parentRaw() == this) removeChild(player);
    screen_->close();
    screen_->setY(0);
    addChild(player);
    const auto weak = weakOf(this);
    screenEvents_.push_back(player->addEventListener(Text(IVideoScreen::CONNECTED),
                                                     weakly(weak, &World2SharedVideoPartSprite::onStreamNcConnect)));
    screenEvents_.push_back(
        player->addEventListener(Text(KalvoVideoEvents::KALVO_VIDEO_EVENT),
                                 weakly(weak, &World2SharedVideoPartSprite::handleVideoStatusEvents)));
    // The player stays hidden until something is to be seen; playFrom(), PLAY_IMMEDIATELY and the
    // own camera show it.
    screen_->setVisible(false);
    // addChild() has put the player on top, so the controls go back to the last index. Below the
    // player they would no longer catch the pointer.
    if (controls_ && controls_->parentRaw() == this) setChildIndex(controls_, numChildren() - 1);
    // This method ends in INITIALIZED. A caller that wants another state, such as POWER_OFF or
    // PLAYING, has to set it afterwards.
    state_->setVideoState(Text(VideoScreenState::INITIALIZED));
}

void World2SharedVideoPartSprite::showPlayer(bool visible) {
    if (screen_) screen_->setVisible(visible);
}

bool World2SharedVideoPartSprite::isOwnUser(const Value& requesterId) const {
    const auto& data = state_->videoClientUserData;
    // Without client data or with a userId that is not finite, no requester counts as the own
    // user.
    return data && std::isfinite(data->userId) && toNumber(requesterId) == data->userId;
}

void World2SharedVideoPartSprite::handleProxyEvents(Event& event) {
    auto* video = dynamic_cast<KalvoVideoEvents*>(&event);
    if (!video) return;
    const std::string_view notification = video->notification().view();
    if (notification == KalvoVideoEvents::CONNECTED) {
        state_->setVideoState(Text(VideoScreenState::INITIALIZED));
        // The answer comes back to this handler as VIDEO_ROOM_INFO.
        if (proxy_) proxy_->getVideoScreenConfig();
    } else if (notification == KalvoVideoEvents::VIDEO_ROOM_INFO) {
        auto config = video->content().as<VideoScreenConfig>();
        if (!config) return;
        // The types are copied into a new array, which stays empty when the configuration brings
        // no collection, so types from an earlier configuration do not linger.
        auto types = std::make_shared<Array>();
        if (auto allowed = std::dynamic_pointer_cast<ArrayCollection>(config->allowedVideoTypes()))
            for (std::size_t i = 0; i < allowed->length(); ++i) types->push(allowed->getItemAt(i));
        state_->setAllowedTypes(types);
        state_->setVideoScreenMode(config->mode());
        // The button is for two cases: a screen in playlist mode, or a user who may configure the
        // playlist whatever the mode.
        const bool playlist = (config->mode() && config->mode()->val().view() == "PLAYLIST") ||
                              (state_->videoClientUserData && state_->videoClientUserData->hasPlaylistConfigureRight);
        if (controls_) controls_->setShowPlaylistButton(playlist);
        const Text isrn = state_->videoClientUserData ? state_->videoClientUserData->isrn : Text();
        // This can raise the reservation but not lift it. Lifting comes with
        // ONVIDEO_ROOM_UNRESERVED or with the "reserved" field of a video record.
        if (state_->hasAllowedType("RTMP") && reservedRoom(isrn)) state_->isReserved = true;
    } else if (notification == KalvoVideoEvents::ERROR_NOT_FOUND) {
        if (controls_) controls_->showWrongVideoError();
    } else if (notification == KalvoVideoEvents::WEBCAM_ERROR) {
        deactivateWebCamStatus();
        if (screen_) screen_->close();
    }
}

void World2SharedVideoPartSprite::blazeResponseHandler(Event& event) {
    auto* response = dynamic_cast<VideoResponseEvent*>(&event);
    if (!response) return;
    const std::string_view type = response->responseType().view();
    const auto& body = response->responseObject();
    if (type == VideoResponseEvent::ON_CONFIG_STORED) {
        // The stored answer is just the signal; the new settings are fetched and arrive as
        // VIDEO_ROOM_INFO.
        if (proxy_) proxy_->getVideoScreenConfig();
    } else if (type == VideoResponseEvent::ONVIDEO_ROOM_RESERVED) {
        state_->isReserved = true;
    } else if (type == VideoResponseEvent::ONVIDEO_ROOM_UNRESERVED) {
        state_->isReserved = false;
    } else if (type == VideoResponseEvent::ONVIDEO_SET) {
        videoSet(body);
    } else if (type == VideoResponseEvent::ONVIDEO_UNSET) {
        videoUnset();
    } else if (type == VideoResponseEvent::ON_PLAY) {
        playFrom(body);
    } else if (type == VideoResponseEvent::ONRED5_VIDEOSTOP) {
        if (screen_) screen_->close();
        deactivateWebCamStatus();
    } else if (type == VideoResponseEvent::ONVIDEO_ROOM_LOCKED ||
               type == VideoResponseEvent::ONVIDEO_ROOM_TEMPLATE_LOCKED) {
        // Both kinds of lock name a moderator. The template lock also raises the flag that makes
        // onVideoControlEvent() turn down the room's own control, release, cancel and webcam
        // requests.
        state_->setIsModerated(true);
        state_->setModerator(toDisplayText(field(body, "nick")));
        state_->setModeratorProfileId(toInt32(field(body, "profileId")));
        if (type == VideoResponseEvent::ONVIDEO_ROOM_TEMPLATE_LOCKED) state_->setIsTemplateLocked(true);
    } else if (type == VideoResponseEvent::ONVIDEO_ROOM_UNLOCKED ||
               type == VideoResponseEvent::ONVIDEO_ROOM_TEMPLATE_UNLOCKED) {
        state_->setIsModerated(false);
        state_->setModerator(Text());
        // Unlocking the room alone ends the moderation but leaves the template flag as it is.
        if (type == VideoResponseEvent::ONVIDEO_ROOM_TEMPLATE_UNLOCKED) state_->setIsTemplateLocked(false);
    }
}

void World2SharedVideoPartSprite::videoSet(const std::shared_ptr<Object>& record) {
    // With the power off a new video is ignored, as is an answer without a record.
    if (!VideoScreenPowerState::getInstance().powerState() || !record) return;
    // Kept in the state because the ready, done and stop calls to the proxy send this id back.
    state_->setVideoId(toNumber(field(record, "videoId")));
    const Value reserved = field(record, "reserved");
    // A record without the field leaves the reservation unchanged.
    if (!reserved.isUndefined()) state_->isReserved = toBoolean(reserved);
    if (controls_) controls_->setShowYoutubeButton(false);
    const Text kind = toDisplayText(field(record, "type"));
    const Value urlValue = field(record, "streamUrl");
    // An address that is not text becomes a null Text, which further down asks the service to stop
    // the video instead of loading it.
    const Text streamUrl = urlValue.isText() ? urlValue.asText() : Text();
    std::shared_ptr<sharedvideo::VideoInfo> info;
    if (kind.view() == "RTMP") {
        // The address decides as well as the type: an "RTMP" record whose address does not begin
        // with "rtmp" is kept as a FlickrVideoInfo, and stopVideo() later treats it by that class.
        if (startsWith(streamUrl, "rtmp")) {
            auto rtmp = std::make_shared<sharedvideo::RtmpVideoInfo>();
            rtmp->airDate = toNumber(field(record, "airDate"));
            rtmp->description = toDisplayText(field(record, "description"));
            rtmp->episodeNumber = toNumber(field(record, "episodeNumber"));
            rtmp->imageUrl = toDisplayText(field(record, "imageUrl"));
            rtmp->videoType = sharedvideo::VideoInfo::RTMP;
            info = rtmp;
            state_->setVideoState(Text(VideoScreenState::BUFFERING));
        } else {
            info = std::make_shared<sharedvideo::FlickrVideoInfo>();
        }
    } else if (kind.view() == "WEBCAM") {
        info = std::make_shared<sharedvideo::VideoInfo>();
        info->isLive = Text("true");
        info->videoType = sharedvideo::VideoInfo::WEBCAM;
        // The own webcam does not go to BUFFERING, since its picture comes from the local camera
        // and not from a stream that has to fill.
        if (!isOwnUser(field(record, "requesterId"))) state_->setVideoState(Text(VideoScreenState::BUFFERING));
    } else if (kind.view() == "FLICKR") {
        info = std::make_shared<sharedvideo::FlickrVideoInfo>();
    } else {
        return;  // this screen shows no outside player's videos
    }
    // From here on the fields are common to the kinds accepted above.
    info->streamUrl = streamUrl;
    info->duration = toNumber(field(record, "duration"));
    info->title = toDisplayText(field(record, "title"));
    info->requesterNick = toDisplayText(field(record, "requesterNick"));
    info->requesterId = toInt32(field(record, "requesterId"));
    // The requester alone is not enough: the user may also have requested a stream from elsewhere,
    // and that one has to be loaded. The test for an empty host address matters because any
    // address begins with an empty prefix.
    if (isOwnUser(field(record, "requesterId")) && info->live() && !webcamHostUrl_.empty() &&
        startsWith(streamUrl, webcamHostUrl_.view())) {
        // The own broadcast: the camera is already on the screen.
        state_->setVideoInfo(info);
        // Leaves before load(), which would put the stream from the server in the camera's place.
        // The service learns that the screen is ready, and the room shows the webcam as on.
        if (proxy_) proxy_->ready2Play(state_->videoId());
        setWebcamStatus(true);
        return;
    }
    // Another video takes over the screen, so a broadcast of this user ends here.
    deactivateWebCamStatus();
    state_->setVideoInfo(info);
    state_->setIsUrlEnabled(false);
    if (streamUrl.isNull()) {
        if (proxy_) {
            // Master mode decides which stop the service gets: the one for the template or the one
            // for this room.
            if (state_->masterMode()) {
                proxy_->videoStopMaster(state_->videoId());
            } else {
                proxy_->videoStopAll(state_->videoId());
            }
        }
        return;
    }
    screen_->load();
    // Loading does not show the player yet; that waits for the play order or for PLAY_IMMEDIATELY.
    showPlayer(false);
    info->duration = toNumber(field(record, "duration"));
    // A live stream has no length to show progress on, so its bar is left alone.
    if (progressBar_ && !info->live()) progressBar_->display()->setVisible(true);
}

void World2SharedVideoPartSprite::videoUnset() {
    if (controls_) controls_->setShowYoutubeButton(false);
    // Without a current video just the YouTube button, the progress bar and the player are reset.
    if (const auto info = state_->videoInfo()) {
        const std::string_view now = state_->videoState().view();
        if (info->live()) {
            screen_->close();
            // The camera goes off just for the user who sent the live video; viewers merely close
            // their player.
            if (isOwnUser(Value(info->requesterId))) deactivateWebCamStatus();
        } else if (now == VideoScreenState::POWER_OFF || now == VideoScreenState::PAUSED ||
                   now == VideoScreenState::BUFFERING) {
            screen_->close();
        } else if (now == VideoScreenState::PLAYING) {
            state_->setVideoState(Text(VideoScreenState::WAIT_FOR_VIDEO_END));
        } else {
            state_->setVideoState(Text(VideoScreenState::INITIALIZED));
        }
        state_->setIsPaused(false);
        state_->setVideoInfo(nullptr);
    }
    removeProgressBar();
    // With the power on this closes and hides the player and ends in INITIALIZED, whichever branch
    // ran above. With the power off the state chosen above stays.
    if (VideoScreenPowerState::getInstance().powerState()) changeVideoScreen();
}

void World2SharedVideoPartSprite::playFrom(const std::shared_ptr<Object>& order) {
    const auto& info = state_->videoInfo();
    // A live stream has no position to start from, so it is just made visible.
    if (info && info->live()) {
        showPlayer(true);
        return;
    }
    const double at = toNumber(field(order, "playTime"));
    // Both positions take the same value: with a playTime of 30, a user who joins late gets play
    // time 30 and start offset 30, and the player is shown. With 0 the player is also resumed
    // here, provided the power is on.
    screen_->setPlayTime(at);
    screen_->setStartOffset(at);
    if (at > 0) {
        showPlayer(true);
    } else if (VideoScreenPowerState::getInstance().powerState()) {
        showPlayer(true);
        screen_->resume();
    }
}

void World2SharedVideoPartSprite::handleVideoStatusEvents(Event& event) {
    auto* video = dynamic_cast<KalvoVideoEvents*>(&event);
    if (!video) return;
    const std::string_view notification = video->notification().view();
    const Text appId = state_->videoClientUserData ? state_->videoClientUserData->videoAppId : Text("");
    // The own stream's address is the webcam host address, "/" and the screen's videoAppId. It
    // therefore begins with webcamHostUrl_, which is what videoSet() tests when the service sends
    // the broadcast back.
    const std::string own = webcamHostUrl_.str() + "/" + appId.str();
    if (notification == KalvoVideoEvents::REQUEST_WEBCAM) {
        if (!proxy_) return;
        if (state_->masterMode()) {
            // The master request takes the bare address, while the room's request takes a record,
            // here with its other text fields empty and isLive "false".
            proxy_->requestMasterWebcam(Text(own));
        } else {
            proxy_->requestWebcam(webcamRequest(Text(own), Text(""), Text(""), Text(""), Text("false")));
        }
    } else if (notification == KalvoVideoEvents::READY2PLAY) {
        if (proxy_) proxy_->ready2Play(state_->videoId());
    } else if (notification == KalvoVideoEvents::PLAY_IMMEDIATELY) {
        showPlayer(true);
        screen_->resume();
    } else if (notification == KalvoVideoEvents::VIDEO_STOPPED) {
        handleVideoStop();
    } else if (notification == KalvoVideoEvents::WEBCAM_ERROR) {
        state_->setVideoState(Text(VideoScreenState::INITIALIZED));
        // An id that is not finite means that there is no video at the service to stop.
        if (std::isfinite(state_->videoId())) {
            stopRunningVideo();
            deactivateWebCamStatus();
        }
    } else if (notification == KalvoVideoEvents::ERROR_NOT_FOUND) {
        if (controls_) controls_->showWrongVideoError();
    } else if (notification == KalvoVideoEvents::ERROR_NOT_ALLOWED) {
        // The service is told that this video is over for the screen. The refusal itself is passed
        // on through the state, while the default error below calls the controls directly.
        if (proxy_) proxy_->videoDone(state_->videoId());
        state_->setVideoState(Text(VideoScreenState::PLAY_ERROR));
    } else if (notification == KalvoVideoEvents::ERROR_VIDEO_DEFAULT) {
        if (proxy_) proxy_->videoDone(state_->videoId());
        if (controls_) controls_->showVideoDefaultError();
    } else if (notification == KalvoVideoEvents::DISCONNECTED) {
        removeProgressBar();
    } else if (notification == KalvoVideoEvents::ONSTOP_PRESSED) {
        stopVideo();
    }
}

void World2SharedVideoPartSprite::stopRunningVideo() {
    if (!proxy_) return;
    if (state_->masterMode()) {
        proxy_->videoStopMaster(state_->videoId());
    } else {
        proxy_->videoStopAll(state_->videoId());
    }
}

void World2SharedVideoPartSprite::handleVideoStop() {
    // An RTMP stream is not reported as done when it stops here. A missing screen counts as not
    // RTMP, so the report is still sent.
    if (!(screen_ && screen_->isRtmpStream()) && proxy_) proxy_->videoDone(state_->videoId());
    if (progressBar_) progressBar_->display()->setVisible(false);
}

void World2SharedVideoPartSprite::stopVideo() {
    // Held as an own copy, so the info stays valid while the calls below change the state.
    const auto info = state_->videoInfo();
    if (!info) return;
    // What a stop does depends on the video: a live one ends the broadcast and pauses, a picture
    // is withdrawn by its requester, and the rest is paused after handleVideoStop().
    if (info->live()) {
        deactivateWebCamStatus();
        screen_->pauseVideo();
        state_->setVideoState(Text(VideoScreenState::PAUSED));
    } else if (dynamic_cast<sharedvideo::FlickrVideoInfo*>(info.get())) {
        // Another user's press does not stop the picture; it just removes the progress bar below.
        if (isOwnUser(Value(info->requesterId))) {
            if (proxy_) proxy_->videoStopAll(state_->videoId());
            deactivateWebCamStatus();
            state_->setIsPaused(false);
        }
    } else {
        handleVideoStop();
        screen_->pauseVideo();
        state_->setIsPaused(true);
    }
    removeProgressBar();
}

void World2SharedVideoPartSprite::switchOffVideo() {
    // Without a current video there is nothing to stop, but a leftover progress bar still goes.
    if (state_->videoInfo() && screen_) screen_->stopVideo();
    removeProgressBar();
}

void World2SharedVideoPartSprite::onStreamNcConnect() {
    // A reconnect comes through here again, so the old bar is removed first; otherwise two would
    // lie on the screen.
    removeProgressBar();
    progressBar_ = views_->createProgressBar();
    progressBar_->setVideoController(screen_);
    progressBar_->display()->setY(PROGRESS_Y);
    addChild(progressBar_->display());
}

void World2SharedVideoPartSprite::removeProgressBar() {
    if (!progressBar_) return;
    // The parent is tested because the bar may have been taken off the display already. Without a
    // bar the method does nothing, so callers need not check.
    if (progressBar_->display()->parentRaw() == this) removeChild(progressBar_->display());
    progressBar_->dispose();
    progressBar_.reset();
}

void World2SharedVideoPartSprite::handlePowerStateChanged() {
    if (!state_ || !screen_) return;
    if (VideoScreenPowerState::getInstance().powerState()) {
        if (proxy_) proxy_->connect();
        state_->setVideoState(Text(VideoScreenState::INITIALIZED));
        return;
    }
    // Disconnecting comes first, so the service is already cut off when the player is stopped and
    // rebuilt.
    if (proxy_) proxy_->disconnect();
    switchOffVideo();
    if (controls_) controls_->setShowYoutubeButton(false);
    changeVideoScreen();
    showPlayer(false);
    // Has to come last: changeVideoScreen() leaves the state at INITIALIZED, which would make a
    // dark screen look ready.
    state_->setVideoState(Text(VideoScreenState::POWER_OFF));
}

std::shared_ptr<Object> World2SharedVideoPartSprite::webcamRequest(const Text& streamUrl, const Text& app,
                                                                   const Text& server, const Text& id,
                                                                   const Text& isLive) const {
    auto request = makeObject();
    request->set(Text("streamUrl"), Value(streamUrl));
    request->set(Text("app"), Value(app));
    request->set(Text("server"), Value(server));
    request->set(Text("id"), Value(id));
    request->set(Text("isLive"), Value(isLive));
    return request;
}

void World2SharedVideoPartSprite::setWebCamParam(const std::shared_ptr<WebcamParam>& params) {
    // Starts from a closed, hidden player. Then there are three ways: a given stream address is
    // requested, a given application is requested, or the local camera is started.
    changeVideoScreen();
    screen_->setWebcamParams(params);
    const auto nonEmpty = [](const Text& text) { return !text.isNull() && !text.empty(); };
    if (nonEmpty(params->streamUrl)) {
        // A relayed stream is taken only from the media and web schemes.
        if (!RtmpStreamParser::isPlayableAddress(params->streamUrl.view())) return;
        if (!proxy_) return;
        if (state_->masterMode()) {
            proxy_->requestMasterWebcam(params->streamUrl);
        } else {
            proxy_->requestWebcam(
                webcamRequest(params->streamUrl, params->APP, params->SERVER, params->ID, params->isLive));
        }
        return;
    }
    if (nonEmpty(params->APP)) {
        if (proxy_)
            proxy_->requestWebcam(
                webcamRequest(params->streamUrl, params->APP, params->SERVER, params->ID, params->isLive));
        return;
    }
    // Raised before the camera starts, because deactivateWebCamStatus() does nothing without it
    // and could not end this broadcast.
    state_->isBroadcaster = true;
    screen_->initWebCam(webcamHostUrl_);
    screen_->setPlayTime(0);
    screen_->setStartOffset(0);
    // Set after changeVideoScreen(), which had left the state at INITIALIZED.
    state_->setVideoState(Text(VideoScreenState::PLAYING));
    showPlayer(true);
    screen_->resume();
}

void World2SharedVideoPartSprite::setWebcamStatus(bool on) {
    // Without a room controller, as in a preview or after dispose(), nothing is sent.
    if (roomController_) roomController_->setWebcamStatus(on);
}

void World2SharedVideoPartSprite::deactivateWebCamStatus() {
    // The flag makes repeated calls harmless: several paths end a broadcast, and after the first
    // one the room is not told again.
    if (!state_ || !state_->isBroadcaster) return;
    setWebcamStatus(false);
    state_->isBroadcaster = false;
}

void World2SharedVideoPartSprite::roomStateChange(Event& event) {
    auto* change = dynamic_cast<KalvoVMEvent*>(&event);
    // Reacts to entering the editing state and ignores the others. The bubble and the playlist
    // would otherwise stay open over a room that is being changed.
    if (!change || change->trgName.view() != kEditing) return;
    if (controls_ && controls_->bubble()) controls_->removeVideoBubble();
    deletePlaylist();
}

void World2SharedVideoPartSprite::handleVideoForSnapshot(bool hide) {
    // The player and the controls leave the display list but keep their state. The parent tests
    // let the event come twice without effect.
    if (hide) {
        if (screen_ && screen_->display()->parentRaw() == this) removeChild(screen_->display());
        if (controls_ && controls_->parentRaw() == this) removeChild(controls_);
        return;
    }
    // The player goes back first and the controls second, so the controls lie on top again.
    if (screen_ && screen_->display()->parentRaw() != this) addChild(screen_->display());
    if (controls_ && controls_->parentRaw() != this) addChild(controls_);
}

void World2SharedVideoPartSprite::openUrlCanvas() {
    // An open window is kept as it is; a second request just removes the bubble.
    if (!urlCanvas_) {
        urlCanvas_ = views_->createLinkWindow(host_);
        urlCanvas_->setVideoScreenState(state_);
        const auto window = urlCanvas_->window();
        if (auto gui = host_->guiManager()) {
            if (!features::on(features::mobile)) {
                // The window takes the place of the bubble, so the bubble's position is read
                // before the bubble is removed at the end. If there is no bubble on the display,
                // the last known position is used again.
                auto* bubble = controls_ ? dynamic_cast<platform::DisplayObject*>(controls_->bubble().get()) : nullptr;
                if (bubble && bubble->parentRaw()) lastUrlCanvasLocation_ = bubble->localToGlobal({0, 0});
                window->move(lastUrlCanvasLocation_.x, lastUrlCanvasLocation_.y);
            }
            gui->addWindow(window);
            gui->moveWindowIfCloseButtonHidden(window);
        }
        const auto weak = weakOf(this);
        urlCanvasEvents_.push_back(
            window->addEventListener(Text(VideoControlEvent::VIDEO_CONTROL_EVENT),
                                     weakly(weak, &World2SharedVideoPartSprite::onVideoControlEvent)));
        urlCanvasEvents_.push_back(window->addEventListener(
            Text(platform::TitleWindow::CLOSE), weakly(weak, &World2SharedVideoPartSprite::closeUrlCanvas)));
    }
    if (controls_) controls_->removeVideoBubble();
}

void World2SharedVideoPartSprite::closeUrlCanvas() {
    if (!urlCanvas_) return;
    // Moved out of the member first: if removing the window sends its close event, the nested call
    // finds no canvas and returns.
    auto canvas = std::move(urlCanvas_);
    if (auto gui = host_->guiManager()) gui->removeWindow(canvas->window());
    canvas->setVideoScreenState(nullptr);
    urlCanvasEvents_.clear();
}

void World2SharedVideoPartSprite::openPlaylist() {
    auto* model = part();
    auto context = objectContext();
    if (!model || !context) return;
    // The name joins the object's context URI, "::" and the videoAppId, so a screen has one
    // playlist window and a second request finds the existing context and leaves it open.
    const Text name(context->getContextUri().str() + "::" + model->videoAppId().str());
    if (context->contextExists(name)) return;
    auto descriptor = std::make_shared<VideoPlaylistDescriptor>();
    if (auto room = roomOf(*model)) {
        descriptor->isrn = room->isrn();
        if (auto info = room->roomInfo()) {
            descriptor->roomName = info->name();
            // A minimum age of 18 makes it an adult room, 17 does not.
            descriptor->isAdultRoom = info->minAge() >= 18;
        }
    }
    descriptor->videoAppId = model->videoAppId();
    playlistContext_ = context->createContext(name, Text(contexts::VideoPlaylist), {descriptor});
    if (controls_) controls_->removeVideoBubble();
}

// The window's context goes with the screen and when the room is edited; the window may have
// closed itself already.
void World2SharedVideoPartSprite::deletePlaylist() {
    // Taking the pointer out of the member makes a second call do nothing.
    auto context = std::move(playlistContext_);
    auto object = objectContext();
    if (context && object && object->contextExists(context->getContext())) context->deleteContext();
}

void World2SharedVideoPartSprite::showVideoScreenBubble() {
    if (controls_) controls_->showVideoBubble();
}

// --- the typed words, the requests and the links

void World2SharedVideoPartSprite::onVideoControlEvent(Event& event) {
    // Requests from the controls, the proxy and the link window meet here. Most are turned into a
    // notification, and runNotification() then checks the rights they need.
    auto* request = dynamic_cast<VideoControlEvent*>(&event);
    if (!request || !state_) return;
    const std::string_view sub = request->subType.view();
    const bool locked = state_->isTemplateLocked();
    const Text nick = state_->videoClientUserData ? state_->videoClientUserData->nick : Text();
    const bool free = VideoCommands::isFreeFor(*state_, nick);
    if (sub == VideoControlEvent::SHOW_ENTER_URL || sub == VideoControlEvent::SHOW_YOUR_VIDEO) {
        openUrlCanvas();
    } else if (sub == VideoControlEvent::PLAY_URL) {
        parseURL(request->url);
        // The window closes whatever came of the address; a wrong one is reported by the controls.
        if (urlCanvas_) closeUrlCanvas();
    } else if (sub == VideoControlEvent::PLAYLIST) {
        openPlaylist();
    } else if (sub == VideoControlEvent::DEQUEUE_VIDEO) {
        if (proxy_) proxy_->dequeueVideo();
    } else if (sub == VideoControlEvent::POWER_OFF_VIDEO) {
        auto& power = VideoScreenPowerState::getInstance();
        // A toggle: in POWER_OFF it sets true, in other states false. This screen does not change
        // itself here; it follows through handlePowerStateChanged() like the rest.
        power.setPowerState(state_->videoState().view() == VideoScreenState::POWER_OFF);
    } else if (sub == VideoControlEvent::GET_CONTROL) {
        // A template lock blocks the room's own requests, here and below, while the master
        // variants pass.
        if (!locked) notifyUI(KalvoVideoEvents::ADMIN_CONTROL);
    } else if (sub == VideoControlEvent::GET_MASTER_CONTROL) {
        notifyUI(KalvoVideoEvents::ADMIN_CONTROL_TEMPLATE);
    } else if (sub == VideoControlEvent::RELEASE) {
        if (!locked) notifyUI(KalvoVideoEvents::ADMIN_RELEASE);
    } else if (sub == VideoControlEvent::RELEASE_MASTER) {
        notifyUI(KalvoVideoEvents::ADMIN_RELEASE_TEMPLATE);
    } else if (sub == VideoControlEvent::CANCEL) {
        if (!locked) notifyUI(KalvoVideoEvents::ADMIN_STOPP);
    } else if (sub == VideoControlEvent::CANCEL_MASTER) {
        notifyUI(KalvoVideoEvents::ADMIN_STOPP_TEMPLATE);
    } else if (sub == VideoControlEvent::RELOAD_EPG || sub == VideoControlEvent::RESET_SCREEN) {
        // The same right as the typed words: a window's request is no way round it.
        const bool control = state_->videoClientUserData && state_->videoClientUserData->hasVideoControlRight;
        if (control)
            notifyUI(sub == VideoControlEvent::RELOAD_EPG ? KalvoVideoEvents::RELOAD_EPG
                                                          : KalvoVideoEvents::RESET_SCREEN);
    } else if (sub == VideoControlEvent::WEBCAM) {
        if (locked) return;
        // INITIALIZED means that no video occupies the screen, so the camera can start without
        // stopping one.
        if (state_->videoState().view() == VideoScreenState::INITIALIZED) {
            if (free) notifyUI(KalvoVideoEvents::INIT_WEBCAM, request->params);
        } else {
            // Another user's running video is stopped only by one who may cancel it here.
            const bool cancel = state_->videoClientUserData && state_->videoClientUserData->hasVideoCancelRight;
            if (proxy_ && cancel && free) proxy_->videoStopAll(state_->videoId());
            notifyUI(KalvoVideoEvents::INIT_WEBCAM, request->params);
        }
    } else if (sub == VideoControlEvent::WEBCAM_MASTER) {
        if (free) notifyUI(KalvoVideoEvents::INIT_TEMPLATE_WEBCAM, request->params);
    }
}

void World2SharedVideoPartSprite::parseURL(const Text& typed) {
    if (!state_ || !controls_) return;
    // The text has to be in the controls before the command runs, because requestLink() reads the
    // address from there.
    controls_->setUrl(typed);
    const auto& data = state_->videoClientUserData;
    // Without client data the rights keep their defaults.
    VideoCommandRights rights;
    if (data)
        rights = {data->hasVideoControlRight, data->hasVideoCancelRight, data->hasVideoBroadcastRight, data->nick};
    const auto command = VideoCommands::screenCommands().commandFor(typed, *state_, rights);
    // A null notification means that the typed text leads to nothing to run.
    if (!command.notification.isNull()) runNotification(command.notification, command.params);
}

void World2SharedVideoPartSprite::notifyUI(const char* notification, std::shared_ptr<WebcamParam> params) {
    runNotification(Text(notification), params);
}

void World2SharedVideoPartSprite::handleUIEvents(Event& event) {
    auto* video = dynamic_cast<KalvoVideoEvents*>(&event);
    if (!video) return;
    // Content that is not a WebcamParam arrives as null, and the webcam branches then use their
    // default parameters.
    runNotification(video->notification(), video->content().as<WebcamParam>());
}

void World2SharedVideoPartSprite::runNotification(const Text& notification,
                                                  const std::shared_ptr<WebcamParam>& params) {
    // The common end of typed words, control requests and events of the controls. Since these
    // sources differ in what they check, the branches for webcam, control, release and stop test
    // the rights here.
    if (!state_) return;
    const std::string_view n = notification.view();
    const auto& data = state_->videoClientUserData;
    const bool control = data && data->hasVideoControlRight;
    const bool cancel = data && data->hasVideoCancelRight;
    const bool broadcast = data && data->hasVideoBroadcastRight;
    const bool locked = state_->isTemplateLocked();
    // Built on demand, so the default webcam parameters are made just when the request brought
    // none.
    const auto defaults = [&] { return params ? params : VideoCommands::buildWebCamParams("webcam"); };
    if (n == KalvoVideoEvents::REQUEST_VIDEO || n == KalvoVideoEvents::REQUEST_TEMPLATE_VIDEO) {
        requestLink(notification);
    } else if (n == KalvoVideoEvents::INIT_WEBCAM) {
        auto user = host_->ownUser();
        // Three conditions together: the screen allows webcams, the user has the WEBCAM privilege
        // and the user may broadcast here.
        if (!state_->hasAllowedType("WEBCAM") || !(user && user->hasPrivilege(Text("WEBCAM"))) || !broadcast) return;
        // The mode is set before setWebCamParam(), which reads it to choose between the master
        // request and the room's request.
        state_->setMasterMode(false);
        if (proxy_) proxy_->lockVideoRoom();
        setWebCamParam(defaults());
    } else if (n == KalvoVideoEvents::INIT_TEMPLATE_WEBCAM) {
        if (!state_->hasAllowedType("WEBCAM") || !broadcast) return;
        state_->setMasterMode(true);
        if (proxy_) proxy_->lockMasterVideoRoom();
        setWebCamParam(defaults());
    } else if (n == KalvoVideoEvents::ONPOWER_OFF_PRESSED) {
        if (proxy_) proxy_->disconnect();
        switchOffVideo();
        if (controls_) controls_->setShowYoutubeButton(false);
    } else if (n == KalvoVideoEvents::ONPOWER_ON_PRESSED) {
        if (proxy_) proxy_->connect();
    } else if (n == KalvoVideoEvents::ONSTOP_PRESSED) {
        stopVideo();
    } else if (n == KalvoVideoEvents::ONRESUME_PRESSED) {
        if (state_->isBroadcaster) setWebcamStatus(true);
        screen_->reconnectStream();
    } else if (n == KalvoVideoEvents::ADMIN_CONTROL) {
        if (!control) return;
        state_->setMasterMode(false);
        if (proxy_) proxy_->lockVideoRoom();
    } else if (n == KalvoVideoEvents::ADMIN_CONTROL_TEMPLATE) {
        if (!control) return;
        state_->setMasterMode(true);
        if (proxy_) proxy_->lockMasterVideoRoom();
    } else if (n == KalvoVideoEvents::ADMIN_RELEASE) {
        // A room's release does not get past a template lock; that takes the template release
        // below.
        if (!control || locked) return;
        state_->setIsPaused(false);
        if (proxy_) proxy_->unlockVideoRoom();
    } else if (n == KalvoVideoEvents::ADMIN_RELEASE_TEMPLATE) {
        if (!control) return;
        // Leaving master mode sends later stops and webcam requests to the room again.
        state_->setMasterMode(false);
        state_->setIsPaused(false);
        if (proxy_) proxy_->unlockMasterVideoRoom();
    } else if (n == KalvoVideoEvents::ADMIN_STOPP || n == KalvoVideoEvents::ADMIN_STOPP_TEMPLATE) {
        const bool master = n == KalvoVideoEvents::ADMIN_STOPP_TEMPLATE;
        // The room's stop is refused during a template lock, the master stop is not; both need the
        // cancel right.
        if (!cancel || (!master && locked)) return;
        if (proxy_) {
            if (master) {
                proxy_->videoStopMaster(state_->videoId());
            } else {
                proxy_->videoStopAll(state_->videoId());
            }
        }
        // The local side is reset at once, without waiting for the service to answer the stop.
        state_->setIsPaused(false);
        deactivateWebCamStatus();
        if (progressBar_) progressBar_->display()->setVisible(false);
    } else if (n == KalvoVideoEvents::RELOAD_EPG) {
        if (proxy_) proxy_->reloadEpg();
    } else if (n == KalvoVideoEvents::RESET_SCREEN) {
        if (proxy_) proxy_->resetVideoScreen();
    }
}

void World2SharedVideoPartSprite::requestLink(const Text& notification) {
    if (!controls_ || !state_) return;
    std::vector<std::shared_ptr<VideoType>> allowed;
    // Entries that are not a VideoType are skipped, so an empty or missing list leaves the parser
    // with no allowed type.
    if (const auto& types = state_->allowedTypes())
        for (const auto& item : types->items())
            if (auto type = item.as<VideoType>()) allowed.push_back(type);
    std::pair<Text, std::shared_ptr<VideoType>> parsed;
    try {
        parsed = VideoUrlParser(allowed).parseVideoId(controls_->url());
    } catch (const Error& error) {
        // The parser reports a bad address by throwing, and the message tells an indexed video,
        // which has an error text of its own, from the rest.
        if (std::string_view(error.what()) == VideoUrlParser::INDEXED_VIDEO) {
            controls_->showIndexedVideoError();
        } else {
            controls_->showWrongVideoError();
        }
        return;
    }
    // An address that was read but belongs to no type is shown as wrong too.
    if (!parsed.second) {
        controls_->showWrongVideoError();
        return;
    }
    if (parsed.second->val().view() == "FLICKR") {
        // The picture's address comes later through onFlickrHandler(), which requests it. The
        // running video is stopped here already, by the master stop if the template is locked.
        if (flickrParser_) flickrParser_->parseFlickrUrl(parsed.first);
        if (state_->isTemplateLocked()) {
            if (proxy_) proxy_->videoStopMaster(state_->videoId());
        } else if (proxy_) {
            proxy_->videoStopAll(state_->videoId());
        }
        return;
    }
    auto user = host_->ownUser();
    auto* model = part();
    auto room = model ? roomOf(*model) : nullptr;
    const bool owner = room && room->userIsOwner();
    const bool publicRoom = state_->videoClientUserData && state_->videoClientUserData->isInPublicRoom;
    // A holder of VIDEO_BROADCAST goes unchecked, and so does the owner of a room that is not
    // public. The owner of a room such as "1-42-7" is checked like others without that privilege.
    const bool unchecked = (user && user->hasPrivilege(Text("VIDEO_BROADCAST"))) || (owner && !publicRoom);
    dataClient_ = std::make_shared<YoutubeVideoDataClient>(!unchecked);
    const Text ip = user && user->profile() ? user->profile()->ip() : Text();
    // The lookup is restricted by the user's IP address; without one it falls back to "DE".
    dataClient_->restriction = ip.isNull() || ip.empty() ? Text("DE") : ip;
    const auto weak = weakOf(this);
    // Drops the listeners of an earlier lookup, so its late answer cannot add a video after a
    // newer link was entered.
    dataEvents_.clear();
    dataEvents_.push_back(
        dataClient_->addEventListener(Text(YoutubeVideoDataSuccessEvent::VIDEO_DATA_SUCCESS),
                                      weakly(weak, &World2SharedVideoPartSprite::youtubeVideoDataLoadSuccessHandler)));
    dataEvents_.push_back(
        dataClient_->addEventListener(Text(YoutubeVideoDataFaultEvent::VIDEO_DATA_FAULT),
                                      weakly(weak, &World2SharedVideoPartSprite::videoDataLoadFaultHandler)));
    const bool adult = room && room->roomInfo() && room->roomInfo()->minAge() >= 18;
    // The notification travels along as a token. The success handler reads it to choose between
    // the template request and the room's queue.
    dataClient_->getVideoData(parsed.first, Value(notification), adult);
}

void World2SharedVideoPartSprite::youtubeVideoDataLoadSuccessHandler(Event& event) {
    // One answer finishes the lookup, so its listeners go first, even if the answer turns out to
    // be unusable.
    dataEvents_.clear();
    auto* success = dynamic_cast<YoutubeVideoDataSuccessEvent*>(&event);
    if (!success || !success->videoData || !proxy_) return;
    const auto& video = *success->videoData;
    if (toDisplayText(success->token).view() == KalvoVideoEvents::REQUEST_TEMPLATE_VIDEO) {
        proxy_->requestTemplateVideo(video.id, VideoType::YOUTUBE, video.title, video.duration);
    } else {
        proxy_->enqueueVideo(video.id, VideoType::YOUTUBE, video.title, video.duration);
    }
}

void World2SharedVideoPartSprite::videoDataLoadFaultHandler(Event& event) {
    dataEvents_.clear();
    auto* fault = dynamic_cast<ErrorEvent*>(&event);
    if (!fault || !controls_) return;
    // The fault carries a text key, which is looked up in the world texts before the controls show
    // it.
    controls_->showError(findText(texts::world::BUNDLE, fault->text));
}

void World2SharedVideoPartSprite::onFlickrHandler(Event& event) {
    auto* photo = dynamic_cast<KalvoFlickrEvent*>(&event);
    if (!photo || !photo->result || !proxy_) return;
    // The address lies in the result under "data" and then "url". A result without it, or with
    // something that is not text, is dropped.
    auto data = photo->result->get(Text("data")).asObject();
    const Value url = data ? data->get(Text("url")) : Value();
    if (!url.isText()) return;
    // The lock is read when the result arrives, not when the link was entered, so a lock set
    // meanwhile counts.
    if (state_->isTemplateLocked()) {
        proxy_->requestTemplateVideo(url.asText(), VideoType::FLICKR);
    } else {
        proxy_->enqueueVideo(url.asText(), VideoType::FLICKR);
    }
}

void World2SharedVideoPartSprite::dispose() {
    // A second call has no effect. Below, listeners are mostly dropped before the part they listen
    // to is disposed, so that its closing events do not reach a half-dismantled display.
    if (disposed()) return;
    roomEvents_.clear();
    // Still waiting for its turn: the queue must not hand out a display that is gone.
    if (needToRemoveMeFromQueue_ && queue_) queue_->remove(*this);
    needToRemoveMeFromQueue_ = false;
    deletePlaylist();
    if (roomController_) {
        // Has to run while the room controller and the state exist; afterwards the room could not
        // be told that the camera is off.
        deactivateWebCamStatus();
        roomController_.reset();
    }
    // Without this, closing the player would come back as a stop and be reported to the proxy.
    screenEvents_.clear();
    closeUrlCanvas();
    if (screen_) screen_->dispose();
    screen_.reset();
    controlEvents_.clear();
    if (controls_) controls_->dispose();
    controls_.reset();
    proxyEvents_.clear();
    if (proxy_) proxy_->dispose();
    proxy_.reset();
    flickrEvents_.reset();
    if (flickrParser_) flickrParser_->dispose();
    flickrParser_.reset();
    dataEvents_.clear();
    dataClient_.reset();
    removeProgressBar();
    loaded_.reset();
    // The state goes after the parts that share it. Handlers that may still be called test for a
    // null state.
    if (state_) state_->dispose();
    state_.reset();
    powerEvents_.reset();
    World2PartSprite::dispose();
}

}  // namespace kalvo
