#pragma once

#include <memory>

#include "platform/value/Object.h"

namespace kalvo {

// What the remote-call manager asks of the messaging manager member beyond its call interface.
class IMessagingManagerControl {
public:
    virtual ~IMessagingManagerControl() = default;
    // The value of a reply's "KalvoPiggy" header: the messages, dispatched in list order.
    virtual void addPiggyBackedMessages(const std::shared_ptr<Array>& messages) = 0;
    virtual void disconnectMessaging(bool forGood) = 0;
    // By value, as IMessagingManager declares them: one override answers both.
    virtual void disconnectRoom(Text roomId) = 0;
    virtual void setCredentials(Text user, Text password) = 0;
    virtual bool paused() const = 0;
    virtual void setPaused(bool paused) = 0;
};

}  // namespace kalvo
