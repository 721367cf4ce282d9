#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/social/Social.gen.h"
#include "core/utils/RetrySchedule.h"
#include "platform/events/EventDispatcher.h"
#include "platform/loop/EventLoop.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

namespace platform {
class DisplayObjectContainer;
}
class OpenUserTask;
class OpenUserTasks;
class IBaseProfileInfo;
class IMyProfileInfo;
class IUserData;

// The member "UserTaskManager" of "com.kalvo::UserTaskManager": loads the user's open tasks once,
// sends the completions of the triggers the client reports (one call in flight per trigger, the
// repeats queued behind it), applies the server's completions and the pushed fame, social and
// help changes to the own profile, and works out level and prestige from them.
class UserTaskManager : public ControllerMediator, public IUserTaskManager {
public:
    static constexpr std::string_view NAME = "UserTaskManager";
    // Accounts from this profile id on see the boxes, plants and clock tasks the server hides.
    static constexpr int32_t kProfileIdThreshold = 11533810;
    // The triggers waiting for the load or for their call in flight: the newest are kept.
    static constexpr std::size_t kMaxQueuedTriggers = 100;
    // A failed load is asked again after 5 s, each wait twice the last, at most 5 minutes, five times.

    UserTaskManager();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IUserTaskManager::desc}; }
    void initialize() override;
    void dispose() override;

    void taskCompleted(Text trigger) override;
    void taskCompletedByServer(std::shared_ptr<TaskCompletedMessage> message) override;
    void handleFameChange(std::shared_ptr<FamePointsChangedMessage> message) override;
    std::shared_ptr<EventDispatcher> dispatcher() override { return dispatcher_; }
    Text currentTaskTrigger() override { return currentTaskTrigger_; }
    void dispatchTaskEvent(std::shared_ptr<UserTask> task) override;
    bool taskExist(Text trigger) override;
    bool areTasksLoaded() override { return tasksLoaded_; }
    void handleSocialPointsChange(std::shared_ptr<SocialPointsChangedMessage> message) override;
    void handleHelpsChange(int32_t oldValue, int32_t newValue) override;
    void handleMaxHelpsChange(int32_t oldValue, int32_t newValue) override;

    // Hands the call to the tasks UI.
    void showGroupsInfo(std::shared_ptr<platform::DisplayObjectContainer> anchor);

    // The placeholders of a task's action: "%{bundle.property}".
    struct Placeholder {
        std::string bundle;
        std::string property;
    };
    static std::optional<Placeholder> firstPlaceholder(std::string_view action);
    // Whether a launch parameter may go into a purchase or an executed link: letters, digits,
    // "-", "_", "." and ":" only.
    static bool safeParameter(std::string_view value);

    const std::vector<Text>& currentlyPendingTriggers() const { return pending_; }
    const std::deque<Text>& queuedTriggers() const { return queued_; }
    const std::string& lastStep() const { return lastStep_; }

    // What tells the fame and the social handler apart.
    struct PointsKind;

private:
    void loadOpenTasks();
    void tasksArrived(const Value& answer);
    void tasksFailed(const Value& fault);
    void bundlesLoaded(const std::vector<std::shared_ptr<OpenUserTask>>& tasks);
    void joinRoomFirst(const std::vector<std::shared_ptr<OpenUserTask>>& tasks, const IMyProfileInfo& profile);
    void takeTasks(const std::vector<std::shared_ptr<OpenUserTask>>& tasks, const IMyProfileInfo* profile,
                   int32_t profileId);
    void followLaunchParameters();

    void sendCompletion(const Text& trigger);
    void completionArrived(const std::shared_ptr<OpenUserTask>& task, const Value& answer);
    void completionFailed(const std::shared_ptr<OpenUserTask>& task, const Value& fault);
    void applyCompletion(const std::shared_ptr<OpenUserTask>& task, int32_t remaining, const Text& rku, bool levelUp);
    void queue(const Text& trigger);

    struct PointChange {
        double points = 0;
        Text counter;
        double counterValue = 0;
        bool force = false;
    };
    // Applies a fame or social change; while the own compact profile is loading, again runs
    // once it is there.
    void applyPoints(const PointsKind& kind, const PointChange& change, const std::function<void()>& again);
    void postPartnerActivity(int32_t level);
    void step(std::string label) { lastStep_ = std::move(label); }

    std::shared_ptr<ITasksUi> tasksUi() const;
    std::shared_ptr<IUserData> ownUser() const;

    std::shared_ptr<OpenUserTasks> openTasks_;
    std::shared_ptr<EventDispatcher> dispatcher_;
    bool tasksLoaded_ = false;
    std::vector<Text> pending_;
    std::deque<Text> queued_;
    Text currentTaskTrigger_;
    std::string lastStep_ = "handleFameChange START";
    RetrySchedule retries_;
    PendingTimer retry_;
};

}  // namespace kalvo
