#pragma once

#include <functional>

#include "platform/remoting/CommandMessage.h"
#include "platform/remoting/MessageAgent.h"
#include "platform/util/Listeners.h"

namespace kalvo::platform {

// A subscriber to a destination: once the broker acknowledged its subscription, the messages
// pushed for it arrive as "message" events. Faults of its commands arrive as "fault" events.
class AbstractConsumer : public MessageAgent {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    bool subscribed() const { return subscribed_; }
    virtual void subscribe() = 0;
    // Ends the subscription (at once on the client's side).
    void unsubscribe();

    void receive(const AsyncMessagePtr& message) override;
    bool wantsPushedMessages() const override { return subscribed_; }

    // Called once for each acknowledged subscribe command, before the "acknowledge" event.
    [[nodiscard]] Subscription onSubscribed(std::function<void()> listener) {
        return subscribedListeners_.add(std::move(listener));
    }

protected:
    // Sends a command of this agent; an acknowledgement marks it subscribed when asked to.
    void sendCommand(const std::shared_ptr<CommandMessage>& command, bool subscribes,
                     std::function<void()> acknowledged = nullptr);
    void setSubscribed(bool subscribed);

private:
    bool subscribed_ = false;
    Listeners<> subscribedListeners_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::AbstractConsumer;
}  // namespace kalvo
