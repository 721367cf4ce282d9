#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/utils/RetrySchedule.h"
#include "framework/sharedVideo/model/VideoRoomBaseProxy.h"
#include "platform/loop/EventLoop.h"
#include "platform/value/Responder.h"

namespace kalvo {

class CallProxy;
class INotifier;
class VideoRoomService;
namespace platform {
class Logger;
}

// A screen's client of the per-room video service "VideoRoomService(<room id>)": it asks for the
// screen's subtopic, subscribes the room channel to it, joins the screen once the subscription is
// acknowledged, turns the service's pushed messages on that subtopic into VideoResponseEvents,
// keeps the state's queue fields, and reports refused requests as KalvoVideoEvents.
//
// The owner is the screen owner's model member: through its context the client reaches the
// remote-call manager, and once it has left its context late answers register nothing.
class VideoRoomBlazeProxy : public VideoRoomBaseProxy {
public:
    static constexpr const char* MESSAGE_TYPE = "com.kalvo.service.videoroom.VideoRoomMessage";
    static constexpr const char* TRIGGER_POST_A_VIDEO = "triggerPostAVideo";
    // A failed subtopic request is asked again after 5 s, each wait twice the last (at most
    // 5 minutes), five times in a row; then the screen reports its default error.

    // Made through create: the first request needs the client's own weak handle.
    static std::shared_ptr<VideoRoomBlazeProxy> create(std::shared_ptr<VideoScreenState> state,
                                                       std::weak_ptr<INotifier> owner);
    VideoRoomBlazeProxy(std::shared_ptr<VideoScreenState> state, std::weak_ptr<INotifier> owner);

    void connect() override;
    void disconnect() override;
    void enqueueVideo(Text id, std::shared_ptr<VideoType> kind, Text title = Text(), int32_t duration = -1) override;
    void requestTemplateVideo(Text id, std::shared_ptr<VideoType> kind, Text title = Text(),
                              int32_t duration = -1) override;
    void getVideoScreenConfig() override;
    void ready2Play(double videoId) override;
    void videoDone(double videoId) override;
    void videoStopAll(double videoId) override;
    void videoStopMaster(double videoId) override;
    void lockVideoRoom() override;
    void lockMasterVideoRoom() override;
    void unlockVideoRoom() override;
    void unlockMasterVideoRoom() override;
    void requestWebcam(std::shared_ptr<Object> webcam) override;
    void requestMasterWebcam(Text streamUrl) override;
    void resetVideoScreen() override;
    void reloadEpg() override;
    // Withdraws the user's queued video; the queue fields clear at once.
    void dequeueVideo();
    void dispose() override;

    // The parameter map of a video request: "youTubeId" (YOUTUBE) or "streamUrl" (FLICKR),
    // "duration" as decimal text when 0 or more, "title" when not empty.
    static std::shared_ptr<Object> videoParameters(const Text& id, const std::shared_ptr<VideoType>& kind,
                                                   const Text& title, int32_t duration);

    const Text& subtopic() const { return subtopic_; }

private:
    using Handling = void (VideoRoomBlazeProxy::*)(const ValueList& params, const std::shared_ptr<Object>& body);

    void requestSubTopic();
    void subTopicArrived(const Value& answer);
    void subTopicFailed(const Value& fault);
    void acknowledged();
    void connectArrived(const Value& answer);
    void disconnectArrived(const Value& answer);
    void configArrived(const Value& answer);
    void configFailed(const Value& fault);
    void enqueueArrived(const Text& title, const Value& answer);
    void requestAccepted(const Value& answer);
    void templateVideoAccepted(const Value& answer);
    void commonFault(const Value& fault);
    void receive(const Value& messageEvent);

    void onVideoSet(const ValueList& params, const std::shared_ptr<Object>& body);
    void onPlay(const ValueList& params, const std::shared_ptr<Object>& body);
    void onVideoStopped(const ValueList& params, const std::shared_ptr<Object>& body);
    void onVideoUnset(const ValueList& params, const std::shared_ptr<Object>& body);
    void onLocked(const ValueList& params, const std::shared_ptr<Object>& body);
    void onTemplateLocked(const ValueList& params, const std::shared_ptr<Object>& body);
    void onUnlocked(const ValueList& params, const std::shared_ptr<Object>& body);
    void onTemplateUnlocked(const ValueList& params, const std::shared_ptr<Object>& body);
    void onReserved(const ValueList& params, const std::shared_ptr<Object>& body);
    void onUnreserved(const ValueList& params, const std::shared_ptr<Object>& body);
    void onConfigStored(const ValueList& params, const std::shared_ptr<Object>& body);
    void onQueueIndexChanged(const ValueList& params, const std::shared_ptr<Object>& body);

    void respond(const char* responseType, std::shared_ptr<Object> responseObject);
    void sendVideoEvent(const char* notification, Value content = Value::null());
    void reportPostedVideo();
    // The screen's stub, or null (no state, no room, no remote-call manager).
    std::shared_ptr<VideoRoomService> service();
    // The stub through the given remote-call manager.
    std::shared_ptr<VideoRoomService> service(const std::shared_ptr<CallProxy>& manager);
    std::shared_ptr<CallProxy> rpc() const;
    bool ownerInContext() const;
    Text isrn() const;
    Text videoAppId() const;
    double currentVideoId() const;
    std::shared_ptr<IResponder> common();
    platform::Logger& log() const;

    std::weak_ptr<INotifier> owner_;
    Text subtopic_;
    bool acknowledged_ = false;
    bool connectPending_ = false;
    bool connected_ = false;
    RetrySchedule subTopicRetries_;
    platform::PendingTimer subTopicRetry_;
    std::shared_ptr<Object> handlers_;
    std::map<std::string, Handling, std::less<>> messageTable_;
};

}  // namespace kalvo
