#pragma once

#include <memory>

#include "callproxy/interfaces/social/Social.gen.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

// What the members of "com.kalvo::UserTaskManager" share of their context.
struct TasksContext {
    static constexpr const char* TASKS_UI = "TasksUI";
    static constexpr const char* OPEN_USER_TASKS = "OpenUserTasks";

    // The member "TasksUI" of the context, taken directly rather than through the call proxy;
    // null while it is not there.
    static std::shared_ptr<ITasksUi> tasksUi(const std::shared_ptr<IContextFacade>& facade) {
        if (!facade) return nullptr;
        return std::dynamic_pointer_cast<ITasksUi>(facade->retrieveMediator(Text(TASKS_UI)));
    }
};

}  // namespace kalvo
