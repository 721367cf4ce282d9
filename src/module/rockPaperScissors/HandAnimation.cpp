/*
 * Plays a movie clip once inside a component and holds its last frame. Both components swap clips
 * alike: detach the old one with its frame script, hook the last frame of the new one, add it and
 * play from the start. They differ in what no clip means and in whether the end is announced.
 */
#include "module/rockPaperScissors/HandAnimation.h"

#include <functional>
#include <utility>

#include "platform/events/Event.h"
#include "platform/util/WeakSelf.h"

namespace kalvo::rockPaperScissors {

namespace {

// Stops the clip at its last frame and runs `then` there.
void onLastFrame(MovieClip& clip, std::function<void(MovieClip&)> then) {
    // Frame scripts count from 0, while gotoAndPlay counts from 1: a clip of 20 frames gets its
    // script at index 19.
    clip.addFrameScript(clip.totalFrames() - 1, [then = std::move(then)](MovieClip& c) {
        c.stop();
        if (then) then(c);
    });
}

}  // namespace

HandAnimation::HandAnimation() = default;

HandAnimation::~HandAnimation() = default;

void HandAnimation::setClipInstance(std::shared_ptr<MovieClip> clip) {
    // Tested before the release, so passing none leaves the shown clip in place.
    if (!clip) return;
    release();
    clip_ = std::move(clip);
    // Needs the component to be owned by a shared_ptr already. The script holds it weakly, since
    // the component owns the clip and a strong reference would form a cycle.
    std::weak_ptr<HandAnimation> weak = std::static_pointer_cast<HandAnimation>(shared_from_this());
    // A fresh event for each dispatch: a bound event would be one object dispatched again.
    onLastFrame(*clip_, weakly(weak, [](HandAnimation* self) {
        self->dispatchEvent(std::make_shared<platform::Event>(Text(ANIMATION_FINISHED), true, true));
    }));
    addChild(clip_);
    clip_->gotoAndPlay(1);
}

void HandAnimation::release() {
    // The member is emptied first, which makes a second release do nothing, and the local keeps
    // the clip alive until it is removed.
    auto clip = std::exchange(clip_, nullptr);
    if (!clip) return;
    clip->addFrameScript(clip->totalFrames() - 1, nullptr);
    clip->stop();
    if (clip->parent()) clip->parent()->removeChild(clip);
}

void HandAnimation::dispose() {
    release();
}

CloudStarsAnimation::CloudStarsAnimation() = default;

CloudStarsAnimation::~CloudStarsAnimation() = default;

void CloudStarsAnimation::setClipInstance(std::shared_ptr<MovieClip> clip) {
    // Released before the test, unlike the hand, so passing none clears the area.
    release();
    if (!clip) return;
    clip_ = std::move(clip);
    onLastFrame(*clip_, nullptr);
    addChild(clip_);
    clip_->gotoAndPlay(1);
}

void CloudStarsAnimation::release() {
    auto clip = std::exchange(clip_, nullptr);
    if (!clip) return;
    clip->addFrameScript(clip->totalFrames() - 1, nullptr);
    clip->stop();
    if (clip->parent()) clip->parent()->removeChild(clip);
}

void CloudStarsAnimation::dispose() {
    release();
}

}  // namespace kalvo::rockPaperScissors
