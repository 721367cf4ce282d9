#pragma once

#include <memory>
#include <string_view>

#include "domain/content/DictionaryCollection.h"
#include "platform/loop/EventLoop.h"
#include "platform/ui/collections/ListCollectionView.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class OpenUserTask;

// The member "OpenUserTasks" of "com.kalvo::UserTaskManager": the user's open tasks, one per
// completion trigger (a second task with a trigger already held is refused), seen through two
// views sorted ascending by `order`: every task, and the tasks that are not hidden. Both views
// follow every change of the list at once. On start it shows the level-up made while the user
// was away, 50 ms later.
class OpenUserTasks : public Proxy {
public:
    static constexpr std::string_view NAME = "OpenUserTasks";
    static constexpr int kLevelledUpDelayMs = 50;

    OpenUserTasks();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getProxyName() const override { return Text(NAME); }
    void initialize() override;
    void dispose() override;

    // The keyed list in the order tasks were added.
    const std::shared_ptr<DictionaryCollection>& taskList() const { return taskList_; }
    // Every task, by `order`.
    const std::shared_ptr<platform::ListCollectionView>& sortedTaskList() const { return sorted_; }
    // The tasks that are not hidden, by `order`.
    const std::shared_ptr<platform::ListCollectionView>& filteredTaskList() const { return filtered_; }

    std::shared_ptr<OpenUserTask> taskByTrigger(const Text& trigger) const;
    // Adds the task unless its trigger is held already; whether it was added.
    bool add(const std::shared_ptr<OpenUserTask>& task);
    void remove(const std::shared_ptr<OpenUserTask>& task);

private:
    void showLevelledUp();
    void levelledUpBubble(int32_t level);

    std::shared_ptr<DictionaryCollection> taskList_;
    std::shared_ptr<platform::ListCollectionView> sorted_;
    std::shared_ptr<platform::ListCollectionView> filtered_;
    PendingTimer levelledUpTimer_;
};

}  // namespace kalvo
