#pragma once

#include <memory>

#include "core/utils/ITickState.h"
#include "platform/util/Subscription.h"
#include "platform/value/Object.h"

namespace kalvo {

class HelpInfo;

// Counts down to the next increment of the own help counter between two server reports and adds
// the points itself, so that the counter shown stays current. The countdown runs at the tick
// provider of "com.kalvo::TickProvider", registered with this timer as its registrant.
class HelpsTimer : public Object {
public:
    // Keeps info and starts.
    static std::shared_ptr<HelpsTimer> create(std::shared_ptr<HelpInfo> info);
    ~HelpsTimer() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Stops, then starts again from the help counter's current values.
    void restartByUpdatedHelpInfo();
    // Stops and drops the help counter; later calls do nothing.
    void dispose();

    const std::shared_ptr<HelpInfo>& helpInfo() const { return info_; }

    struct Key;
    HelpsTimer(const Key&, std::shared_ptr<HelpInfo> info);

private:
    using StateHandler = void (HelpsTimer::*)(const std::shared_ptr<ITickState>&);
    void stateEvent(StateHandler handler, const std::weak_ptr<ITickState>& state);
    void start();
    void stop();
    void countDown();
    void providerUp();
    void follow(const std::shared_ptr<ITickState>& state);
    void onTick(const std::shared_ptr<ITickState>& state);
    void onDone(const std::shared_ptr<ITickState>& state);
    void onUnregistered(const std::shared_ptr<ITickState>& state);

    std::shared_ptr<HelpInfo> info_;
    std::shared_ptr<ITickState> state_;  // the countdown followed, if any
    Subscription tick_, done_, unregistered_;
    int32_t startedAt_ = 0;  // client time of the start, in milliseconds
    int run_ = 0;            // counts the stops: a wait for the provider serves its own run only
};

}  // namespace kalvo
