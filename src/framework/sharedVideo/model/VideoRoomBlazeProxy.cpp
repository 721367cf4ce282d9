/*
 * Connects one screen to its room's video service: requests go out through a remote stub, and
 * pushed messages come back as events. Joining runs in a fixed order: create() asks for the
 * screen's subtopic, the answer registers the message handler and the subtopic, the
 * acknowledgement releases a waiting connect(), and that joins the room. Pushed messages enter at
 * receive(), which keeps those of the own subtopic and finds their handler by name. The shared
 * VideoScreenState supplies the room, screen and current video and takes the queue position.
 * dispose() undoes the registrations and lets the state go.
 */
#include "framework/sharedVideo/model/VideoRoomBlazeProxy.h"

#include <algorithm>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/rpc/MessageHandlerDescriptor.h"
#include "core/rpc/ServiceAnswers.h"
#include "core/utils/UserTasks.h"
#include "domain/room/VideoScreens.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "framework/sharedVideo/events/KalvoVideoEvents.h"
#include "framework/sharedVideo/events/VideoControlEvent.h"
#include "framework/sharedVideo/events/VideoResponseEvent.h"
#include "framework/sharedVideo/model/VideoScreenState.h"
#include "platform/log/Log.h"
#include "platform/log/Swallow.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/MessageEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/INotifier.h"

namespace kalvo {

namespace {

// A message with fewer parameters than expected reads as an empty Value instead of running past
// the end of the list.
Value param(const ValueList& params, std::size_t at) {
    return at < params.size() ? params[at] : Value();
}

std::shared_ptr<Object> record(std::initializer_list<std::pair<const char*, Value>> fields) {
    auto object = makeObject();
    for (const auto& [name, value] : fields) object->set(Text(name), value);
    return object;
}

}  // namespace

// The set-up that needs a weak pointer to the client is done here and not in the constructor,
// because no shared pointer owns the object while it is being constructed.
std::shared_ptr<VideoRoomBlazeProxy> VideoRoomBlazeProxy::create(std::shared_ptr<VideoScreenState> state,
                                                                 std::weak_ptr<INotifier> owner) {
    auto client = std::make_shared<VideoRoomBlazeProxy>(std::move(state), std::move(owner));
    // The client owns handlers_, which holds this function; a strong pointer in it would form a
    // cycle and the client would never be freed.
    std::weak_ptr<VideoRoomBlazeProxy> weak = client;
    auto handler = std::make_shared<Function>(weakly(weak, [](VideoRoomBlazeProxy* self, Args args) {
        if (!args.empty()) self->receive(args[0]);
        return Value();
    }));
    client->handlers_->set(Text(MESSAGE_TYPE), Value(std::make_shared<MessageHandlerDescriptor>(handler)));
    // Without a room there is no service to ask, so the client stays idle and its requests find no
    // stub.
    if (!client->isrn().isNull() && !client->isrn().empty()) client->requestSubTopic();
    return client;
}

VideoRoomBlazeProxy::VideoRoomBlazeProxy(std::shared_ptr<VideoScreenState> state, std::weak_ptr<INotifier> owner)
    : owner_(std::move(owner)), handlers_(makeObject()) {
    videoScreenState_ = std::move(state);
    // Maps the service's message names to their handlers. A name missing here is ignored by
    // receive(), so a new message needs both a method and an entry.
    messageTable_ = {
        {"onVideoSet", &VideoRoomBlazeProxy::onVideoSet},
        {"play", &VideoRoomBlazeProxy::onPlay},
        {"onVideoStopped", &VideoRoomBlazeProxy::onVideoStopped},
        {"onVideoUnset", &VideoRoomBlazeProxy::onVideoUnset},
        {"onVideoRoomLocked", &VideoRoomBlazeProxy::onLocked},
        {"onVideoTemplateRoomLocked", &VideoRoomBlazeProxy::onTemplateLocked},
        {"onVideoRoomUnlocked", &VideoRoomBlazeProxy::onUnlocked},
        {"onVideoTemplateRoomUnlocked", &VideoRoomBlazeProxy::onTemplateUnlocked},
        {"onVideoRoomReserved", &VideoRoomBlazeProxy::onReserved},
        {"onVideoRoomUnreserved", &VideoRoomBlazeProxy::onUnreserved},
        {"onConfigStored", &VideoRoomBlazeProxy::onConfigStored},
        {"onQueueIndexChanged", &VideoRoomBlazeProxy::onQueueIndexChanged},
    };
}

platform::Logger& VideoRoomBlazeProxy::log() const {
    static constexpr std::string_view category = "com.kalvo.world2.sharedVideo.VideoRoomBlazeProxy";
    return *Log::instance().getLogger(category);
}

// Read from the state at each call and not cached, so it turns null as soon as the state is
// released; dispose() depends on that order.
Text VideoRoomBlazeProxy::isrn() const {
    auto data = videoScreenState_ ? videoScreenState_->videoClientUserData : nullptr;
    return data ? data->isrn : Text();
}

Text VideoRoomBlazeProxy::videoAppId() const {
    auto data = videoScreenState_ ? videoScreenState_->videoClientUserData : nullptr;
    return data ? data->videoAppId : Text();
}

double VideoRoomBlazeProxy::currentVideoId() const {
    // The 0 is not sent: without a state isrn() is null as well, so service() yields no stub for
    // the operations that pass this id.
    return videoScreenState_ ? videoScreenState_->videoId() : 0;
}

bool VideoRoomBlazeProxy::ownerInContext() const {
    auto owner = owner_.lock();
    return owner && owner->facade();
}

// Once the owner is gone or has no facade this gives null, and the requests made through service()
// then do nothing.
std::shared_ptr<CallProxy> VideoRoomBlazeProxy::rpc() const {
    if (!ownerInContext()) return nullptr;
    return Contexts::available(contexts::RPCManager);
}

std::shared_ptr<VideoRoomService> VideoRoomBlazeProxy::service() {
    return service(rpc());
}

// The room is part of the service's name: room "r1" asks for VideoRoomService::NAME followed by
// "(r1)". The stub is looked up for each request, and callers must expect null when the room or
// manager is missing or the stub is of another type.
std::shared_ptr<VideoRoomService> VideoRoomBlazeProxy::service(const std::shared_ptr<CallProxy>& manager) {
    const Text room = isrn();
    if (room.isNull() || room.empty() || !manager) return nullptr;
    const std::string name = std::string(VideoRoomService::NAME) + "(" + room.str() + ")";
    auto stub = std::dynamic_pointer_cast<VideoRoomService>(manager->as<IRPCManager>().getRemoteService(Text(name)));
    if (!stub) log().debug("no stub for {0}", {Value(Text(name))});
    return stub;
}

// For requests whose success needs no action here: the answer is just logged, while a fault goes
// through commonFault(). Both are bound weakly, so a pending request does not keep the client
// alive.
std::shared_ptr<IResponder> VideoRoomBlazeProxy::common() {
    return makeResponder(platform::weakly(this, &VideoRoomBlazeProxy::requestAccepted),
                         platform::weakly(this, &VideoRoomBlazeProxy::commonFault));
}

// --- subtopic and joining

void VideoRoomBlazeProxy::requestSubTopic() {
    if (auto stub = service())
        stub->getSubTopic(makeResponder(platform::weakly(this, &VideoRoomBlazeProxy::subTopicArrived),
                                        platform::weakly(this, &VideoRoomBlazeProxy::subTopicFailed)),
                          videoAppId());
}

void VideoRoomBlazeProxy::subTopicArrived(const Value& answer) {
    subTopicRetries_.reset();
    // Stored before anything is registered, because receive() drops messages as long as subtopic_
    // is null.
    subtopic_ = toDisplayText(platform::resultOf(answer));
    auto manager = rpc();
    if (!manager || !videoScreenState_) return;
    auto messaging = manager->as<IMessagingManager>();
    // The handlers go in before the subtopic, so a message that follows the subscription already
    // finds its receiver.
    messaging.addRoomHandlers(isrn(), handlers_);
    std::weak_ptr<VideoRoomBlazeProxy> weak = std::static_pointer_cast<VideoRoomBlazeProxy>(shared_from_this());
    // The subtopic's function answers with a value.
    messaging.addRoomSubtopic(isrn(), subtopic_, std::make_shared<Function>(weakly(weak, [](VideoRoomBlazeProxy* self) {
                                  // Runs the part of connect() that had to wait for the
                                  // subscription.
                                  self->acknowledged();
                                  return Value();
                              })));
}

void VideoRoomBlazeProxy::subTopicFailed(const Value&) {
    log().debug("Could not connect to video room!");
    if (!videoScreenState_) return;
    // Without a subtopic the screen would stay dead without a word: ask again a few times,
    // then let the owner show its default error.
    const auto wait = subTopicRetries_.nextWait();
    // No wait left means the attempts are used up. The counter is reset so that a later request
    // starts with a full set of attempts.
    if (!wait) {
        subTopicRetries_.reset();
        sendVideoEvent(KalvoVideoEvents::ERROR_VIDEO_DEFAULT);
        return;
    }
    // The timer is kept in a member so that dispose() can drop it.
    subTopicRetry_ =
        EventLoop::current().setTimeout(*wait, platform::weakly(this, &VideoRoomBlazeProxy::requestSubTopic));
}

void VideoRoomBlazeProxy::acknowledged() {
    if (!videoScreenState_) return;
    // Must be set before connect() is called below; otherwise connect() would just mark itself as
    // pending again.
    acknowledged_ = true;
    if (connectPending_) {
        connectPending_ = false;
        connect();
    }
}

// May be called at any time after create(). A call before the acknowledgement is remembered in
// connectPending_ and repeated by acknowledged(), and several early calls lead to a single join.
void VideoRoomBlazeProxy::connect() {
    if (!acknowledged_) {
        connectPending_ = true;
        return;
    }
    if (auto stub = service())
        stub->roomConnect(makeResponder(platform::weakly(this, &VideoRoomBlazeProxy::connectArrived)), videoAppId());
}

void VideoRoomBlazeProxy::connectArrived(const Value&) {
    if (hasEventListener(KalvoVideoEvents::KALVO_VIDEO_EVENT)) sendVideoEvent(KalvoVideoEvents::CONNECTED);
    // Tells dispose() that the room has to be informed when this screen leaves.
    connected_ = true;
}

void VideoRoomBlazeProxy::disconnect() {
    // Joining needs the subtopic first, so without one there is no room to leave.
    if (subtopic_.isNull()) return;
    if (auto stub = service())
        stub->roomDisconnect(makeResponder(platform::weakly(this, &VideoRoomBlazeProxy::disconnectArrived)),
                             videoAppId());
}

void VideoRoomBlazeProxy::disconnectArrived(const Value&) {
    // The answer may arrive after dispose() has released the state. The queue fields are cleared
    // here, once the service has answered, and not when the request is sent.
    if (!videoScreenState_) return;
    videoScreenState_->setUserQueuedVideo(false);
    videoScreenState_->setQueuedVideoIndex(0);
}

void VideoRoomBlazeProxy::getVideoScreenConfig() {
    if (auto stub = service())
        stub->getVideoScreenConfig(makeResponder(platform::weakly(this, &VideoRoomBlazeProxy::configArrived),
                                                 platform::weakly(this, &VideoRoomBlazeProxy::configFailed)),
                                   videoAppId());
}

void VideoRoomBlazeProxy::configFailed(const Value& fault) {
    log().debug("getVideoScreenConfig failed: {0}", {Value(faultCodeOf(fault))});
}

void VideoRoomBlazeProxy::configArrived(const Value& answer) {
    // The configuration is passed on unread as the event's content; the listener has to interpret
    // it.
    sendVideoEvent(KalvoVideoEvents::VIDEO_ROOM_INFO, platform::resultOf(answer));
}

// --- video requests

std::shared_ptr<Object> VideoRoomBlazeProxy::videoParameters(const Text& id, const std::shared_ptr<VideoType>& kind,
                                                             const Text& title, int32_t duration) {
    // The id goes under a key that depends on the kind, and for kinds other than these two it is
    // left out. The duration is sent as text: YouTube id "abc" with 95 seconds and no title gives
    // youTubeId "abc" and duration "95". The default of -1 leaves the duration out, whereas 0 is
    // sent as "0".
    auto map = makeObject();
    const std::string_view type = kind ? kind->val().view() : std::string_view();
    if (type == VideoType::YOUTUBE_VALUE) map->set(Text("youTubeId"), Value(id));
    if (type == VideoType::FLICKR_VALUE) map->set(Text("streamUrl"), Value(id));
    if (duration >= 0) map->set(Text("duration"), Value(Text(std::to_string(duration))));
    if (!title.isNull() && !title.empty()) map->set(Text("title"), Value(title));
    return map;
}

void VideoRoomBlazeProxy::enqueueVideo(Text id, std::shared_ptr<VideoType> kind, Text title, int32_t duration) {
    auto stub = service();
    if (!stub) return;
    auto map = videoParameters(id, kind, title, duration);
    // The title is bound to the responder because enqueueArrived() reads nothing but a position
    // from the answer.
    stub->enqueueVideo(makeResponder(platform::weakly(this, &VideoRoomBlazeProxy::enqueueArrived, title),
                                     platform::weakly(this, &VideoRoomBlazeProxy::commonFault)),
                       videoAppId(), kind, map);
}

void VideoRoomBlazeProxy::enqueueArrived(const Text& title, const Value& answer) {
    // The video was queued: only now has the user posted it.
    reportPostedVideo();
    if (!videoScreenState_) return;
    // An answer of 3 stores position 3, marks the user as queued, keeps the title and dispatches
    // SHOW_YOUR_VIDEO. An answer of 0 stores 0, clears the mark and ends there, leaving the
    // earlier title in place.
    const int32_t position = toInt32(platform::resultOf(answer));
    videoScreenState_->setQueuedVideoIndex(position);
    videoScreenState_->setUserQueuedVideo(position > 0);
    if (position <= 0) return;
    videoScreenState_->setQueuedVideoTitle(title);
    dispatchEvent(std::make_shared<VideoControlEvent>(Text(VideoControlEvent::VIDEO_CONTROL_EVENT),
                                                      Text(VideoControlEvent::SHOW_YOUR_VIDEO)));
}

// Used in place of common() for template videos so that the posted video is counted once the
// service has accepted it; a refused one is not counted.
void VideoRoomBlazeProxy::templateVideoAccepted(const Value& answer) {
    reportPostedVideo();
    requestAccepted(answer);
}

void VideoRoomBlazeProxy::requestTemplateVideo(Text id, std::shared_ptr<VideoType> kind, Text title, int32_t duration) {
    auto stub = service();
    if (!stub) return;
    auto map = videoParameters(id, kind, title, duration);
    stub->requestTemplateVideo(makeResponder(platform::weakly(this, &VideoRoomBlazeProxy::templateVideoAccepted),
                                             platform::weakly(this, &VideoRoomBlazeProxy::commonFault)),
                               videoAppId(), kind, map);
}

void VideoRoomBlazeProxy::reportPostedVideo() {
    // The video is queued whatever the task count does; a failure stays in the log.
    reportUserTask(TRIGGER_POST_A_VIDEO, "VideoRoomBlazeProxy", TaskFailure::log);
}

void VideoRoomBlazeProxy::requestWebcam(std::shared_ptr<Object> webcam) {
    // Goes through common(), so a webcam request is not counted as a posted video.
    if (auto stub = service()) stub->requestVideo(common(), videoAppId(), VideoType::WEBCAM, std::move(webcam));
}

void VideoRoomBlazeProxy::requestMasterWebcam(Text streamUrl) {
    auto stub = service();
    if (!stub) return;
    auto map = makeObject();
    map->set(Text("streamUrl"), Value(streamUrl));
    // The stream address is set here directly, since videoParameters() has no key for the webcam
    // kind.
    stub->requestTemplateVideo(common(), videoAppId(), VideoType::WEBCAM, map);
}

void VideoRoomBlazeProxy::dequeueVideo() {
    if (auto stub = service()) stub->dequeueVideo(common(), videoAppId());
    // The queue fields are cleared without waiting for the answer, and also when there was no stub
    // to ask, so the screen stops showing a queued video at once.
    if (!videoScreenState_) return;
    videoScreenState_->setQueuedVideoIndex(0);
    videoScreenState_->setUserQueuedVideo(false);
    videoScreenState_->setQueuedVideoTitle(Text());
}

// --- the plain operations: the current video's id goes with each

void VideoRoomBlazeProxy::ready2Play(double) {
    if (auto stub = service()) stub->readyToPlay(common(), videoAppId(), currentVideoId());
}
void VideoRoomBlazeProxy::videoDone(double) {
    if (auto stub = service()) stub->done(common(), videoAppId(), currentVideoId());
}
void VideoRoomBlazeProxy::videoStopAll(double) {
    if (auto stub = service()) stub->stop(common(), videoAppId(), currentVideoId());
}
void VideoRoomBlazeProxy::videoStopMaster(double) {
    if (auto stub = service()) stub->stopTemplate(common(), videoAppId(), currentVideoId());
}
void VideoRoomBlazeProxy::lockVideoRoom() {
    // The answer changes nothing here. Listeners learn of a lock from the pushed
    // "onVideoRoomLocked" message, and the template lock and both unlocks have pushed messages of
    // their own.
    if (auto stub = service()) stub->lockVideoRoom(common(), videoAppId());
}
void VideoRoomBlazeProxy::lockMasterVideoRoom() {
    if (auto stub = service()) stub->lockTemplateVideoRoom(common(), videoAppId());
}
void VideoRoomBlazeProxy::unlockVideoRoom() {
    if (auto stub = service()) stub->unlockVideoRoom(common(), videoAppId());
}
void VideoRoomBlazeProxy::unlockMasterVideoRoom() {
    if (auto stub = service()) stub->unlockTemplateVideoRoom(common(), videoAppId());
}
void VideoRoomBlazeProxy::resetVideoScreen() {
    if (auto stub = service()) stub->reset(common(), videoAppId());
}
void VideoRoomBlazeProxy::reloadEpg() {
    if (auto stub = service()) stub->reloadEpg(common(), videoAppId());
}

void VideoRoomBlazeProxy::requestAccepted(const Value&) {
    log().debug("video room request answered");
}

void VideoRoomBlazeProxy::commonFault(const Value& fault) {
    const Text code = faultCodeOf(fault);
    // A fault without a code becomes empty text, matches none of the codes below and ends up in
    // the log.
    const std::string_view c = code.isNull() ? std::string_view() : code.view();
    if (c == "IllegalState.InvalidEntry" || c == "IllegalState.ResourceNotFound" || c == "IllegalState.ServiceAccess") {
        sendVideoEvent(KalvoVideoEvents::ERROR_NOT_FOUND);
    } else if (c == "Warning") {
        // This code is shown as a webcam error whichever request failed, because every user of
        // common() shares this method.
        sendVideoEvent(KalvoVideoEvents::WEBCAM_ERROR);
    } else if (c == "IllegalArgument.VideoAlreadyQueued") {
        log().debug("video already queued");
    } else if (auto event = fault.as<FaultEvent>(); event && event->fault) {
        log().debug("video room fault {0}: {1} {2}",
                    {Value(code), Value(event->fault->faultDetail), Value(event->fault->faultString)});
    } else {
        log().debug("video room fault {0}", {Value(code)});
    }
}

// --- pushed messages

void VideoRoomBlazeProxy::receive(const Value& messageEvent) {
    auto event = messageEvent.as<platform::MessageEvent>();
    auto message = event ? std::dynamic_pointer_cast<platform::AsyncMessage>(event->message) : nullptr;
    // The handlers use videoScreenState_ without testing it, so this check has to stay ahead of
    // the dispatch. Messages that arrive before the subtopic is known are dropped as well.
    if (!message || subtopic_.isNull() || !videoScreenState_) return;
    // Every screen of the room registers for this type: take only the own subtopic's messages.
    const Value subtopic = message->header(platform::AsyncMessage::SUBTOPIC_HEADER);
    // With the own subtopic "a", a message marked "b" or one without the header ends here,
    // although it has the right message type.
    if (!subtopic.isText() || subtopic.asText().view() != subtopic_.view()) return;
    auto body = message->body.asObject();
    if (!body) return;
    const Value name = body->get("messageName");
    if (!name.isText()) return;
    auto it = messageTable_.find(name.asText().view());
    // Unknown message names are passed over silently, so the service can add messages without
    // disturbing this client.
    if (it == messageTable_.end()) return;
    // Handlers dispatch events, so an exception from a listener may surface here too. Swallowing
    // it costs this one message and keeps the error away from the code that delivers messages.
    try {
        (this->*(it->second))(worldservices::listItems(body->get("messageParams")), body);
    } catch (...) {
        swallow(log(), "video room message " + name.asText().str() + " dropped");
    }
}

void VideoRoomBlazeProxy::respond(const char* responseType, std::shared_ptr<Object> responseObject) {
    // Without a listener no event is built. Handlers that also change the state do so outside this
    // method, so those changes happen either way.
    if (!hasEventListener(VideoResponseEvent::KALVO_VIDEOROOM_RESPONSE)) return;
    dispatchEvent(std::make_shared<VideoResponseEvent>(Text(VideoResponseEvent::KALVO_VIDEOROOM_RESPONSE),
                                                       Text(responseType), std::move(responseObject), true, false));
}

void VideoRoomBlazeProxy::sendVideoEvent(const char* notification, Value content) {
    // Carries the client's own news, such as being connected or failing, on a different event type
    // from the pushed messages that respond() sends.
    dispatchEvent(std::make_shared<KalvoVideoEvents>(Text(KalvoVideoEvents::KALVO_VIDEO_EVENT), Text(notification),
                                                     true, false, 0, std::move(content)));
}

void VideoRoomBlazeProxy::onVideoSet(const ValueList& params, const std::shared_ptr<Object>&) {
    // A newly set video moves the queue up by one: position 3 becomes 2 and the user keeps
    // waiting, while 1 becomes 0 and the queued mark is cleared. The state is updated before the
    // event goes out, so listeners read the new position.
    const int32_t position = videoScreenState_->queuedVideoIndex() - 1;
    videoScreenState_->setQueuedVideoIndex(position);
    if (position <= 0) videoScreenState_->setUserQueuedVideo(false);
    // The first parameter must be an object describing the video; without one the position has
    // still moved but no event is sent.
    if (auto video = param(params, 0).asObject()) respond(VideoResponseEvent::ONVIDEO_SET, video);
}

void VideoRoomBlazeProxy::onPlay(const ValueList& params, const std::shared_ptr<Object>&) {
    // Both values are converted to numbers here, so listeners need not handle other types; the
    // record in onVideoUnset() passes its values on as they came.
    respond(VideoResponseEvent::ON_PLAY,
            record({{"videoId", Value(toNumber(param(params, 0)))}, {"playTime", Value(toNumber(param(params, 1)))}}));
}

void VideoRoomBlazeProxy::onVideoStopped(const ValueList&, const std::shared_ptr<Object>& body) {
    // The whole message body is passed on, not a record of named fields, so a listener that needs
    // the parameters finds them under "messageParams".
    respond(VideoResponseEvent::ONRED5_VIDEOSTOP, body);
}

void VideoRoomBlazeProxy::onVideoUnset(const ValueList& params, const std::shared_ptr<Object>&) {
    respond(VideoResponseEvent::ONVIDEO_UNSET,
            record({{"videoId", param(params, 0)}, {"reservePending", param(params, 1)}}));
}

void VideoRoomBlazeProxy::onLocked(const ValueList& params, const std::shared_ptr<Object>&) {
    // Gives the positional parameters names; the order 0, 1, 2 is the service's, and
    // onTemplateLocked() uses the same layout.
    respond(VideoResponseEvent::ONVIDEO_ROOM_LOCKED,
            record({{"id", param(params, 0)}, {"profileId", param(params, 1)}, {"nick", param(params, 2)}}));
}

void VideoRoomBlazeProxy::onTemplateLocked(const ValueList& params, const std::shared_ptr<Object>&) {
    respond(VideoResponseEvent::ONVIDEO_ROOM_TEMPLATE_LOCKED,
            record({{"id", param(params, 0)}, {"profileId", param(params, 1)}, {"nick", param(params, 2)}}));
}

void VideoRoomBlazeProxy::onUnlocked(const ValueList&, const std::shared_ptr<Object>& body) {
    respond(VideoResponseEvent::ONVIDEO_ROOM_UNLOCKED, body);
}

void VideoRoomBlazeProxy::onTemplateUnlocked(const ValueList&, const std::shared_ptr<Object>& body) {
    respond(VideoResponseEvent::ONVIDEO_ROOM_TEMPLATE_UNLOCKED, body);
}

void VideoRoomBlazeProxy::onReserved(const ValueList&, const std::shared_ptr<Object>& body) {
    respond(VideoResponseEvent::ONVIDEO_ROOM_RESERVED, body);
}

void VideoRoomBlazeProxy::onUnreserved(const ValueList&, const std::shared_ptr<Object>& body) {
    respond(VideoResponseEvent::ONVIDEO_ROOM_UNRESERVED, body);
}

void VideoRoomBlazeProxy::onConfigStored(const ValueList&, const std::shared_ptr<Object>& body) {
    respond(VideoResponseEvent::ON_CONFIG_STORED, body);
}

void VideoRoomBlazeProxy::onQueueIndexChanged(const ValueList& params, const std::shared_ptr<Object>&) {
    const Text screen = toDisplayText(param(params, 0));
    const Text own = videoAppId();
    // The message names the screen it concerns, and a position meant for another screen must not
    // overwrite this one's. Without an own id nothing can match.
    if (own.isNull() || screen.view() != own.view()) return;
    // Sets the position alone; the queued mark and the title are not touched, and no event is
    // sent.
    videoScreenState_->setQueuedVideoIndex(toInt32(param(params, 1)));
}

// --- the end

void VideoRoomBlazeProxy::dispose() {
    // Dropped first, so that no new subtopic request starts while the client is being taken down.
    subTopicRetry_.reset();
    if (!isrn().isNull() && !isrn().empty()) {
        // The owner may have left its context already (a screen taken out of the room goes
        // before its client): the room still has to hear that this screen leaves, so the
        // client's own room registrations go through the remote-call manager as long as it exists.
        auto manager = Contexts::available(contexts::RPCManager);
        if (connected_) {
            // Passing the manager in avoids rpc(), which would give null for an owner that has
            // left its context. No handlers are attached to the answer, since nothing here waits
            // for it.
            if (auto stub = service(manager)) stub->roomDisconnect(makeResponder(nullptr), videoAppId());
            connected_ = false;
        }
        if (!subtopic_.isNull()) {
            if (manager) {
                auto messaging = manager->as<IMessagingManager>();
                // Must be given the same handlers_ object and subtopic that subTopicArrived()
                // registered.
                messaging.removeRoomHandlers(isrn(), handlers_);
                messaging.removeRoomSubtopic(isrn(), subtopic_);
            }
            // With the subtopic null, receive() drops messages still on their way and disconnect()
            // does nothing.
            subtopic_ = Text();
        }
    }
    connectPending_ = false;
    acknowledged_ = false;
    owner_.reset();
    // Released last, because isrn() and videoAppId() above read from it. A second dispose() then
    // finds no room and skips the sign-off, and late answers see the null state and return.
    videoScreenState_ = nullptr;
}

}  // namespace kalvo
