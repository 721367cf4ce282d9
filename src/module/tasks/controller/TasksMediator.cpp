/*
 * Turns task completions, level and prestige gains, room editing and point changes into alerts,
 * modal dialogs, teasers and counted amounts. initialize() looks up the open-task list and builds
 * the animators, and dispose() gives up the listeners and animators again. The list feeds the
 * teasers: a change in it, or a completed task, makes the container choose its tasks anew.
 * Services are looked up at each use and may be absent, in which case that step is skipped.
 * Dialogs are tracked by address in dialogListeners_ from listen() until their close handler runs,
 * and isLevelUpVisible_ links the two kinds of progression dialog.
 */
#include "module/tasks/controller/TasksMediator.h"

#include <exception>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "core/external/AppRatingCondition.h"
#include "core/features/FeatureHost.h"
#include "domain/Shared.gen.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "domain/profile/UserTask.gen.h"
#include "module/tasks/Tasks.texts.h"
#include "module/tasks/controller/OpenUserTasks.h"
#include "module/tasks/view/OpenTaskTeaserContainer.h"
#include "module/tasks/view/ProgressPointAnimator.h"
#include "module/tasks/view/ProgressPoints.h"
#include "module/tasks/view/ProgressionDialog.h"
#include "platform/events/Event.h"
#include "platform/ui/resources/ResourceManager.h"
#include "runtime/context/Contexts.h"
#include "texts/Texts.gen.h"
#include "uikit/view/controls/LocaleText.h"

namespace kalvo {

namespace {

// Cuts spaces, tabs and line breaks from both ends. Null and all-blank texts both give an empty,
// non-null text. For " ab " first is 1 and last is 2, so two characters are kept.
Text trimmed(const Text& text) {
    if (text.isNull()) return Text("");
    const std::string_view s = text.view();
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return Text("");
    const auto last = s.find_last_not_of(" \t\r\n");
    return Text(std::string(s.substr(first, last - first + 1)));
}

}  // namespace

// The point models exist from construction on, so their getters never return null; the animators
// that count them follow in initialize().
TasksMediator::TasksMediator()
    : famePoints_(std::make_shared<ProgressPoints>(ProgressPoints::Kind::Fame)),
      socialPoints_(std::make_shared<ProgressPoints>(ProgressPoints::Kind::Social)),
      helps_(std::make_shared<ProgressPoints>(ProgressPoints::Kind::Helps)) {}

TasksMediator::~TasksMediator() = default;

// Wraps the proxy in a new stub on each call, and gives null while the GUI manager is unavailable,
// so callers test the result before use.
std::shared_ptr<IGuiManager> TasksMediator::gui() const {
    auto proxy = available(contexts::GuiManager);
    return proxy ? std::make_shared<IGuiManager::Stub>(proxy) : nullptr;
}

// Without a facade or the task proxy, openTasks_ stays null: no list listener is added and the
// teasers get an empty choice.
void TasksMediator::initialize() {
    if (auto f = facade())
        openTasks_ = std::dynamic_pointer_cast<OpenUserTasks>(f->retrieveProxy(Text(OpenUserTasks::NAME)));
    // Any change of the shown tasks gives the teasers a fresh choice.
    if (openTasks_)
        taskListChanges_ = openTasks_->filteredTaskList()->addEventListener(
            Text("collectionChange"),
            [refresh = weakly(&TasksMediator::refreshTeasers)](platform::Event&) mutable { refresh(); });
    initializeTopbar();
    auto shell = gui();
    // The animators work on the same point objects that famePoints(), socialPoints() and helps()
    // hand out.
    fameAnimator_ = std::make_shared<ProgressPointAnimator>(famePoints_, shell);
    socialAnimator_ = std::make_shared<ProgressPointAnimator>(socialPoints_, shell);
    helpsAnimator_ = std::make_shared<ProgressPointAnimatorWithMaxProgress>(helps_, shell);
    worldBusInterest(true);
}

// Undoes initialize() and also drops the listeners of dialogs still open. With the animators gone,
// a late animate call only closes the information bubble.
void TasksMediator::dispose() {
    worldBusInterest(false);
    disposeWindow();
    disposeTopbar();
    taskListChanges_.reset();
    teaserClicks_.reset();
    dialogListeners_.clear();
    reactivationListeners_.clear();
    fameAnimator_.reset();
    socialAnimator_.reset();
    helpsAnimator_.reset();
}

// --- completions

void TasksMediator::handleTaskCompleted(std::shared_ptr<UserTask> task, Text rewardKey, bool) {
    if (!task) return;
    // A reward that the social network can announce is posted there instead of the alert.
    bool announced = false;
    // The alert is skipped only if there is a reward key, the controller is available and it
    // reports that connecting is possible; failing one of these, announced stays false.
    if (!rewardKey.isNull() && !rewardKey.empty())
        if (auto facebook = available<IFacebookController>(contexts::FacebookController))
            announced = facebook->isConnectAvailable();
    if (!announced) {
        auto message = std::make_shared<LocalTaskCompletedMessage>();
        message->setTrigger(task->completionTrigger());
        message->setMessageText(texts::tasks::alertTaskCompleted(Value(trimmed(task->shortDescription())),
                                                                 Value(trimmed(task->rewardDescription()))));
        // Only tasks that want the feed dialog are remembered. The key is the message object
        // itself, so taskOfMessage() needs this same instance, not one with equal content.
        if (task->showFeedDialog()) localMessageToTaskDict_[message] = task;
        // The callback captures the message and not this mediator, so it does not depend on the
        // mediator still existing when it runs. An empty or null answer means no alert.
        Contexts::resolve({Text(contexts::Alert)}, [message](const std::vector<Value>& proxies) {
            auto proxy = proxies.empty() ? nullptr : proxies[0].as<CallProxy>();
            if (!proxy) return;
            auto office = proxy->as<IMessagingPostOffice>();
            office.addNotificationEnvelope(office.createNotificationEnvelope(message));
        });
    }
    afterCompletion(task);
    refreshTeasers();
    if (auto gate = available<IFTE>(contexts::UserStreamBarActivation)) gate->handleCompletedTask();
}

// Gives null for an unknown message as well as for one whose task did not ask for the feed dialog.
std::shared_ptr<UserTask> TasksMediator::taskOfMessage(const std::shared_ptr<Object>& message) const {
    auto found = localMessageToTaskDict_.find(message);
    return found == localMessageToTaskDict_.end() ? nullptr : found->second;
}

// --- dialogs

void TasksMediator::listen(const std::shared_ptr<ProgressionDialog>& dialog, bool levelUp) {
    // The listeners are bound to a weak pointer, so a dialog is not kept alive by its own
    // subscriptions.
    std::weak_ptr<ProgressionDialog> weak = dialog;
    // The map holds a bare address that owns nothing, so the close handlers must erase the entry
    // while the dialog still lives.
    auto& listeners = dialogListeners_[dialog.get()];
    listeners.push_back(dialog->addEventListener(
        Text(ProgressionDialog::CLOSE),
        levelUp ? weakly(&TasksMediator::levelUpClosed, weak) : weakly(&TasksMediator::prestigeUpClosed, weak)));
    // Sharing posts to the active social network; without one it only closes the dialog.
    listeners.push_back(
        dialog->addEventListener(Text(ProgressionDialog::VIRAL), weakly(&TasksMediator::shareDialog, weak)));
}

// The reward text is looked up by level: level 7 reads "rewardLevel7".
void TasksMediator::showLevelUpBubble(int32_t level, int32_t) {
    closeTasksWindow();
    const Text rewardKey("rewardLevel" + std::to_string(level));
    auto dialog = std::make_shared<DialogLevelUp>(level, findText(texts::tasks::BUNDLE, rewardKey));
    listen(dialog, true);
    if (auto shell = gui()) shell->addModalDialog(dialog, false, false, false, true);
    // From here until the level-up closes, a new prestige-up is placed beneath it.
    isLevelUpVisible_ = true;
    if (auto tracker = available<IFenloTracker>(contexts::FenloTracker)) {
        const Value args[] = {Value(level)};
        tracker->track(Text("onLevelUp"), args);
    }
    if (auto rating = available<IAppRating>(contexts::AppRating))
        rating->triggerAppRating(AppRatingCondition::LEVEL_UP, level);
}

// Works as the level-up does, with keys such as "rewardPrestige3", but leaves isLevelUpVisible_
// alone and reports to neither the tracker nor the rating.
void TasksMediator::showPrestigeUpBubble(int32_t prestige, int32_t) {
    closeTasksWindow();
    const Text rewardKey("rewardPrestige" + std::to_string(prestige));
    auto dialog = std::make_shared<DialogPrestigeUp>(prestige, findText(texts::tasks::BUNDLE, rewardKey));
    listen(dialog, false);
    // Beneath a level-up that shows, so it follows it; otherwise on top.
    if (auto shell = gui()) shell->addModalDialog(dialog, isLevelUpVisible_, false, false, true);
}

// The locked pointer keeps the dialog alive while its listeners are erased and it leaves the modal
// stack. If it is already gone, nothing happens.
void TasksMediator::levelUpClosed(const std::weak_ptr<ProgressionDialog>& dialog) {
    auto d = dialog.lock();
    if (!d) return;
    dialogListeners_.erase(d.get());
    if (auto shell = gui()) shell->removeModalDialog(d);
    isLevelUpVisible_ = false;
}

// Does not clear isLevelUpVisible_, because a level-up may still be showing above.
void TasksMediator::prestigeUpClosed(const std::weak_ptr<ProgressionDialog>& dialog) {
    auto d = dialog.lock();
    if (!d) return;
    dialogListeners_.erase(d.get());
    if (auto shell = gui()) shell->removeModalDialog(d);
}

// --- teasers

std::vector<std::shared_ptr<OpenUserTask>> TasksMediator::getNextOpenTasksForTaskTeasers() const {
    std::vector<std::shared_ptr<OpenUserTask>> chosen;
    if (!openTasks_) return chosen;
    const Text after = texts::tasks::taskTeaserDisplayThreeItemsAfterTask();
    bool waiting = false;
    // If the text names no task, or the task manager is unavailable, waiting stays false and up to
    // three teasers are chosen.
    if (!after.isNull() && !after.empty())
        if (auto manager = available<IUserTaskManager>(contexts::UserTaskManager)) waiting = manager->taskExist(after);
    const std::size_t count = waiting ? 1 : 3;
    // Tasks that may not be teasers are passed over without using up a place: with three places
    // and only the second task barred, the first, third and fourth are taken. A short list gives
    // fewer.
    for (const auto& item : openTasks_->sortedTaskList()->toArray()) {
        if (chosen.size() >= count) break;
        auto task = item.as<OpenUserTask>();
        if (task && task->showTaskTeaser()) chosen.push_back(task);
    }
    return chosen;
}

// The container and its click listener are made on the first call and reused; position and tasks
// are set anew on every call.
void TasksMediator::showTaskTeasers() {
    if (!features::on(features::tasksView)) return;
    if (!teasers_) {
        teasers_ = std::make_shared<OpenTaskTeaserContainer>();
        teaserClicks_ =
            teasers_->addEventListener(Text(OpenTaskTeaserEvent::TEASER_CLICK), weakly(&TasksMediator::teaserClicked));
    }
    teasers_->setX(kTeaserX);
    teasers_->setY(features::on(features::lessIsMoreUI) ? kTeaserYLessIsMore : kTeaserY);
    teasers_->setTasks(getNextOpenTasksForTaskTeasers());
    // A container already on stage is not added a second time.
    if (!teasers_->stage())
        if (auto shell = gui()) shell->addChromelessWindow(teasers_, true);
}

// Takes the container off the screen but keeps it, so showTaskTeasers() can put the same one back.
void TasksMediator::closeTaskTeaser() {
    if (!teasers_ || !teasers_->stage()) return;
    if (auto shell = gui()) shell->removeChromelessWindow(teasers_, true);
}

// Does nothing before the teasers were first shown; afterwards it also updates a hidden container.
void TasksMediator::refreshTeasers() {
    if (teasers_) teasers_->setTasks(getNextOpenTasksForTaskTeasers());
}

// Events of another type, or clicks that carry no task, are ignored.
void TasksMediator::teaserClicked(platform::Event& event) {
    auto* click = dynamic_cast<OpenTaskTeaserEvent*>(&event);
    if (click && click->task) showTaskDetails(click->task);
}

// When editing ends, the teasers return only if the tasks window is not open.
void TasksMediator::changeRoomEditingState(bool editing) {
    if (editing) {
        closeTaskTeaser();
    } else if (!isOpenTaskDialogOpen_) {
        showTaskTeasers();
    }
}

// --- counting

void TasksMediator::animateFamePoints(double oldValue, double newValue) {
    // An open information bubble is closed before the count starts, even when there is no
    // animator.
    closeInfoBubble();
    if (fameAnimator_) fameAnimator_->animatePoints(oldValue, newValue);
}

void TasksMediator::animateSocialPoints(uint32_t oldValue, uint32_t newValue) {
    closeInfoBubble();
    if (socialAnimator_) socialAnimator_->animatePoints(oldValue, newValue);
}

// Here the helps move from old to new under a given maximum; in animateMaxHelps() the old and new
// values are those of the maximum, and the current amount is passed along.
void TasksMediator::animateHelps(uint32_t oldValue, uint32_t newValue, uint32_t maximum) {
    closeInfoBubble();
    if (helpsAnimator_) helpsAnimator_->animateProgress(oldValue, newValue, maximum);
}

void TasksMediator::animateMaxHelps(uint32_t oldValue, uint32_t newValue, uint32_t current) {
    closeInfoBubble();
    if (helpsAnimator_) helpsAnimator_->animateMaxProgress(oldValue, newValue, current);
}

}  // namespace kalvo
