/*
 * Keeps each user's open tasks and counts them down as completions arrive, answering the client's
 * calls and pushing messages to the user's own channel. A test fills the lists with setTasks; a
 * completion then lowers the remaining count, may add fame points through the profile service, and
 * pushes the new total before it answers. One mutex guards the task lists and the completion log,
 * while the push methods take no lock and change neither.
 */
#include "support/world/services/UserTaskService.h"

#include <memory>

#include "platform/remoting/AsyncMessage.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "support/world/WorldValues.h"
#include "support/world/services/ProfileService.h"

namespace kalvo::testing {

namespace {

// The record carries the configured number of repetitions, not the remaining one, which travels in
// the completion result. The reward key, level-up flag and fame points are left out of it too.
Value record(const UserTaskService::Task& t) {
    return typedObject("com.kalvo.domain.OpenUserTask", {{"id", Value(t.id)},
                                                         {"completionTrigger", Value(Text(t.trigger))},
                                                         {"repeats", Value(t.repeats)},
                                                         {"order", Value(t.order)},
                                                         {"hidden", Value(t.hidden)},
                                                         {"showTaskTeaser", Value(t.showTaskTeaser)},
                                                         {"openDialog", Value(t.openDialog)},
                                                         {"shortDescription", Value(Text(t.shortDescription))},
                                                         {"rewardDescription", Value(Text(t.rewardDescription))},
                                                         {"action", Value(Text(t.action))},
                                                         {"actionName", Value(Text(t.actionName))}});
}

// The type goes into the KalvoType header and the payload into the body. The subtopic is built
// from the profile id, so profile 7 is reached on "user.7".
void pushTo(TestWorld& world, int32_t profileId, const char* type, Value body) {
    auto m = std::make_shared<platform::AsyncMessage>();
    m->setHeader("KalvoType", Value(type));
    m->body = std::move(body);
    world.push("userMessagingDestination", "user." + std::to_string(profileId), Value(m));
}

}  // namespace

// Both handlers capture this, so the service must still exist whenever the world runs them.
// profiles may be null, in which case completions award no fame points.
UserTaskService::UserTaskService(TestWorld& world, ProfileService* profiles) : world_(world), profiles_(profiles) {
    world_.setHandler(destination, "getOpenTasks", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        auto list = std::make_shared<platform::ArrayCollection>();
        // Indexing creates an empty entry for a user without tasks, so the answer is then an empty
        // list and not a fault.
        for (const auto& open : open_[call.caller()]) list->addItem(record(open.task));
        return WorldReply::ok(Value(list));
    });
    world_.setHandler(destination, "taskCompleted", [this](const WorldCall& call) { return completed(call); });
}

WorldReply UserTaskService::completed(const WorldCall& call) {
    std::lock_guard lock(mutex_);
    const int32_t caller = call.caller();
    // A call without arguments counts as task id 0.
    const int32_t id = call.arguments.empty() ? 0 : platform::toInt32(call.arguments[0]);
    // Logged before the lookup, so completions() also reports ids that end in the unknown-task
    // fault.
    completions_[caller].push_back(id);
    auto& tasks = open_[caller];
    for (auto it = tasks.begin(); it != tasks.end(); ++it) {
        if (it->task.id != id) continue;
        // A task set with 3 repetitions answers 2, 1 and 0; the third completion removes it and a
        // fourth is refused. The clamp makes a task set with 0 repetitions answer 0 and disappear
        // on its first completion.
        it->remaining = std::max(0, it->remaining - 1);
        const int32_t remaining = it->remaining;
        // Copied because the erase below destroys the entry, while the reward and the answer still
        // need its fields.
        const Task task = it->task;
        if (remaining == 0) tasks.erase(it);
        if (task.famePoints > 0 && profiles_) {
            const double total = profiles_->addFamePoints(caller, task.famePoints);
            // Still under mutex_, which works because pushFamePoints does not lock it. The new
            // total serves as both the overall value and the counter's value.
            pushFamePoints(caller, total, "ACTIVITY", total);
        }
        return WorldReply::ok(typedObject("com.kalvo.domain.UserTaskCompletionResult",
                                          {{"remainingRepetitions", Value(remaining)},
                                           {"rku", Value(Text(task.rku))},
                                           {"levelUpTriggered", Value(task.levelUpTriggered)}}));
    }
    return WorldReply::failure(kUnknownTask, "task " + std::to_string(id) + " is not open");
}

// Replaces the user's whole list, so progress on earlier tasks is lost, while the completion log
// stays.
void UserTaskService::setTasks(int32_t profileId, std::vector<Task> tasks) {
    std::lock_guard lock(mutex_);
    auto& open = open_[profileId];
    open.clear();
    for (auto& t : tasks) {
        // Read before the move, so the count does not depend on a moved-from task.
        const int32_t repeats = t.repeats;
        open.push_back({std::move(t), repeats});
    }
}

std::vector<int32_t> UserTaskService::completions(int32_t profileId) const {
    std::lock_guard lock(mutex_);
    const auto found = completions_.find(profileId);
    // A user who never completed anything gets an empty list, and the lookup adds no entry.
    return found == completions_.end() ? std::vector<int32_t>{} : found->second;
}

// Sends the message only: the open tasks and the completion log stay as they are, so remaining
// need not match them.
void UserTaskService::pushTaskCompleted(int32_t profileId, const std::string& trigger, int32_t remaining,
                                        const std::string& rku) const {
    pushTo(world_, profileId, "com.kalvo.service.room.message.TaskCompletedMessage",
           typedObject("com.kalvo.domain.TaskCompletedMessage", {{"trigger", Value(Text(trigger))},
                                                                 {"remainingRepetitions", Value(remaining)},
                                                                 {"levelUpTriggered", Value(false)},
                                                                 {"prestigeUpTriggered", Value(false)},
                                                                 {"rku", Value(Text(rku))}}));
}

// The total is sent as given and is not written to the profile service; completed() passes the
// total it got from there.
void UserTaskService::pushFamePoints(int32_t profileId, double total, const std::string& counter, double counterValue,
                                     bool force) const {
    pushTo(world_, profileId, "com.kalvo.service.room.message.FamePointsChangedMessage",
           typedObject("com.kalvo.domain.FamePointsChangedMessage", {{"famePoints", Value(total)},
                                                                     {"famePointCounter", Value(Text(counter))},
                                                                     {"famePointCounterValue", Value(counterValue)},
                                                                     {"force", Value(force)}}));
}

void UserTaskService::pushSocialPoints(int32_t profileId, int32_t total, const std::string& counter,
                                       int32_t counterValue, bool force) const {
    pushTo(world_, profileId, "com.kalvo.service.room.message.SocialPointsChangedMessage",
           typedObject("com.kalvo.domain.SocialPointsChangedMessage", {{"socialPoints", Value(total)},
                                                                       {"socialPointCounter", Value(Text(counter))},
                                                                       {"socialPointCounterValue", Value(counterValue)},
                                                                       {"force", Value(force)}}));
}

}  // namespace kalvo::testing
