#pragma once

#include <deque>
#include <memory>

#include "platform/loop/EventLoop.h"

namespace kalvo {

class OverlayUI;
namespace platform {
class UIComponent;
}

// Shows short animations above a figure one after another: each queued view stands on the
// overlay's origin for its time, then goes and the next one comes. With fade set a view fades
// in at its start and out at its end. The manager holds the overlay weakly; dispose takes the
// shown view away and drops the queue.
class OverlayAnimationManager : public std::enable_shared_from_this<OverlayAnimationManager> {
public:
    static constexpr int FADE_MS = 250;

    explicit OverlayAnimationManager(const std::shared_ptr<OverlayUI>& overlay);
    ~OverlayAnimationManager() = default;
    OverlayAnimationManager(const OverlayAnimationManager&) = delete;
    OverlayAnimationManager& operator=(const OverlayAnimationManager&) = delete;

    void queueOverlay(const std::shared_ptr<platform::UIComponent>& view, int timeMs, bool fade);
    void dispose();

    // The view shown now, or null; the views waiting, oldest first.
    const std::shared_ptr<platform::UIComponent>& current() const { return current_; }
    std::size_t waiting() const { return queue_.size(); }

private:
    struct Entry {
        std::shared_ptr<platform::UIComponent> view;
        int timeMs;
        bool fade;
    };
    void showNext();
    void fadeOutCurrent();
    void currentTimeUp();
    void endCurrent();

    std::weak_ptr<OverlayUI> overlay_;
    std::deque<Entry> queue_;
    std::shared_ptr<platform::UIComponent> current_;
    platform::PendingTimer timer_{};
    platform::PendingTimer fadeTimer_{};
    bool disposed_ = false;
};

}  // namespace kalvo
