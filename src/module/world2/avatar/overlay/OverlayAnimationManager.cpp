/*
 * Plays queued views one at a time on an overlay, driven by timers. queueOverlay starts a view
 * directly when none is showing; otherwise the view waits until currentTimeUp ends the one before
 * it and calls showNext. Once disposed_ is set, further views are ignored and late timer calls do
 * nothing.
 */
#include "module/world2/avatar/overlay/OverlayAnimationManager.h"

#include "module/world2/avatar/view/OverlayUI.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/tweens/Tween.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Runtime.h"

namespace kalvo {

namespace {

platform::EventLoop& loop() {
    return platform::EventLoop::current();
}

}  // namespace

OverlayAnimationManager::OverlayAnimationManager(const std::shared_ptr<OverlayUI>& overlay) : overlay_(overlay) {}

void OverlayAnimationManager::queueOverlay(const std::shared_ptr<platform::UIComponent>& view, int timeMs, bool fade) {
    if (!view || disposed_) return;
    queue_.push_back({view, timeMs, fade});
    if (!current_) showNext();
}

void OverlayAnimationManager::showNext() {
    auto overlay = overlay_.lock();
    if (!overlay || queue_.empty()) return;
    // A copy, because pop_front destroys the queue's own entry.
    const Entry next = queue_.front();
    queue_.pop_front();
    current_ = next.view;
    overlay->addChild(current_);
    auto& tweens = platform::Tweens::current();
    if (next.fade) {
        current_->setAlpha(0);
        tweens.to(current_, FADE_MS / 1000.0, {{Text("alpha"), 1}});
        // A view of 1000 ms fades in until 250 and out from 750. At 500 ms or less the two fades
        // would meet or overlap, so only the first one runs.
        if (next.timeMs > 2 * FADE_MS)
            fadeTimer_ = loop().setTimeout(next.timeMs - FADE_MS,
                                           platform::weakly(this, &OverlayAnimationManager::fadeOutCurrent));
    }
    timer_ = loop().setTimeout(next.timeMs, platform::weakly(this, &OverlayAnimationManager::currentTimeUp));
}

void OverlayAnimationManager::fadeOutCurrent() {
    if (disposed_ || !current_) return;
    platform::Tweens::current().to(current_, FADE_MS / 1000.0, {{Text("alpha"), 0}});
}

void OverlayAnimationManager::currentTimeUp() {
    if (disposed_) return;
    // The old view must leave the display first, since showNext overwrites current_.
    endCurrent();
    showNext();
}

void OverlayAnimationManager::endCurrent() {
    if (!current_) return;
    // A fade still running would otherwise go on changing a view that is no longer shown.
    platform::Tweens::current().killTweensOf(current_.get());
    if (auto parent = current_->parent()) parent->removeChild(current_);
    current_.reset();
}

void OverlayAnimationManager::dispose() {
    if (disposed_) return;
    disposed_ = true;
    timer_.reset();
    fadeTimer_.reset();
    endCurrent();
    queue_.clear();
}

}  // namespace kalvo
