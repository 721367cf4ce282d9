#pragma once

#include <initializer_list>
#include <string_view>

namespace kalvo {

// What a failed task report does to the one who reported.
enum class TaskFailure {
    // Rethrown to the caller under its name while it is still in the call; when the task manager
    // came up only later the caller has returned and nobody waits, so it is logged instead.
    rethrow,
    // Logged: the caller's own work is done whatever the task count does.
    log,
};

// Reports triggers to taskCompleted of "com.kalvo::UserTaskManager", in order, now if its context
// is up and otherwise once it is. A failure reads "<error> <caller> error while taskCompleted
// <triggers>".
void reportUserTasks(std::initializer_list<std::string_view> triggers, std::string_view caller,
                     TaskFailure failure = TaskFailure::rethrow);

inline void reportUserTask(std::string_view trigger, std::string_view caller,
                           TaskFailure failure = TaskFailure::rethrow) {
    reportUserTasks({trigger}, caller, failure);
}

}  // namespace kalvo
