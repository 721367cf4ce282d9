/*
 * Keeps the video window in step with the shared video of the current room. Connecting to a room
 * builds a new service client, whose events update state_ and drive the player; responses that
 * come before a player is set wait in pending_. Requests from the controls arrive in controlEvent
 * and viewVideoEvent, and most end in handleUiEvent. A link goes through requestVideo, a look-up
 * that answers by event, and sendRequest. client_ is null while disconnected. initialize has to
 * run before a room is entered, as it makes the model from which the user's identity is read.
 */
#include "module/youtube/YoutubeController.h"

#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/mapping/Mapping.h"
#include "domain/Shared.gen.h"
#include "domain/content/IChatMessage.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "domain/room/VideoScreens.gen.h"
#include "framework/sharedVideo/events/KalvoVideoEvents.h"
#include "framework/sharedVideo/events/VideoControlEvent.h"
#include "framework/sharedVideo/events/VideoResponseEvent.h"
#include "framework/sharedVideo/events/YoutubeVideoDataFaultEvent.h"
#include "framework/sharedVideo/events/YoutubeVideoDataSuccessEvent.h"
#include "framework/sharedVideo/model/VideoClientUserData.h"
#include "framework/sharedVideo/model/VideoData.h"
#include "framework/sharedVideo/model/VideoInfo.h"
#include "framework/sharedVideo/model/VideoRoomBlazeProxy.h"
#include "framework/sharedVideo/model/VideoScreenPowerState.h"
#include "framework/sharedVideo/model/VideoScreenState.h"
#include "framework/sharedVideo/model/VideoUrlParser.h"
#include "framework/sharedVideo/model/YoutubeVideoDataClient.h"
#include "framework/sharedVideo/view/IVideoControl.h"
#include "module/youtube/IYoutubeVideoScreen.h"
#include "module/youtube/VideoCommands.h"
#include "module/youtube/Youtube.texts.h"
#include "module/youtube/YoutubeMediator.h"
#include "module/youtube/YoutubeProxy.h"
#include "platform/events/EventDispatcher.h"
#include "platform/log/Log.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/TimeLog.h"
#include "runtime/mvc/IContextFacade.h"
#include "texts/Texts.gen.h"
#include "uikit/view/controls/LocaleText.h"

namespace kalvo {

namespace {

void timeLog(std::string_view step) {
    TimeLog::log(std::string("YoutubeController: ") + std::string(step));
}

bool isState(const VideoScreenState& state, const char* name) {
    return state.videoState() == Text(name);
}

// A value that is not text gives an empty text rather than a null one, so the caller can store the
// result without a check.
Text textField(const Object& object, std::string_view name) {
    const Value v = object.get(name);
    return v.isText() ? v.asText() : Text("");
}

}  // namespace

// No connection is made here: connect is kept and read when a room is entered.
YoutubeController::YoutubeController(std::shared_ptr<IVideoControl> videoControls, bool connect)
    : connectAtEnterRoom(connect), controls_(std::move(videoControls)), state_(std::make_shared<VideoScreenState>()) {
    state_->setVideoState(Text(VideoScreenState::CONNECTING));
    state_->isReserved = false;
    state_->setIsPaused(false);
    state_->setIsModerated(false);
    state_->setIsUrlEnabled(true);
}

YoutubeController::~YoutubeController() = default;

void YoutubeController::initialize() {
    model_ = std::make_shared<YoutubeProxy>();
    if (auto context = facade()) context->registerProxy(model_);
    // The controls are listened to just when they are also an event dispatcher. The cast gives
    // null for missing controls too, so both cases end at the next line, with the model already
    // made.
    auto* view = dynamic_cast<platform::EventDispatcher*>(controls_.get());
    if (!view) return;
    viewListening_.push_back(
        view->addEventListener(Text(KalvoVideoEvents::KALVO_VIDEO_EVENT), weakly(&YoutubeController::viewVideoEvent)));
    viewListening_.push_back(
        view->addEventListener(Text(VideoControlEvent::VIDEO_CONTROL_EVENT), weakly(&YoutubeController::controlEvent)));
}

// The listeners go first, so neither the view nor a running look-up can reach the controller while
// it is taken apart. The client is then dropped without telling the controls, and waiting
// responses are thrown away.
void YoutubeController::dispose() {
    viewListening_.clear();
    lookupListening_.clear();
    lookup_.reset();
    disconnect(false);
    player_.reset();
    pending_.clear();
}

// --- rooms

void YoutubeController::roomEntered(Text isrn) {
    timeLog("roomEntered " + (isrn.isNull() ? std::string() : isrn.str()));
    // A repeated notice for the same room changes nothing, so the running video is not restarted.
    if (isrn == currentRoom_) return;
    // The old client has to go before a new one is made: connectTo overwrites client_ without
    // disposing of it and adds to the listeners already there.
    if (!currentRoom_.isNull()) disconnectAndStop();
    currentRoom_ = std::move(isrn);
    // Without the flag the room is just remembered; a later reconnect, or a link that has been
    // looked up, connects to it.
    if (connectAtEnterRoom) connectTo(currentRoom_);
}

void YoutubeController::leaveRoom(const Text& isrn) {
    // A notice about another room is ignored: a late leave of room A does not stop the video once
    // room B has been entered.
    if (currentRoom_.isNull() || isrn != currentRoom_) return;
    // Cleared before the stop: while no room is set reconnect does nothing, so a player event
    // raised meanwhile cannot connect to the room just left.
    currentRoom_ = Text();
    disconnectAndStop();
}

// Leaves currentRoom_ as it is, so after switching off the window can still reconnect to the same
// room; leaveRoom clears the room itself.
void YoutubeController::disconnectAndStop() {
    timeLog("disconnectAndStop");
    // The player stops while client_ is still there, because playerStatus answers a VIDEO_STOPPED
    // without a client by reconnecting.
    stopPlayer();
    disconnect(false);
    state_->setVideoInfo(nullptr);
    state_->setVideoState(Text(VideoScreenState::POWER_OFF));
}

void YoutubeController::stopPlayer() {
    if (!player_) return;
    player_->stopVideo();
    player_->setVisible(false);
}

// Makes a new connection to the current room, and does nothing when there is no room or a client
// already exists. lookupSucceeded passes false, since there the connection is a side effect of a
// link and not the user's own wish; the player is told so at the end.
void YoutubeController::reconnect(bool userRequested) {
    if (currentRoom_.isNull() || client_) {
        log().debug("no reconnect: {0}", {Value(Text(client_ ? "connected" : "no room"))});
        return;
    }
    timeLog("reconnect");
    if (player_) player_->stopVideo();
    // While the state is UNSTARTED, handleUiEvent ignores a pause or seek from the player, so such
    // a report from the old video does not cut the new connection.
    state_->setVideoState(Text(VideoScreenState::UNSTARTED));
    state_->setVideoInfo(nullptr);
    connectTo(currentRoom_);
    if (!userRequested && player_) player_->setReconnected(false);
}

void YoutubeController::hideVideo() {
    if (player_) player_->setVisible(false);
}

void YoutubeController::unhideVideo() {
    // A hidden player comes back just while a video plays; in another state, such as BUFFERING, it
    // stays hidden.
    if (player_ && isState(*state_, VideoScreenState::PLAYING)) player_->setVisible(true);
}

void YoutubeController::setScreen(std::shared_ptr<IYoutubeVideoScreen> player) {
    player_ = std::move(player);
    // Without a player the queue is kept, and clientResponse goes on adding to it.
    if (!player_) return;
    std::deque<Response> replay;
    // Taken out before the replay, so the loop does not walk a queue that handling a response
    // could change. The order of arrival is kept: a video that was set and then played reaches the
    // player as its id first and its play time second.
    replay.swap(pending_);
    for (const auto& response : replay) handleResponse(*response);
}

// --- connecting and disconnecting

void YoutubeController::connectTo(const Text& isrn) {
    timeLog("connect " + isrn.str());
    hideVideo();
    if (controls_) controls_->isDisconnected(false);
    // The identity has to be in state_ before the client is made, since the client is given that
    // state and later checks read the user's rights from it.
    buildIdentity(isrn);
    client_ = VideoRoomBlazeProxy::create(state_, model_);
    // The listeners are in place before connect is called, so news raised during that call is not
    // missed.
    clientListening_.push_back(client_->addEventListener(Text(KalvoVideoEvents::KALVO_VIDEO_EVENT),
                                                         weakly(&YoutubeController::clientVideoEvent)));
    clientListening_.push_back(client_->addEventListener(Text(VideoResponseEvent::KALVO_VIDEOROOM_RESPONSE),
                                                         weakly(&YoutubeController::clientResponse)));
    clientListening_.push_back(client_->addEventListener(Text(VideoControlEvent::VIDEO_CONTROL_EVENT),
                                                         weakly(&YoutubeController::controlEvent)));
    // With the power off just the screen's configuration is asked for. The client is kept all the
    // same, so ONPOWER_ON_PRESSED can connect it later.
    if (VideoScreenPowerState::getInstance().powerState()) {
        client_->connect();
    } else {
        state_->setVideoState(Text(VideoScreenState::POWER_OFF));
        client_->getVideoScreenConfig();
    }
}

// Drops the client and resets what belongs to its queue; without a client it still does the
// resetting. markDisconnected makes the controls show the loss, which is wanted when the user's
// own pause or seek caused it.
void YoutubeController::disconnect(bool markDisconnected) {
    // A video still waiting for CONNECTED is dropped with the connection, or it could be sent
    // later into another room.
    requestOnConnect_.reset();
    if (client_) {
        clientListening_.clear();
        // client_ is emptied before dispose runs, so a call that leads back here finds no client
        // to dispose of again. The local pointer keeps the client alive until dispose has
        // returned.
        auto client = std::move(client_);
        client_.reset();
        client->dispose();
    }
    if (markDisconnected && controls_) controls_->isDisconnected(true);
    state_->setUserQueuedVideo(false);
    state_->setQueuedVideoIndex(0);
    state_->isPreparingVideo = false;
}

// Reads the user's rights once for each connection and stores them as flags. The later checks use
// these flags, so a right that changes meanwhile counts from the next connectTo.
void YoutubeController::buildIdentity(const Text& isrn) {
    auto identity = std::make_shared<VideoClientUserData>();
    // Without a signed-in user the nick and the id keep their defaults; the room rights below are
    // still asked for.
    if (model_ && model_->authUser) {
        identity->nick = model_->authUser->name();
        identity->userId = model_->authUser->profileId();
    }
    identity->videoAppId = Text(isrn.str() + SCREEN_SUFFIX);
    identity->isrn = isrn;
    identity->hasAdvancedUrlTabRight = roomRight("CONFIGURE_VIDEOROOM") && userPrivilege("ADMIN");
    identity->canSeeVideoControlTab = intrinsicPrivilege("VIDEO_CONTROL") || roomRight("VIDEO_CANCEL");
    // The rights include one another: broadcast brings control, and control brings cancel. A user
    // with just VIDEO_BROADCAST gets all three flags, one with just VIDEO_CANCEL gets the cancel
    // flag alone.
    identity->hasVideoControlRight = roomRight("VIDEO_CONTROL") || roomRight("VIDEO_BROADCAST");
    identity->hasVideoBroadcastRight = roomRight("VIDEO_BROADCAST");
    identity->hasVideoCancelRight =
        roomRight("VIDEO_CANCEL") || identity->hasVideoControlRight || identity->hasVideoBroadcastRight;
    state_->videoClientUserData = identity;
}

// False while no world controller is available. The world answers for the room it is in, so no
// room id is passed.
bool YoutubeController::roomRight(const char* privilege) const {
    auto world = available<IWorldController>(contexts::World);
    return world && world->hasPrivilegeInCurrentRoom(Text(privilege));
}

bool YoutubeController::userPrivilege(const char* privilege) const {
    return model_ && model_->authUser && model_->authUser->hasPrivilege(Text(privilege));
}

bool YoutubeController::intrinsicPrivilege(const char* privilege) const {
    return model_ && model_->authUser && model_->authUser->hasIntristicPrivilege(Text(privilege));
}

// Gives 0 when no user is known, which announce takes as nobody.
int32_t YoutubeController::ownProfileId() const {
    return model_ && model_->authUser ? model_->authUser->profileId() : 0;
}

// --- the service client's news

void YoutubeController::clientVideoEvent(platform::Event& e) {
    auto* event = dynamic_cast<KalvoVideoEvents*>(&e);
    if (!event) return;
    const Text& notification = event->notification();
    timeLog("service " + notification.str());
    if (notification == Text(KalvoVideoEvents::VIDEO_ROOM_INFO)) {
        auto config = event->content().as<VideoScreenConfig>();
        if (!config) return;
        // A configuration without types sets an empty list, so the types of an earlier
        // configuration do not stay in force.
        auto types = std::make_shared<Array>();
        if (config->allowedVideoTypes()) types = std::make_shared<Array>(config->allowedVideoTypes()->items());
        state_->setAllowedTypes(types);
        state_->setVideoScreenMode(config->mode());
        const bool playlist = config->mode() && config->mode()->val().view() == "PLAYLIST";
        // A user who may configure the playlist gets the button in each mode, others just in
        // PLAYLIST mode.
        const bool configure = state_->videoClientUserData && state_->videoClientUserData->hasPlaylistConfigureRight;
        if (controls_) controls_->setShowPlaylistButton(playlist || configure);
        // The mediator may not be registered, or be of another class; the state and the controls
        // are up to date by then, so the news simply ends here.
        if (auto context = facade())
            if (auto mediator =
                    std::dynamic_pointer_cast<YoutubeMediator>(context->retrieveMediator(Text(YoutubeMediator::NAME))))
                mediator->handleRoomInfoDelivered();
    } else if (notification == Text(KalvoVideoEvents::ERROR_NOT_FOUND)) {
        if (controls_) controls_->showWrongVideoError();
    } else if (notification == Text(KalvoVideoEvents::CONNECTED)) {
        // Each new connection starts from INITIALIZED and asks for the configuration again, before
        // a waiting link request is sent.
        state_->setVideoState(Text(VideoScreenState::INITIALIZED));
        if (client_) client_->getVideoScreenConfig();
        if (requestOnConnect_) {
            // Moved out and reset before it is sent, so a second CONNECTED does not send the same
            // video again.
            auto [token, data] = std::move(*requestOnConnect_);
            requestOnConnect_.reset();
            if (data) sendRequest(token, *data);
        }
    }
}

void YoutubeController::clientResponse(platform::Event& e) {
    auto* event = dynamic_cast<VideoResponseEvent*>(&e);
    if (!event) return;
    if (!player_) {
        // The queue outlives the dispatch and the handler has just a reference, so a clone is
        // stored. The cast relies on clone giving an event of the same class.
        pending_.push_back(std::static_pointer_cast<VideoResponseEvent>(event->clone()));
        return;
    }
    handleResponse(*event);
}

// Applies one service response to state_ and the player. It also runs from setScreen for stored
// responses, so a response can be applied well after it arrived. Types that are not listed change
// nothing.
void YoutubeController::handleResponse(const VideoResponseEvent& response) {
    const Text& type = response.responseType();
    const auto& body = response.responseObject();
    timeLog("response " + type.str());
    if (type == Text(VideoResponseEvent::ON_CONFIG_STORED)) {
        // The response serves just as a signal: the new configuration is fetched and comes back as
        // VIDEO_ROOM_INFO in clientVideoEvent.
        if (client_) client_->getVideoScreenConfig();
    } else if (type == Text(VideoResponseEvent::ONVIDEO_ROOM_RESERVED)) {
        state_->isReserved = true;
    } else if (type == Text(VideoResponseEvent::ONVIDEO_ROOM_UNRESERVED)) {
        state_->isReserved = false;
    } else if (type == Text(VideoResponseEvent::ONVIDEO_SET)) {
        // With the power off a new video is ignored and the state stays as it was; a response
        // without a body has nothing to load.
        if (!VideoScreenPowerState::getInstance().powerState() || !body) return;
        state_->setVideoState(Text(VideoScreenState::BUFFERING));
        auto video = std::make_shared<sharedvideo::YoutubeVideoInfo>();
        video->youTubeId = textField(*body, "youTubeId");
        video->videoType = sharedvideo::VideoInfo::YOUTUBE;
        video->streamUrl = Text(STREAM_URL);
        video->duration = platform::toNumber(body->get("duration"));
        video->title = textField(*body, "title");
        video->requesterNick = textField(*body, "requesterNick");
        video->requesterId = platform::toInt32(body->get("requesterId"));
        state_->setVideoId(platform::toNumber(body->get("videoId")));
        // A response that lacks the field leaves the reservation as it was, where reading it
        // anyway could clear it.
        if (body->has("reserved")) state_->isReserved = platform::toBoolean(body->get("reserved"));
        state_->setVideoInfo(video);
        state_->setIsUrlEnabled(false);
        // Comes last, when state_ already holds the video: once the player reports READY2PLAY,
        // playerStatus answers the service with the video id stored above.
        if (player_) player_->setVideoId(video->youTubeId);
    } else if (type == Text(VideoResponseEvent::ONVIDEO_UNSET)) {
        if (controls_) controls_->setShowYoutubeButton(false);
        // The state decides how the player ends. Off, paused or buffering, it is stopped and the
        // state stays. While playing it is not stopped but marked WAIT_FOR_VIDEO_END, and hidden
        // below. Other states go back to INITIALIZED, and without a video the state is left alone.
        if (state_->videoInfo()) {
            if (isState(*state_, VideoScreenState::POWER_OFF) || isState(*state_, VideoScreenState::PAUSED) ||
                isState(*state_, VideoScreenState::BUFFERING)) {
                stopPlayer();
            } else if (isState(*state_, VideoScreenState::PLAYING)) {
                state_->setVideoState(Text(VideoScreenState::WAIT_FOR_VIDEO_END));
            } else {
                state_->setVideoState(Text(VideoScreenState::INITIALIZED));
            }
        }
        state_->setIsPaused(false);
        // Cleared after the branch above, which needs to know whether there was a video.
        state_->setVideoInfo(nullptr);
        hideVideo();
    } else if (type == Text(VideoResponseEvent::ONRED5_VIDEOSTOP)) {
        stopPlayer();
    } else if (type == Text(VideoResponseEvent::ON_PLAY)) {
        state_->setVideoState(Text(VideoScreenState::PLAYING));
        // A response without a body counts as a start from the beginning.
        const double playTime = body ? platform::toNumber(body->get("playTime")) : 0;
        if (player_) {
            player_->setPlayTime(playTime);
            player_->resume();
        }
        // A play time of 0 means the video starts now. At 45000 it has been running for 45 seconds
        // and the window is joining late, so no chat line is due.
        if (playTime == 0) announce();
    } else if (type == Text(VideoResponseEvent::ONVIDEO_ROOM_LOCKED) ||
               type == Text(VideoResponseEvent::ONVIDEO_ROOM_TEMPLATE_LOCKED)) {
        // Both kinds of lock make the screen moderated and name the moderator. Just the template
        // lock sets the template flag too, which then blocks the plain control, release and cancel
        // commands.
        state_->setIsModerated(true);
        if (body) {
            state_->setModerator(textField(*body, "nick"));
            state_->setModeratorProfileId(platform::toInt32(body->get("profileId")));
        }
        if (type == Text(VideoResponseEvent::ONVIDEO_ROOM_TEMPLATE_LOCKED)) state_->setIsTemplateLocked(true);
    } else if (type == Text(VideoResponseEvent::ONVIDEO_ROOM_UNLOCKED) ||
               type == Text(VideoResponseEvent::ONVIDEO_ROOM_TEMPLATE_UNLOCKED)) {
        // The moderator's name is cleared with the flag. A plain unlock leaves the template flag
        // as it is, since that belongs to the other kind of lock.
        state_->setIsModerated(false);
        state_->setModerator(Text(""));
        if (type == Text(VideoResponseEvent::ONVIDEO_ROOM_TEMPLATE_UNLOCKED)) state_->setIsTemplateLocked(false);
    }
}

// --- the chat line of a video the user started

void YoutubeController::announce() {
    auto video = state_->videoInfo();
    // The line is written just by the client of the user who asked for the video, or each viewer
    // would post it. The test for 0 keeps a video without a requester from matching a client
    // without a user.
    if (!video || video->requesterId != ownProfileId() || ownProfileId() == 0) return;
    // The line is created from the class registered under the public chat alias, so no concrete
    // class is named here. A missing class and an object of the wrong kind both end in the warning
    // below.
    const ClassInfo* lineClass = platform::Runtime::current().classes().classForAlias(PublicChatMessage::ALIAS);
    auto object = lineClass ? lineClass->create() : nullptr;
    auto line = std::dynamic_pointer_cast<IChatMessage>(object);
    if (!line) {
        log().warn("no chat line class: the new video is not announced");
        return;
    }
    line->setSender(video->requesterNick);
    line->setMessage(texts::youtube::chatVideoMessage(Value(video->title)));
    line->setChatColor(static_cast<int32_t>(Mapping::getInstance().randomChatColor));
    line->setSenderId(video->requesterId);
    // The title comes from outside: the line passes the bad-word filter like a typed one.
    Contexts::resolve({Text(contexts::Chat)}, [line](const std::vector<Value>& proxies) {
        // The callback holds the line itself and not the controller, so it does not depend on the
        // controller still being there when the chat is resolved.
        if (proxies.empty()) return;
        if (auto chat = proxies.front().as<CallProxy>()) IChat::Stub(chat).doSendMessage(line, true);
    });
}

// --- the view's requests

void YoutubeController::controlEvent(platform::Event& e) {
    // Both the controls and the service client are listened to for this event, so a request can
    // come from either side.
    auto* event = dynamic_cast<VideoControlEvent*>(&e);
    if (!event) return;
    const Text& sub = event->subType;
    timeLog("control " + sub.str());
    const bool templateLocked = state_->isTemplateLocked();
    if (sub == Text(VideoControlEvent::SHOW_YOUR_VIDEO) || sub == Text(VideoControlEvent::SHOW_ENTER_URL)) {
        if (controls_) controls_->removeVideoBubble();
    } else if (sub == Text(VideoControlEvent::DEQUEUE_VIDEO)) {
        if (client_) client_->dequeueVideo();
    } else if (sub == Text(VideoControlEvent::PLAY_URL)) {
        parseTyped(event->url);
    } else if (sub == Text(VideoControlEvent::POWER_OFF_VIDEO)) {
        // Works as a switch: in the state POWER_OFF it turns the power on, in each other state
        // off.
        VideoScreenPowerState::getInstance().setPowerState(isState(*state_, VideoScreenState::POWER_OFF));
    } else if (sub == Text(VideoControlEvent::GET_CONTROL)) {
        // This check matters for ADMIN_CONTROL, where handleUiEvent tests just the right and not
        // the template lock; for release and cancel it tests both again.
        if (!templateLocked) handleUiEvent(Text(KalvoVideoEvents::ADMIN_CONTROL));
    } else if (sub == Text(VideoControlEvent::RELEASE)) {
        if (!templateLocked) handleUiEvent(Text(KalvoVideoEvents::ADMIN_RELEASE));
    } else if (sub == Text(VideoControlEvent::CANCEL)) {
        if (!templateLocked) handleUiEvent(Text(KalvoVideoEvents::ADMIN_STOPP));
    } else if (sub == Text(VideoControlEvent::GET_MASTER_CONTROL)) {
        handleUiEvent(Text(KalvoVideoEvents::ADMIN_CONTROL_TEMPLATE));
    } else if (sub == Text(VideoControlEvent::RELEASE_MASTER)) {
        handleUiEvent(Text(KalvoVideoEvents::ADMIN_RELEASE_TEMPLATE));
    } else if (sub == Text(VideoControlEvent::CANCEL_MASTER)) {
        handleUiEvent(Text(KalvoVideoEvents::ADMIN_STOPP_TEMPLATE));
    } else if (sub == Text(VideoControlEvent::RELOAD_EPG)) {
        handleUiEvent(Text(KalvoVideoEvents::RELOAD_EPG));
    } else if (sub == Text(VideoControlEvent::RESET_SCREEN)) {
        handleUiEvent(Text(KalvoVideoEvents::RESET_SCREEN));
    } else if (sub == Text(VideoControlEvent::RECONNECT)) {
        reconnect(true);
    }
}

// The view sends the user's requests and the player's reports as one kind of event. Each
// notification therefore goes through both handlers, and each handler passes over the names it
// does not know.
void YoutubeController::viewVideoEvent(platform::Event& e) {
    auto* event = dynamic_cast<KalvoVideoEvents*>(&e);
    if (!event) return;
    handleUiEvent(event->notification());
    playerStatus(event->notification());
}

void YoutubeController::parseTyped(const Text& typed) {
    // The text goes into the controls before it is judged, because requestVideo later reads the
    // link back from there.
    if (controls_) controls_->setUrl(typed);
    const auto identity = state_->videoClientUserData;
    VideoCommandRights rights;
    if (identity) {
        rights.control = identity->hasVideoControlRight;
        rights.cancel = identity->hasVideoCancelRight;
        rights.broadcast = identity->hasVideoBroadcastRight;
        rights.nick = identity->nick;
    }
    const Text notification = VideoCommands::windowCommands().notificationFor(typed, *state_, rights);
    if (!notification.isNull()) handleUiEvent(notification);
}

// Carries out a request by its notification name. The control and cancel rights are tested here
// again, since viewVideoEvent comes here without the checks of VideoCommands. Without an identity
// both rights are false, so the commands that need them do nothing.
void YoutubeController::handleUiEvent(const Text& notification) {
    const auto identity = state_->videoClientUserData;
    const bool control = identity && identity->hasVideoControlRight;
    const bool cancel = identity && identity->hasVideoCancelRight;
    const bool templateLocked = state_->isTemplateLocked();
    const double videoId = state_->videoId();
    if (notification == Text(KalvoVideoEvents::REQUEST_VIDEO) ||
        notification == Text(KalvoVideoEvents::REQUEST_TEMPLATE_VIDEO)) {
        requestVideo(notification);
    } else if (notification == Text(KalvoVideoEvents::ONPOWER_OFF_PRESSED)) {
        disconnectAndStop();
    } else if (notification == Text(KalvoVideoEvents::ONPOWER_ON_PRESSED)) {
        if (client_) client_->connect();
    } else if (notification == Text(KalvoVideoEvents::ADMIN_CONTROL)) {
        if (!control) return;
        state_->setMasterMode(false);
        if (client_) client_->lockVideoRoom();
    } else if (notification == Text(KalvoVideoEvents::ADMIN_CONTROL_TEMPLATE)) {
        if (!control) return;
        // Master mode also decides about later links: while it is on, VideoCommands turns a link
        // into REQUEST_TEMPLATE_VIDEO instead of REQUEST_VIDEO.
        state_->setMasterMode(true);
        if (client_) client_->lockMasterVideoRoom();
    } else if (notification == Text(KalvoVideoEvents::ADMIN_RELEASE)) {
        if (!control || templateLocked) return;
        state_->setIsPaused(false);
        if (client_) client_->unlockVideoRoom();
    } else if (notification == Text(KalvoVideoEvents::ADMIN_RELEASE_TEMPLATE)) {
        if (!control) return;
        state_->setMasterMode(false);
        state_->setIsPaused(false);
        if (client_) client_->unlockMasterVideoRoom();
    } else if (notification == Text(KalvoVideoEvents::ADMIN_STOPP)) {
        if (!cancel || templateLocked) return;
        if (client_) client_->videoStopAll(videoId);
        state_->setIsPaused(false);
    } else if (notification == Text(KalvoVideoEvents::ADMIN_STOPP_TEMPLATE)) {
        if (!cancel) return;
        if (client_) client_->videoStopMaster(videoId);
        state_->setIsPaused(false);
    } else if (notification == Text(KalvoVideoEvents::RELOAD_EPG)) {
        if (client_) client_->reloadEpg();
    } else if (notification == Text(KalvoVideoEvents::RESET_SCREEN)) {
        if (client_) client_->resetVideoScreen();
    } else if (notification == Text(KalvoVideoEvents::VIDEO_PAUSED) ||
               notification == Text(KalvoVideoEvents::VIDEO_POSITIONED)) {
        // The user's own pause or seek leaves the room's sequence; the video goes on here alone.
        if (!isState(*state_, VideoScreenState::UNSTARTED)) disconnect(true);
    }
}

// Passes the player's reports on to the service, together with the id of the video that was set
// last, and shows errors in the controls.
void YoutubeController::playerStatus(const Text& notification) {
    const double videoId = state_->videoId();
    if (notification == Text(KalvoVideoEvents::READY2PLAY)) {
        if (client_) client_->ready2Play(videoId);
    } else if (notification == Text(KalvoVideoEvents::ERROR_NOT_FOUND)) {
        if (controls_) controls_->showWrongVideoError();
    } else if (notification == Text(KalvoVideoEvents::ERROR_NOT_ALLOWED)) {
        // A video that may not be played is reported as done, just like one that has reached its
        // end.
        if (client_) client_->videoDone(videoId);
        state_->setVideoState(Text(VideoScreenState::PLAY_ERROR));
    } else if (notification == Text(KalvoVideoEvents::ERROR_VIDEO_DEFAULT)) {
        if (client_) client_->videoDone(videoId);
        if (controls_) controls_->showVideoDefaultError();
    } else if (notification == Text(KalvoVideoEvents::VIDEO_STOPPED)) {
        // There is no client when, for example, the user's own pause has left the room's sequence.
        // The end of that video is then the moment to join the room again.
        if (client_)
            client_->videoDone(videoId);
        else
            reconnect(true);
    } else if (notification == Text(KalvoVideoEvents::PLAY_IMMEDIATELY)) {
        if (player_) player_->resume();
    }
}

// --- looking a link up and queueing it

void YoutubeController::requestVideo(const Text& token) {
    // Checks the link and starts the look-up; the video itself is sent from lookupSucceeded. A
    // link that is refused on the way shows an error in the controls and leaves an earlier look-up
    // running.
    const Text link = controls_ ? controls_->url() : Text();
    std::vector<std::shared_ptr<VideoType>> allowed;
    // Entries that are not a VideoType are skipped. Without a list the parser gets no allowed
    // types at all.
    if (state_->allowedTypes())
        for (const Value& entry : state_->allowedTypes()->items())
            if (auto type = entry.as<VideoType>()) allowed.push_back(type);
    std::pair<Text, std::shared_ptr<VideoType>> parsed;
    try {
        parsed = VideoUrlParser(allowed).parseVideoId(link);
    } catch (const Error& e) {
        // The parser tells its failures apart by the error's text. Two of them become messages in
        // the controls, and another error is thrown on to the caller.
        const std::string_view what = e.what();
        if (what == VideoUrlParser::NOT_PARSABLE) {
            if (controls_) controls_->showWrongVideoError();
            return;
        }
        if (what == VideoUrlParser::INDEXED_VIDEO) {
            if (controls_) controls_->showIndexedVideoError();
            return;
        }
        throw;
    }
    // The window plays YouTube videos only: a photo link's whole text would go into the video query.
    if (!parsed.second || parsed.second->val().view() != VideoType::YOUTUBE_VALUE) {
        if (controls_) controls_->showWrongVideoError();
        return;
    }
    // The listeners of an earlier look-up go first, so a late answer to the first link cannot
    // queue its video after a second link has been sent.
    lookupListening_.clear();
    lookup_ = std::make_shared<YoutubeVideoDataClient>(!userPrivilege("VIDEO_BROADCAST"));
    Text region;
    if (model_ && model_->authUser && model_->authUser->hasProfileData())
        if (auto profile = model_->authUser->profile()) region = profile->ip();
    // The default region stands in when there is no user, when the profile is not there yet or
    // when its value is empty.
    lookup_->restriction = region.isNull() || region.empty() ? Text(DEFAULT_REGION) : region;
    state_->isPreparingVideo = true;
    // Both listeners are added before getVideoData is called, so an answer given within that call
    // is not lost.
    lookupListening_.push_back(lookup_->addEventListener(Text(YoutubeVideoDataSuccessEvent::VIDEO_DATA_SUCCESS),
                                                         weakly(&YoutubeController::lookupSucceeded)));
    lookupListening_.push_back(lookup_->addEventListener(Text(YoutubeVideoDataFaultEvent::VIDEO_DATA_FAULT),
                                                         weakly(&YoutubeController::lookupFailed)));
    // The token travels with the look-up and comes back on the success event, where it tells a
    // template request from a plain one.
    lookup_->getVideoData(parsed.first, Value(token), true);
}

void YoutubeController::lookupSucceeded(platform::Event& e) {
    auto* event = dynamic_cast<YoutubeVideoDataSuccessEvent*>(&e);
    // The look-up is dispatching this event: it stays until the next one replaces it.
    lookupListening_.clear();
    if (!event || !event->videoData) return;
    // An answer whose token is not a text counts as a plain request.
    const Text token = event->token.isText() ? event->token.asText() : Text(KalvoVideoEvents::REQUEST_VIDEO);
    // A room without a client means that the window has left the sequence, for example by the
    // user's pause. The video cannot be sent yet, so it is kept until clientVideoEvent sees
    // CONNECTED.
    if (!client_ && !currentRoom_.isNull()) {
        reconnect(false);
        requestOnConnect_.emplace(token, event->videoData);
        return;
    }
    sendRequest(token, *event->videoData);
}

void YoutubeController::lookupFailed(platform::Event& e) {
    auto* event = dynamic_cast<YoutubeVideoDataFaultEvent*>(&e);
    // Reset before the event is looked at, so the state does not stay in preparation even when the
    // event is of an unexpected class.
    state_->isPreparingVideo = false;
    lookupListening_.clear();
    // The reason code is itself the key of the message in the world text bundle.
    if (event && controls_) controls_->showError(findText(texts::world::BUNDLE, event->reasonCode));
}

// Without a client the request is dropped. The token chooses between the template request and the
// room's normal queue; the type can be fixed, since requestVideo has turned away links of other
// types.
void YoutubeController::sendRequest(const Text& token, const VideoData& data) {
    if (!client_) return;
    if (token == Text(KalvoVideoEvents::REQUEST_TEMPLATE_VIDEO))
        client_->requestTemplateVideo(data.id, VideoType::YOUTUBE, data.title, data.duration);
    else
        client_->enqueueVideo(data.id, VideoType::YOUTUBE, data.title, data.duration);
}

}  // namespace kalvo
