/*
 * Gives service clients a common base that stores the screen state and the owner's value and can
 * dispatch events. A derived client overrides the operations it supports; calling one it left out
 * throws an Error naming the operation.
 */
#pragma once

#include <memory>
#include <string_view>

#include "framework/sharedVideo/model/IVideoRoomProxy.h"
#include "platform/events/EventDispatcher.h"

namespace kalvo {

// The event source of a screen's service client with the two properties; every operation
// fails as not implemented (dispose only clears the state).
class VideoRoomBaseProxy : public EventDispatcher, public IVideoRoomProxy {
public:
    // Null before a state is set and again after dispose(), so callers have to test it.
    std::shared_ptr<VideoScreenState> videoScreenState() const override { return videoScreenState_; }
    void setVideoScreenState(std::shared_ptr<VideoScreenState> state) override { videoScreenState_ = std::move(state); }
    Value client() const override { return client_; }
    void setClient(Value client) override { client_ = std::move(client); }

    void connect() override { notImplemented("connect"); }
    void disconnect() override { notImplemented("disconnect"); }
    // The interface's default title and duration are not repeated here. C++ picks defaults by the
    // static type, so a call through this class must pass all four arguments, while one through
    // IVideoRoomProxy may leave the last two out.
    void enqueueVideo(Text, std::shared_ptr<VideoType>, Text, int32_t) override { notImplemented("enqueueVideo"); }
    void requestTemplateVideo(Text, std::shared_ptr<VideoType>, Text, int32_t) override {
        notImplemented("requestTemplateVideo");
    }
    void getVideoScreenConfig() override { notImplemented("getVideoScreenConfig"); }
    void ready2Play(double) override { notImplemented("ready2Play"); }
    void videoDone(double) override { notImplemented("videoDone"); }
    void videoStopAll(double) override { notImplemented("videoStopAll"); }
    void videoStopMaster(double) override { notImplemented("videoStopMaster"); }
    void lockVideoRoom() override { notImplemented("lockVideoRoom"); }
    void lockMasterVideoRoom() override { notImplemented("lockMasterVideoRoom"); }
    void unlockVideoRoom() override { notImplemented("unlockVideoRoom"); }
    void unlockMasterVideoRoom() override { notImplemented("unlockMasterVideoRoom"); }
    void requestWebcam(std::shared_ptr<Object>) override { notImplemented("requestWebcam"); }
    void requestMasterWebcam(Text) override { notImplemented("requestMasterWebcam"); }
    void resetVideoScreen() override { notImplemented("resetVideoScreen"); }
    void reloadEpg() override { notImplemented("reloadEpg"); }
    // Releases this object's share of the state; client_ keeps its value.
    void dispose() override { videoScreenState_ = nullptr; }

protected:
    [[noreturn]] static void notImplemented(std::string_view operation);

    // Derived clients read this directly and treat null as having no screen, which is also how
    // they recognise answers that arrive after dispose().
    std::shared_ptr<VideoScreenState> videoScreenState_;
    Value client_;
};

}  // namespace kalvo
