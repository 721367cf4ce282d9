#pragma once

#include <memory>
#include <vector>

#include "platform/events/Event.h"
#include "platform/ui/containers/Box.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class OpenUserTask;

// A click on one teaser: the task it shows.
class OpenTaskTeaserEvent : public platform::Event {
public:
    static constexpr const char* TEASER_CLICK = "teaserClick";
    explicit OpenTaskTeaserEvent(std::shared_ptr<OpenUserTask> task)
        : platform::Event(Text(TEASER_CLICK)), task(std::move(task)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<platform::Event> clone() const override { return std::make_shared<OpenTaskTeaserEvent>(task); }

    std::shared_ptr<OpenUserTask> task;
};

// The small chromeless window of the next open tasks, one row each with the task's short
// description; a click on a row raises TEASER_CLICK with its task.
class OpenTaskTeaserContainer : public platform::VBox {
public:
    OpenTaskTeaserContainer();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::vector<std::shared_ptr<OpenUserTask>>& tasks() const { return tasks_; }
    void setTasks(std::vector<std::shared_ptr<OpenUserTask>> tasks);
    bool showPointingArrow() const { return showPointingArrow_; }
    void setShowPointingArrow(bool show) { showPointingArrow_ = show; }
    // Raises the click of the row at index, as the pointer does.
    void clickRow(std::size_t index);

private:
    void rebuild();

    std::vector<std::shared_ptr<OpenUserTask>> tasks_;
    bool showPointingArrow_ = false;
    std::vector<Subscription> clicks_;
};

}  // namespace kalvo
