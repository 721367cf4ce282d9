/*
 * Keeps one keyed list of tasks with two sorted views over it, and starts a level-up bubble when
 * the profile reports one. Both views are built on the same list, so add and remove touch only the
 * list. The bubble's path runs from initialize through the user's profile to the base profile, at
 * once or after a fetch, then through a short timer to the tasks UI. The later steps hold this
 * object weakly, so a late answer does not keep it alive.
 */
#include "module/tasks/controller/OpenUserTasks.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/profile/UserTask.gen.h"
#include "module/tasks/controller/TasksContext.h"
#include "platform/loop/EventLoop.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/Pending.h"

namespace kalvo {

OpenUserTasks::OpenUserTasks()
    : taskList_(std::make_shared<DictionaryCollection>(Text("completionTrigger"))),
      sorted_(platform::ListCollectionView::create(taskList_)),
      filtered_(platform::ListCollectionView::create(taskList_)) {
    // Both views share this sort. Comparing as numbers puts 9 before 10, which a text comparison
    // would not.
    auto byOrder = std::make_shared<Sort>(std::vector<SortField>{{.name = Text("order"), .numeric = true}});
    sorted_->setSort(byOrder);
    sorted_->refresh();
    filtered_->setSort(byOrder);
    filtered_->setFilterFunction([](const Value& item) {
        auto task = item.as<OpenUserTask>();
        return task && !task->hidden();
    });
    filtered_->refresh();
}

void OpenUserTasks::initialize() {
    showLevelledUp();
}

void OpenUserTasks::dispose() {
    levelledUpTimer_.reset();
}

std::shared_ptr<OpenUserTask> OpenUserTasks::taskByTrigger(const Text& trigger) const {
    if (trigger.isNull() || !taskList_->hasKey(Value(trigger))) return nullptr;
    return taskList_->itemByKey(Value(trigger)).as<OpenUserTask>();
}

bool OpenUserTasks::add(const std::shared_ptr<OpenUserTask>& task) {
    // The trigger is the key of the list, so a task without one cannot be held.
    if (!task || task->completionTrigger().isNull()) return false;
    return taskList_->addItemCheckForDuplicate(Value(std::static_pointer_cast<Object>(task)));
}

void OpenUserTasks::remove(const std::shared_ptr<OpenUserTask>& task) {
    const Value item(std::static_pointer_cast<Object>(task));
    // Looks for this very task and not for its trigger: another task object with the same trigger
    // stays in the list. The loop ends right after the removal, so the shifted positions do not
    // matter.
    const auto& items = taskList_->items();
    for (std::size_t at = 0; at < items.size(); ++at)
        if (strictEquals(items[at], item)) {
            taskList_->removeItemAt(at);
            return;
        }
}

// A level-up that the server counted while the user was away shows once the context is there.
void OpenUserTasks::showLevelledUp() {
    auto users = available<IUserHost>(contexts::User);
    auto user = users ? users->authUser() : nullptr;
    auto profile = user ? user->profile() : nullptr;
    if (!profile || !profile->levelledUp()) return;
    auto cache = available<IProfileHost>(contexts::ProfileManager);
    if (!cache) return;
    const int32_t id = user->profileId();
    // Both ways of getting the level below end in this call. The guard is there because a fetched
    // answer may come when this object has already left its context.
    auto show = platform::weaklyGuarded(
        weakSelf<OpenUserTasks>(), [](OpenUserTasks& self) { return self.inContext(); },
        &OpenUserTasks::levelledUpBubble);
    // A fault of the fetch shows nothing.
    readOrRetry(
        [&] {
            if (auto base = cache->getBaseProfileInfo(id)) show(base->level());
        },
        [show](const Value& answer) mutable {
            // The answer can be a ResultEvent around the profile or the profile itself, so both
            // are unwrapped. Anything else casts to null and shows nothing.
            auto event = answer.as<ResultEvent>();
            auto base = std::dynamic_pointer_cast<IBaseProfileInfo>((event ? event->result : answer).asObject());
            if (base) show(base->level());
        });
}

void OpenUserTasks::levelledUpBubble(int32_t level) {
    levelledUpTimer_ = loop().setTimeout(kLevelledUpDelayMs,
                                         platform::weakly(weakSelf<OpenUserTasks>(), [level](OpenUserTasks* tasks) {
                                             // The UI is looked up when the timer fires, not when
                                             // it is set, and without one no bubble appears. The
                                             // previous level is taken as one less: level 8 passes
                                             // 8 and 7.
                                             if (auto ui = TasksContext::tasksUi(tasks->facade()))
                                                 ui->showLevelUpBubble(level, level - 1);
                                         }));
}

}  // namespace kalvo
