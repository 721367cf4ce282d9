#pragma once

#include <memory>

#include "platform/events/Event.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class BubbleManager;
class IBubble;

// One time-out of one bubble: after the given seconds it asks the manager to remove the
// bubble, unless the bubble was removed before (its own "removed" notification ends the
// watcher). A bubble may have several; the first to expire removes it and the others end with
// that removal. A watcher whose bubble or manager is gone does nothing.
class BubbleTimeOutWatcher : public std::enable_shared_from_this<BubbleTimeOutWatcher> {
public:
    BubbleTimeOutWatcher(const std::shared_ptr<IBubble>& bubble, const std::shared_ptr<BubbleManager>& manager);
    // Listens and starts the timer; the manager keeps the watcher until it ends.
    void start(int seconds);
    bool ended() const { return ended_; }

private:
    void bubbleRemoved(const Object* bubble, Event& e);
    void expired();
    void end();

    std::weak_ptr<IBubble> bubble_;
    std::weak_ptr<BubbleManager> manager_;
    Subscription removed_;
    Subscription timer_;
    bool ended_ = false;
};

}  // namespace kalvo
