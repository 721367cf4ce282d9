#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "platform/geom/Rectangle.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

namespace platform {
class Event;
}
class IBaseProfileInfo;
class IBubble;
class IGuiManager;
class LevelInfo;
class TasksTopbarUI;
class DialogReactivation;
class IGuiManager;
class IProduct;
class OpenTaskTeaserContainer;
class OpenTasksWindow;
class TaskCompletedModalDialog;
class OpenUserTask;
class OpenUserTasks;
class ProgressionDialog;
class ProgressPointAnimator;
class ProgressPointAnimatorWithMaxProgress;
class ProgressPoints;
class Reward;

// The member "TasksUI" of "com.kalvo::UserTaskManager": what the user sees of tasks and
// progression. It announces completed tasks through the post office, shows the level-up and
// prestige-up dialogs (a prestige-up that comes while a level-up shows waits beneath it) and
// counts the top-bar amounts with its point animators.
class TasksMediator : public ControllerMediator,
                      public ITasksUi::Unbuilt,
                      public IChangeRoomEditingStateListener,
                      public IRoomChangeListener {
public:
    static constexpr std::string_view NAME = "TasksUI";

    TasksMediator();
    ~TasksMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&ITasksUi::desc, &IChangeRoomEditingStateListener::desc, &IRoomChangeListener::desc};
    }
    void initialize() override;
    void dispose() override;

    void handleTaskCompleted(std::shared_ptr<UserTask> task, Text rewardKey, bool popUnder) override;
    void showLevelUpBubble(int32_t level, int32_t oldLevel) override;
    void showPrestigeUpBubble(int32_t prestige, int32_t oldPrestige) override;
    void animateFamePoints(double oldValue, double newValue) override;
    void animateSocialPoints(uint32_t oldValue, uint32_t newValue) override;
    void animateHelps(uint32_t oldValue, uint32_t newValue, uint32_t maximum) override;
    void animateMaxHelps(uint32_t oldValue, uint32_t newValue, uint32_t current) override;
    // The teasers of the next open tasks, at (10, 90) (115 with "lessIsMoreUI"), while the
    // feature "tasksView" is on; hidden while the own room is edited.
    void showTaskTeasers() override;
    void closeTaskTeaser();
    void changeRoomEditingState(bool editing) override;
    // One task while the task named by "taskTeaserDisplayThreeItemsAfterTask" is open, else
    // three: the first by order that may be teasers.
    std::vector<std::shared_ptr<OpenUserTask>> getNextOpenTasksForTaskTeasers() const;
    const std::shared_ptr<OpenTaskTeaserContainer>& teasers() const { return teasers_; }

    bool isLevelUpVisible() const { return isLevelUpVisible_; }
    // The top-bar amounts the animators count.
    const std::shared_ptr<ProgressPoints>& famePoints() const { return famePoints_; }
    const std::shared_ptr<ProgressPoints>& socialPoints() const { return socialPoints_; }
    const std::shared_ptr<ProgressPoints>& helps() const { return helps_; }
    // A completion message that may still offer the post dialog, and its task.
    std::shared_ptr<UserTask> taskOfMessage(const std::shared_ptr<Object>& message) const;

    // --- the tasks window and the post dialog (TasksMediatorWindow.cpp)
    // Opens the window on the list, or on the first visible task's details when asked and
    // there is one (that task is the answer); nothing while "tasksView" is off.
    std::shared_ptr<OpenUserTask> showOpenTasks(bool showFirstTask,
                                                std::shared_ptr<ILocalTaskCompletedMessage> message) override;
    void showBadges() override;
    void showTaskDetails(std::shared_ptr<UserTask> task) override;
    void showTaskDetailsByTrigger(Text trigger) override;
    void closeOpenTasks() override;
    void showFeedDialog(std::shared_ptr<ILocalTaskCompletedMessage> message) override;
    // Switches the window to the tab at index as the user's click does, or keeps the index for
    // a tab bar not made yet.
    void autoselectCategory(int32_t index);
    void enterRoom(Text roomId) override;
    void changeRoom(Text, Text) override {}
    void currentRoomInfo(Text) override {}
    void leaveRoom(Text) override {}
    void leaveBlacklisted() override {}
    void roomChangeCanceled(Text) override {}
    const std::shared_ptr<OpenTasksWindow>& tasksWindow() const { return tasksWindow_; }
    bool isOpenTaskDialogOpen() const { return isOpenTaskDialogOpen_; }
    const std::shared_ptr<TaskCompletedModalDialog>& feedDialog() const { return feedDialog_; }
    // --- the top bar's part and its information bubbles (TasksMediatorInfo.cpp)
    // The group-coins bubble at the anchor.
    void showGroupsInfo(std::shared_ptr<platform::DisplayObjectContainer> owner) override;
    // The bounds of the level star, the prestige badge and the help buoy in the target's
    // coordinates, for rewards that fly to them; empty before the top bar's children exist.
    platform::Rectangle getFamepointBounds(std::shared_ptr<platform::DisplayObject> target) override;
    platform::Rectangle getSocialpointBounds(std::shared_ptr<platform::DisplayObject> target) override;
    platform::Rectangle getHelpBounds(std::shared_ptr<platform::DisplayObject> target) override;
    const std::shared_ptr<TasksTopbarUI>& topbar() const { return topbar_; }
    // The one information bubble on screen and its content; null while none shows.
    const std::shared_ptr<IBubble>& infoBubble() const { return infoBubble_; }
    const std::shared_ptr<LevelInfo>& infoContent() const { return infoContent_; }
    void closeInfoBubble();
    // A help interval as the help bubble says it: the whole minutes, then ":" and the seconds
    // in two digits unless they are 0 (300 s "5", 90 s "1:30", 3605 s "60:05").
    static Text helpIntervalText(int32_t seconds);

    static constexpr double kTeaserX = 10;
    static constexpr double kTeaserY = 90;
    static constexpr double kTeaserYLessIsMore = 115;

    // --- the pet level-up and reactivation dialogs and the sharing of a level or prestige
    void showPetLevelUpBubble(int32_t level, int32_t oldLevel, Text petId, Text petClass) override;
    void showReactivationPopup(std::shared_ptr<ArrayCollection> rewards) override;
    // The reward picture's place in the reactivation dialog: functional items ("FI...") stand,
    // other gifts lie.
    static constexpr platform::Rectangle kFunctionalItemPicture{75, 55, 40, 50};
    static constexpr platform::Rectangle kGiftPicture{70, 55, 50, 40};
    // What the reactivation dialog shows of one reward: its picture, its place (only when
    // products were looked up) and its text from bundle "toolbar".
    struct RewardEntry {
        Text pic;
        std::optional<platform::Rectangle> dimension;
        Text rewardText;
    };
    static RewardEntry rewardEntry(const Reward& reward,
                                   const std::map<std::string, std::shared_ptr<IProduct>>* products);

private:
    void refreshTeasers();
    void teaserClicked(platform::Event& event);
    std::shared_ptr<IGuiManager> gui() const;
    void levelUpClosed(const std::weak_ptr<ProgressionDialog>& dialog);
    void prestigeUpClosed(const std::weak_ptr<ProgressionDialog>& dialog);
    void listen(const std::shared_ptr<ProgressionDialog>& dialog, bool levelUp);

    // --- the top bar's part and its information bubbles (TasksMediatorInfo.cpp)
    void initializeTopbar();
    void disposeTopbar();
    // Carries out an information request once the own compact profile is there.
    void withOwnProfile(void (TasksMediator::*show)(const IBaseProfileInfo&));
    void requestLevelInfo();
    void requestPrestigeInfo();
    void requestHelpInfo();
    void showLevelInfo(const IBaseProfileInfo& own);
    void showPrestigeInfo(const IBaseProfileInfo& own);
    void showHelpInfo(const IBaseProfileInfo& own);
    void showInfoBubble(const std::shared_ptr<LevelInfo>& info,
                        const std::shared_ptr<platform::DisplayObjectContainer>& anchor, const char* style);
    void infoBubbleClosed();
    void moreTasksRequested();
    std::shared_ptr<TasksTopbarUI> topbar_;
    std::vector<Subscription> topbarListeners_;
    Subscription landscapeChanged_;
    std::shared_ptr<IBubble> infoBubble_;
    std::shared_ptr<LevelInfo> infoContent_;
    std::vector<Subscription> infoListeners_;

    std::shared_ptr<ProgressPoints> famePoints_, socialPoints_, helps_;
    std::shared_ptr<ProgressPointAnimator> fameAnimator_, socialAnimator_;
    std::shared_ptr<ProgressPointAnimatorWithMaxProgress> helpsAnimator_;
    bool isLevelUpVisible_ = false;
    bool isOpenTaskDialogOpen_ = false;
    std::shared_ptr<OpenUserTasks> openTasks_;
    std::shared_ptr<OpenTaskTeaserContainer> teasers_;
    Subscription taskListChanges_;
    Subscription teaserClicks_;
    std::map<const ProgressionDialog*, std::vector<Subscription>> dialogListeners_;
    std::map<std::shared_ptr<Object>, std::shared_ptr<UserTask>> localMessageToTaskDict_;

    // --- the tasks window and the post dialog (TasksMediatorWindow.cpp)
    // What showOpenTasks does, its failures as they are.
    std::shared_ptr<OpenUserTask> openTasksFor(bool showFirstTask, const std::shared_ptr<Object>& message);
    void openOpenTasks();
    bool isTasksWindowOnScreen() const;
    void tasksWindowClosing(platform::Event& event);
    void runTaskAction();
    // A task's action with its %{...} properties filled by the property manager, when it is there.
    Text resolveAction(const Text& action) const;
    void afterCompletion(const std::shared_ptr<UserTask>& task);
    void worldBusInterest(bool registering);
    void feedDialogDone(bool post);
    void disposeWindow();
    std::shared_ptr<OpenTasksWindow> tasksWindow_;
    std::vector<Subscription> tasksWindowListeners_;
    std::shared_ptr<TaskCompletedModalDialog> feedDialog_;
    std::shared_ptr<UserTask> feedDialogTask_;
    std::vector<Subscription> feedDialogListeners_;
    // --- the pet level-up and reactivation dialogs and the sharing of a level or prestige
    void closeTasksWindow();
    void shareDialog(const std::weak_ptr<ProgressionDialog>& dialog);
    void reactivationProducts(const std::vector<std::shared_ptr<Reward>>& rewards, const Value& answer);
    void reactivationLookupFailed(const std::vector<std::shared_ptr<Reward>>& rewards, const Value& fault);
    void showReactivation(const std::vector<std::shared_ptr<Reward>>& rewards,
                          const std::map<std::string, std::shared_ptr<IProduct>>* products);
    void reactivationClosed(const std::weak_ptr<DialogReactivation>& dialog);
    std::map<const DialogReactivation*, Subscription> reactivationListeners_;
};

}  // namespace kalvo
