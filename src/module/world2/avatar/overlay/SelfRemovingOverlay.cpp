#include "module/world2/avatar/overlay/SelfRemovingOverlay.h"

#include "platform/events/Event.h"
#include "platform/loop/EventLoop.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace kalvo {

SelfRemovingOverlay::SelfRemovingOverlay(DisplayObjectPtr content, std::function<void()> onFinish,
                                         bool playOnceAndRemove, uint32_t playLoopAndRemoveAfterTime,
                                         Text playLoopAndRemoveOnEvent) {
    setMouseEnabled(false);
    setMouseChildren(false);
    if (content) {
        if (auto parent = content->parent()) parent->removeChild(content);
    }
    // The subscriptions belong to this object, so the raw this in them never outlives it.
    stageListener_ = addEventListener(Text(Event::ADDED_TO_STAGE), [this](Event&) { onAddedToStage(); });
    viewContent_ = std::move(content);
    if (MovieClip* clip = animation()) clip->gotoAndStop(1);
    // The display list needs this object's shared pointer, which a constructor has not: the
    // content becomes its child as soon as it has one, when it is put into a parent.
    attach_ = addEventListener(Text(Event::ADDED), [this](Event& e) {
        if (e.target() != this) return;
        attach_.reset();
        if (viewContent_ && viewContent_->parentRaw() != this) addChild(viewContent_);
    });
    handleOnFinish_ = std::move(onFinish);
    playOnceAndRemove_ = playOnceAndRemove;
    playLoopAndRemoveAfterTime_ = playLoopAndRemoveAfterTime;
    playLoopAndRemoveOnEvent_ = std::move(playLoopAndRemoveOnEvent);
    if (MovieClip* clip = animation(); clip && playOnceAndRemove_) {
        clip->addFrameScript(clip->totalFrames() - 1, [this](MovieClip&) { end(); });
        lastFrameScript_ = true;
    }
    if (playOnceAndRemove_ && playLoopAndRemoveAfterTime_ > 0) {
        release();
        throw Error(kOnceAndTimeText);
    }
    if (!playLoopAndRemoveOnEvent_.empty()) {
        if (playOnceAndRemove_) {
            release();
            throw Error(kOnceAndEventText);
        }
        if (viewContent_)
            contentEvent_ = viewContent_->addEventListener(playLoopAndRemoveOnEvent_, [this](Event&) {
                contentEvent_.reset();
                end();
            });
    }
}

SelfRemovingOverlay::~SelfRemovingOverlay() {
    // The content may live on elsewhere: its last-frame action must not call into a dead overlay.
    if (MovieClip* clip = animation(); clip && lastFrameScript_) clip->addFrameScript(clip->totalFrames() - 1, nullptr);
}

MovieClip* SelfRemovingOverlay::animation() const {
    return dynamic_cast<MovieClip*>(viewContent_.get());
}

void SelfRemovingOverlay::onAddedToStage() {
    // Only the first entry counts.
    stageListener_.reset();
    if (playLoopAndRemoveAfterTime_ > 0) {
        auto& loop = EventLoop::current();
        timer_ = loop.setTimeout(playLoopAndRemoveAfterTime_, [this] { end(); });
    }
    MovieClip* clip = animation();
    if (!clip) return;
    clip->play();
    // A clip of one frame never enters its last frame again: it has played at the next frame.
    if (lastFrameScript_ && clip->totalFrames() <= 1)
        oneFrame_ = addEventListener(Text(Event::ENTER_FRAME), [this](Event&) { end(); });
}

void SelfRemovingOverlay::end() {
    if (ended_) return;
    ended_ = true;
    // Whatever ended it, this object must outlive the finish function, the parent's removal and
    // the completion event's listeners.
    auto self = std::static_pointer_cast<SelfRemovingOverlay>(shared_from_this());
    contentEvent_.reset();
    if (auto fn = handleOnFinish_) fn();
    if (auto parent = this->parent()) parent->removeChild(self);
    release();
    dispatchEvent(std::make_shared<Event>(Text(Event::COMPLETE)));
}

void SelfRemovingOverlay::release() {
    stageListener_.reset();
    attach_.reset();
    if (MovieClip* clip = animation()) {
        clip->stop();
        if (lastFrameScript_) clip->addFrameScript(clip->totalFrames() - 1, nullptr);
    }
    lastFrameScript_ = false;
    contentEvent_.reset();
    if (viewContent_) {
        if (viewContent_->parentRaw() == this) removeChild(viewContent_);
        viewContent_.reset();
    }
    timer_.reset();
    oneFrame_.reset();
    handleOnFinish_ = nullptr;
    playOnceAndRemove_ = false;
    playLoopAndRemoveAfterTime_ = 0;
    playLoopAndRemoveOnEvent_ = Text();
}

}  // namespace kalvo
