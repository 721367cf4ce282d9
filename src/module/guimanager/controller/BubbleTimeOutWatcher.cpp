/*
 * Ends a bubble's time-out by whichever comes first, the timer or the bubble's removal. Both paths
 * lead to end(), which takes effect once, drops both subscriptions and leaves the manager's list.
 * Bubble and manager are held weakly, so waiting keeps neither alive.
 */
#include "module/guimanager/controller/BubbleTimeOutWatcher.h"

#include <algorithm>

#include "module/guimanager/controller/BubbleManager.h"
#include "platform/events/Event.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Runtime.h"

namespace kalvo {

BubbleTimeOutWatcher::BubbleTimeOutWatcher(const std::shared_ptr<IBubble>& bubble,
                                           const std::shared_ptr<BubbleManager>& manager)
    : bubble_(bubble), manager_(manager) {}

void BubbleTimeOutWatcher::start(int seconds) {
    auto bubble = bubble_.lock();
    if (!bubble) return end();
    if (auto* dispatcher = dynamic_cast<platform::EventDispatcher*>(bubble.get()))
        removed_ = dispatcher->addEventListener(
            Text(Event::REMOVED), weakly(this, &BubbleTimeOutWatcher::bubbleRemoved, dispatcher->targetObject()));
    auto& loop = platform::EventLoop::current();
    // Widened before multiplying: 3,000,000 seconds are 3,000,000,000 milliseconds, too many for
    // 32 bits.
    timer_ = loop.setTimeout(static_cast<int64_t>(seconds) * 1000, weakly(this, &BubbleTimeOutWatcher::expired));
}

void BubbleTimeOutWatcher::bubbleRemoved(const Object* bubble, Event& e) {
    // The removal of one of the bubble's own children does not count.
    if (e.target() == bubble) end();
}

void BubbleTimeOutWatcher::expired() {
    auto keep = shared_from_this();
    // Dropped first, so the removal requested below does not come back through bubbleRemoved().
    removed_.reset();
    auto bubble = bubble_.lock();
    auto manager = manager_.lock();
    if (bubble && manager) manager->removeBubble(bubble);
    end();
}

void BubbleTimeOutWatcher::end() {
    if (ended_) return;
    ended_ = true;
    // Holds the watcher while its list entry, perhaps the last other reference, is erased.
    auto keep = shared_from_this();
    removed_.reset();
    timer_.reset();
    auto manager = manager_.lock();
    bubble_.reset();
    manager_.reset();
    if (!manager) return;
    auto& list = manager->watchers_;
    list.erase(std::remove(list.begin(), list.end(), keep), list.end());
}

}  // namespace kalvo
