#pragma once

#include <deque>
#include <memory>

#include "core/preloading/IPreloadingCommand.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

// Runs a queue of preloading commands one after another and deletes its context when the
// queue is empty. It answers no call interface.
class PreloadingController : public ControllerMediator {
public:
    static constexpr int PRELOADING_PRIORITY = 100;

    Text getMediatorName() const override { return Text("PreloadingController"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {}; }
    void initialize() override;
    void dispose() override;

protected:
    // The commands to run; none are defined for the client, so the queue is empty.
    virtual std::deque<std::shared_ptr<IPreloadingCommand>> buildTaskQueue() { return {}; }

private:
    void runNextTask();
    void commandCompleted();
    void preloadingComplete();

    std::deque<std::shared_ptr<IPreloadingCommand>> queue_;
    std::shared_ptr<IPreloadingCommand> running_;
    Subscription completedSub_;
};

}  // namespace kalvo
