#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/containers/Box.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"
#include "uikit/model/TabConfigCollection.h"
#include "uikit/view/controls/IconToggleButtonBar.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

class OpenUserTasks;
class UserTask;

// The tasks window: a tab bar over two pages. The tasks page lists the visible open tasks by
// order (a click on one shows its details) or, in the state "detailState", the details of
// `selectedTask` with its action button and a way back to the list. The badges page lists the
// own badges with their ranking.
//
// It shows what it is given and reports what the user does: the close control raises a
// cancellable "close", the action button "taskAction" (the mediator runs the task's action).
// Until its children exist, `selectedIndexOfTabNavigation` holds the tab to show.
class OpenTasksWindow : public KalvoWindow {
public:
    static constexpr const char* DETAIL_STATE = "detailState";
    static constexpr const char* TASK_ACTION = "taskAction";
    static constexpr double WIDTH = 420;
    static constexpr double HEIGHT = 420;

    OpenTasksWindow(std::shared_ptr<OpenUserTasks> openUserTasks, std::shared_ptr<TabConfigCollection> tabConfigs);
    ~OpenTasksWindow() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<OpenUserTasks>& openUserTasks() const { return openUserTasks_; }
    const std::shared_ptr<TabConfigCollection>& tabConfigs() const { return tabConfigs_; }
    // Null until the children exist.
    const IconToggleButtonBarPtr& toggleButtonBar() const { return bar_; }
    int32_t selectedIndexOfTabNavigation() const { return selectedIndex_; }
    void setSelectedIndexOfTabNavigation(int32_t index);
    const std::shared_ptr<UserTask>& selectedTask() const { return selectedTask_; }
    void setSelectedTask(std::shared_ptr<UserTask> task);

    // The room the user is in now: a task whose action leads into that room needs no button.
    void checkTaskButtonVisibility(const Text& roomId);
    bool taskButtonVisible() const { return taskButtonVisible_; }
    // The selected task's action with the bundle values filled in; empty without one.
    Text resolvedAction() const;

    // The own badges (Badge values); null shows none.
    void setBadges(std::shared_ptr<ArrayCollection> badges);
    // Fills the %{...} properties of a task's action (the mediator's property manager); null when it
    // cannot, and the action stays as it is.
    using ActionResolver = std::function<Text(const Text&)>;
    void setActionResolver(ActionResolver resolver) { actionResolver_ = std::move(resolver); }

    // Raises the cancellable close as the close control does; whether no listener cancelled it.
    bool requestClose();
    void dispose();

    // --- the parts, null until the children exist
    // One row per listed task, in list order.
    const std::vector<LabelPtr>& taskRows() const { return taskRows_; }
    const std::vector<LabelPtr>& badgeRows() const { return badgeRows_; }
    const std::shared_ptr<platform::Button>& taskButton() const { return taskButton_; }
    const std::shared_ptr<platform::Button>& backButton() const { return backButton_; }
    // Shows the details of the listed task at index, as a click on its row does.
    void clickTaskRow(std::size_t index);

protected:
    void createChildren() override;

private:
    void tabClicked(Event& e);
    void showPages();
    void rebuildList();
    void showDetail();
    void rebuildBadges();
    void decideTaskButton();
    void backToList();

    std::shared_ptr<OpenUserTasks> openUserTasks_;
    std::shared_ptr<TabConfigCollection> tabConfigs_;
    int32_t selectedIndex_ = 0;
    std::shared_ptr<UserTask> selectedTask_;
    std::shared_ptr<ArrayCollection> badges_;
    Text currentRoomId_;
    bool taskButtonVisible_ = false;

    IconToggleButtonBarPtr bar_;
    std::shared_ptr<platform::Canvas> pages_;
    std::shared_ptr<platform::VBox> listView_;
    std::shared_ptr<platform::VBox> detailView_;
    std::shared_ptr<platform::VBox> badgesView_;
    LabelPtr detailTitle_;
    LabelPtr detailDescription_;
    LabelPtr detailReward_;
    std::shared_ptr<platform::Button> taskButton_;
    std::shared_ptr<platform::Button> backButton_;
    std::vector<LabelPtr> taskRows_;
    std::vector<LabelPtr> badgeRows_;
    std::vector<Subscription> rowClicks_;
    std::vector<Subscription> partListeners_;
    Subscription listChanges_;
    Subscription badgeChanges_;
    ActionResolver actionResolver_;
};

}  // namespace kalvo
