#pragma once

#include "platform/events/EventDispatcher.h"

namespace kalvo::creatorAvatar {

// A job of a save: active from creation until its work is done. Every time the flag is set
// (also to the value it had) "threadStatusUpdated" is sent, so a watcher rechecks.
class IThread : public platform::EventDispatcher {
public:
    static constexpr const char* THREAD_STATUS_UPDATED = "threadStatusUpdated";

    bool active() const { return active_; }
    virtual void dispose() = 0;

protected:
    void setActive(bool value) {
        active_ = value;
        dispatchEvent(std::make_shared<platform::Event>(Text(THREAD_STATUS_UPDATED)));
    }

private:
    bool active_ = true;
};

}  // namespace kalvo::creatorAvatar
