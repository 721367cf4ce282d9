/*
 * Turns a list of tasks into one clickable label per task and a click back into the task behind
 * it. Each new list drops the old rows and subscriptions and builds them afresh, so a row's
 * position equals its task's index in tasks_.
 */
#include "module/tasks/view/OpenTaskTeaserContainer.h"

#include "domain/profile/UserTask.gen.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/WeakSelf.h"

namespace kalvo {

OpenTaskTeaserContainer::OpenTaskTeaserContainer() = default;

void OpenTaskTeaserContainer::setTasks(std::vector<std::shared_ptr<OpenUserTask>> tasks) {
    tasks_ = std::move(tasks);
    rebuild();
}

void OpenTaskTeaserContainer::rebuild() {
    clicks_.clear();
    while (numChildren() > 0) removeChildAt(0);
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        auto row = std::make_shared<platform::Label>();
        row->setText(tasks_[i]->shortDescription());
        addChild(row);
        std::weak_ptr<OpenTaskTeaserContainer> self = platform::weakOf(this);
        clicks_.push_back(row->addEventListener(Text(platform::MouseEvent::CLICK),
                                                platform::weakly(self, &OpenTaskTeaserContainer::clickRow, i)));
    }
}

void OpenTaskTeaserContainer::clickRow(std::size_t index) {
    // The method is public, so an index past the list is ignored: with 3 tasks, 3 raises nothing.
    if (index >= tasks_.size()) return;
    dispatchEvent(std::make_shared<OpenTaskTeaserEvent>(tasks_[index]));
}

}  // namespace kalvo
