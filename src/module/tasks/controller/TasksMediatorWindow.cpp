// The tasks window, its tabs and details, the post dialog and what follows the entered room.

#include <exception>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "core/external/HostingPage.h"
#include "core/features/FeatureHost.h"
#include "domain/Shared.gen.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "domain/profile/UserTask.gen.h"
#include "module/tasks/Tasks.texts.h"
#include "module/tasks/controller/OpenUserTasks.h"
#include "module/tasks/controller/TasksMediator.h"
#include "module/tasks/model/TaskTabIds.h"
#include "module/tasks/view/OpenTaskTeaserContainer.h"
#include "module/tasks/view/OpenTasksWindow.h"
#include "module/tasks/view/TaskCompletedModalDialog.h"
#include "platform/events/Event.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Error.h"
#include "runtime/context/Contexts.h"
#include "texts/Texts.gen.h"

namespace kalvo {

namespace {

// One list serves both registering and unregistering, so a name added here is also taken off the
// bus again.
constexpr const char* kWorldBusNames[] = {"changeRoomEditingState", "enterRoom"};

bool tasksView() {
    return features::on(features::tasksView);
}

}  // namespace

// --- opening

std::shared_ptr<OpenUserTask> TasksMediator::showOpenTasks(bool showFirstTask,
                                                           std::shared_ptr<ILocalTaskCompletedMessage> message) {
    try {
        // Returns the task whose details were opened, or null when the plain list was opened or
        // the tasks view is switched off. The message is passed on as a plain object because it
        // serves only as a key into localMessageToTaskDict_.
        return openTasksFor(showFirstTask, std::dynamic_pointer_cast<Object>(message));
    } catch (...) {
        // Whatever was thrown leaves here as an Error whose text also names this mediator and the
        // call. The original type is lost, so callers cannot catch by it.
        throw Error(Text(platform::errorMessage(std::current_exception()).str() + " " + toString().str() +
                         " error while tasksMediator.showOpenTasks()"));
    }
}

// Common way into the window for showOpenTasks and showTaskDetails. The teaser is closed and the
// flag set before anything opens, and with the tasks view switched off none of this happens.
std::shared_ptr<OpenUserTask> TasksMediator::openTasksFor(bool showFirstTask, const std::shared_ptr<Object>& message) {
    if (!tasksView()) return nullptr;
    closeTaskTeaser();
    isOpenTaskDialogOpen_ = true;
    // Opened for that message, it no longer offers the post dialog.
    if (message) localMessageToTaskDict_.erase(message);
    const auto& filtered = openTasks_ ? openTasks_->filteredTaskList() : nullptr;
    // An empty filtered list falls through to the plain window, so a request for the first task
    // still opens something.
    if (showFirstTask && filtered && filtered->length() > 0) {
        auto first = filtered->getItemAt(0).as<OpenUserTask>();
        showTaskDetails(first);
        return first;
    }
    openOpenTasks();
    return nullptr;
}

Text TasksMediator::resolveAction(const Text& action) const {
    // Without the property manager the action is returned as it came, placeholders included.
    auto properties = available<IPropertyManager>(contexts::PropertyManager);
    return properties ? properties->replace(action, false) : action;
}

void TasksMediator::openOpenTasks() {
    // The window is built once and used again: closing only takes it off the screen, so its
    // listeners must be added here and not on each opening. Only disposeWindow lets go of it.
    if (!tasksWindow_) {
        tasksWindow_ = std::make_shared<OpenTasksWindow>(openTasks_, TaskTabIds::tabConfigs());
        tasksWindow_->setActionResolver(weakly(&TasksMediator::resolveAction));
        tasksWindowListeners_.push_back(
            tasksWindow_->addEventListener(Text(OpenTasksWindow::CLOSE), weakly(&TasksMediator::tasksWindowClosing)));
        tasksWindowListeners_.push_back(
            tasksWindow_->addEventListener(Text(OpenTasksWindow::TASK_ACTION), weakly(&TasksMediator::runTaskAction)));
    }
    // The badges page shows the own badges as the profile holds them.
    if (auto users = available<IUserHost>(contexts::User))
        if (auto user = users->authUser())
            if (auto profile = user->profile()) tasksWindow_->setBadges(profile->achievedBadges());
    // An opening starts on the tasks tab. showBadges relies on this order: it opens the window
    // first and switches to tab 1 afterwards.
    if (auto bar = tasksWindow_->toggleButtonBar(); bar && bar->selectedIndex() != 0) autoselectCategory(0);
    auto shell = gui();
    if (!shell) return;
    // A window that is already shown is raised instead of being added to the shell a second time.
    if (isTasksWindowOnScreen()) {
        shell->bringWindowToFront(tasksWindow_);
        return;
    }
    shell->addWindow(tasksWindow_);
    shell->moveWindowIfCloseButtonHidden(tasksWindow_);
}

bool TasksMediator::isTasksWindowOnScreen() const {
    // Having a window object is not enough, since a closed window is kept; its parent tells
    // whether it is displayed.
    return tasksWindow_ && tasksWindow_->parent() != nullptr;
}

void TasksMediator::showBadges() {
    if (!tasksView()) return;
    try {
        closeTaskTeaser();
        isOpenTaskDialogOpen_ = true;
        // The category is chosen after opening, because openOpenTasks creates the window when
        // needed and puts it back on tab 0.
        openOpenTasks();
        autoselectCategory(1);
    } catch (...) {
        throw Error(Text(platform::errorMessage(std::current_exception()).str() + " " + toString().str() +
                         " error while tasksMediator.showBadges()"));
    }
}

void TasksMediator::autoselectCategory(int32_t index) {
    if (!tasksWindow_) return;
    auto bar = tasksWindow_->toggleButtonBar();
    // While the window has no tab bar yet, or the bar has no selection, there is nothing to click.
    // The index is then handed to the window itself.
    if (!bar || bar->selectedIndex() < 0) {
        tasksWindow_->setSelectedIndexOfTabNavigation(index);
        return;
    }
    // A tab that is already selected sends no click event, so repeated calls do not make the
    // window switch again.
    if (bar->selectedIndex() == index) return;
    const auto& tabs = bar->dataProvider();
    // The sign is checked before the cast: as an unsigned number, -1 would become a huge index. An
    // index outside the tabs leaves the selection as it is.
    if (!tabs || index < 0 || static_cast<std::size_t>(index) >= tabs->length()) return;
    bar->setSelectedIndex(index);
    // The window switches exactly as on the user's click.
    bar->dispatchEvent(std::make_shared<TabBarItemEvent>(Text(platform::ToggleButtonBar::ITEM_CLICK),
                                                         tabs->getItemAt(static_cast<std::size_t>(index)), index));
}

void TasksMediator::showTaskDetails(std::shared_ptr<UserTask> task) {
    // Opening with false goes straight to the list and never comes back into this method, although
    // openTasksFor itself calls it for the first task.
    if (!isTasksWindowOnScreen()) openTasksFor(false, nullptr);
    // Still null when the tasks view is switched off, as no window was created then.
    if (!tasksWindow_) return;
    // Details show on the tasks tab: left on the badges tab, they would stay hidden.
    autoselectCategory(0);
    // The task is set before the state changes, so the window already holds it when it enters the
    // detail state.
    tasksWindow_->setSelectedTask(std::move(task));
    tasksWindow_->setCurrentState(Text(OpenTasksWindow::DETAIL_STATE));
}

void TasksMediator::showTaskDetailsByTrigger(Text trigger) {
    // A trigger without an open task is ignored, and so is a call before the task list exists.
    if (!openTasks_) return;
    if (auto task = openTasks_->taskByTrigger(trigger)) showTaskDetails(task);
}

// --- closing

void TasksMediator::closeOpenTasks() {
    if (!isTasksWindowOnScreen()) return;
    // Tab, state and selected task are put back before the window is removed. As the object is
    // used again, it would otherwise come up with the old details at the next opening.
    if (auto bar = tasksWindow_->toggleButtonBar()) bar->setSelectedIndex(0);
    tasksWindow_->setSelectedIndexOfTabNavigation(0);
    tasksWindow_->setCurrentState(Text());
    tasksWindow_->setSelectedTask(nullptr);
    if (auto shell = gui()) shell->removeWindow(tasksWindow_);
    // The flag falls before the teasers are asked for, so while they are built it no longer
    // reports an open dialog.
    isOpenTaskDialogOpen_ = false;
    showTaskTeasers();
}

void TasksMediator::tasksWindowClosing(platform::Event& event) {
    // Task and state are read before closeOpenTasks at the end clears both. The page is tracked
    // only for an unprevented close from the details, while the window closes in either case.
    auto task = tasksWindow_ ? tasksWindow_->selectedTask() : nullptr;
    const bool detail = tasksWindow_ && tasksWindow_->currentState() == OpenTasksWindow::DETAIL_STATE;
    if (!event.isDefaultPrevented() && detail && task) {
        auto users = available<IUserHost>(contexts::User);
        auto user = users ? users->authUser() : nullptr;
        auto profile = user ? user->profile() : nullptr;
        // Leaving a task's details in the first session tells which task lost the newcomer.
        if (profile && profile->sessionCount() == 1)
            if (auto analytics = available<IAnalytics>(contexts::Analytics))
                analytics->trackPage(
                    Text("/Client/TaskDialog/" + task->completionTrigger().str() + "/Click/ExitCross"));
    }
    closeOpenTasks();
}

// --- the task's action

void TasksMediator::runTaskAction() {
    if (!tasksWindow_) return;
    // The action is copied out first, because closing clears the selected task. The window is
    // closed before the action runs, so it does not cover what the action opens. An empty action
    // leaves the window open.
    const Text action = tasksWindow_->resolvedAction();
    if (action.isNull() || action.empty()) return;
    closeOpenTasks();
    if (auto actions = available<IActionUtil>(contexts::ActionUtil)) actions->executeAction(action);
}

// --- after a completion

void TasksMediator::afterCompletion(const std::shared_ptr<UserTask>& task) {
    const auto& filtered = openTasks_ ? openTasks_->filteredTaskList() : nullptr;
    // A task that asks for it leads on to the first task still in the filtered list. When none is
    // left, the window closes as it does after other tasks.
    if (task->reopenDialog() && filtered && filtered->length() > 0) {
        showTaskDetails(filtered->getItemAt(0).as<OpenUserTask>());
        return;
    }
    closeOpenTasks();
}

// --- the post dialog

void TasksMediator::showFeedDialog(std::shared_ptr<ILocalTaskCompletedMessage> message) {
    try {
        if (!features::on(features::facebookIntegration)) return;
        auto object = std::dynamic_pointer_cast<Object>(message);
        if (!object) return;
        // The message must have an entry from its completion. The entry is removed once the dialog
        // is made or once openTasksFor opens for the message, so the same message does not offer
        // the dialog again.
        auto entry = localMessageToTaskDict_.find(object);
        if (entry == localMessageToTaskDict_.end()) return;
        // Reachable is enough; whether the user is connected is the dialog's business.
        if (!HostingPage::callQuietly("fb_connectStatus", {})) return;
        auto shell = gui();
        // Leaving before the erase keeps the entry, so a later call for the same message can still
        // show the dialog.
        if (!shell) return;
        // The task is copied out before erase, which makes the iterator invalid.
        auto task = entry->second;
        localMessageToTaskDict_.erase(entry);
        // Only one dialog is held at a time. An older one is closed as if dismissed, without
        // posting, before its members are overwritten.
        if (feedDialog_) feedDialogDone(false);
        feedDialog_ = std::make_shared<TaskCompletedModalDialog>(task->shortDescription());
        feedDialogTask_ = task;
        feedDialogListeners_.push_back(feedDialog_->addEventListener(Text(TaskCompletedModalDialog::POST),
                                                                     weakly(&TasksMediator::feedDialogDone, true)));
        feedDialogListeners_.push_back(feedDialog_->addEventListener(Text(TaskCompletedModalDialog::CLOSE),
                                                                     weakly(&TasksMediator::feedDialogDone, false)));
        shell->addModalDialog(feedDialog_);
    } catch (...) {
        throw Error(Text(platform::errorMessage(std::current_exception()).str() + " " + toString().str() +
                         " error while tasksMediator.showFeedDialog(msg)"));
    }
}

void TasksMediator::feedDialogDone(bool post) {
    // Both members are moved into locals first, which leaves them null. A second call, say from a
    // close that follows the post, finds no dialog and posts nothing twice.
    auto dialog = std::move(feedDialog_);
    auto task = std::move(feedDialogTask_);
    feedDialogListeners_.clear();
    if (!dialog) return;
    if (auto shell = gui()) shell->removeModalDialog(dialog);
    if (!post || !task) return;
    if (auto facebook = available<IFacebookController>(contexts::FacebookController)) {
        facebook->postToOwnFeed(texts::tasks::fb_TaskMessage(),
                                texts::tasks::fb_TaskCaption(Value(task->shortDescription())),
                                texts::tasks::fb_TaskDescription(), texts::tasks::fb_TaskActionLink(), Text(""),
                                Text(""), Text(""), Text(""));
    }
}

// --- rooms

void TasksMediator::enterRoom(Text roomId) {
    if (tasksWindow_) tasksWindow_->checkTaskButtonVisibility(roomId);
    // The teasers are raised only while they are on the stage and show the arrow; otherwise
    // entering a room leaves the window order alone.
    if (teasers_ && teasers_->stage() && teasers_->showPointingArrow())
        if (auto shell = gui()) shell->bringChromelessWindowToFront(teasers_);
}

void TasksMediator::worldBusInterest(bool registering) {
    auto bus = available<IBus>(contexts::WorldBus);
    auto context = facade();
    if (!bus || !context) return;
    for (const char* name : kWorldBusNames) {
        if (registering)
            bus->registerInterest(Text(name), context->getContext());
        else
            bus->unregisterInterest(Text(name), context->getContext());
    }
}

void TasksMediator::disposeWindow() {
    // The listeners go before the window is removed, so nothing it dispatches on the way out
    // reaches tasksWindowClosing. closeOpenTasks is not used here because it would bring the
    // teasers back.
    tasksWindowListeners_.clear();
    feedDialogListeners_.clear();
    if (tasksWindow_) {
        if (isTasksWindowOnScreen())
            if (auto shell = gui()) shell->removeWindow(tasksWindow_, false);
        tasksWindow_->dispose();
    }
    tasksWindow_.reset();
    feedDialog_.reset();
    feedDialogTask_.reset();
}

}  // namespace kalvo
