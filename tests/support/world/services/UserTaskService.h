#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

class ProfileService;

// The destination "UserTaskService": each user's open tasks, the caller being the profile its
// session signed on as (else its login read as a profile id).
//
// - "getOpenTasks": the caller's open tasks as OpenUserTask records, in the order set.
// - "taskCompleted" (task id): one repetition less; answers a UserTaskCompletionResult with the
//   repetitions left, the task's reward key and its level-up flag. At 0
//   left the task is no longer open. Each completion of a task with fame points adds them to the caller's total in
//   the profile service and pushes the FamePointsChangedMessage of the new total (counter
//   "ACTIVITY") before the answer. An id the caller has not open is "IllegalArgument.UnknownTask".
//   A completion is held or failed by number with TestWorld::script (WorldReply::asUsual().held(key)).
// - pushTaskCompleted, pushFamePoints, pushSocialPoints: the server's own messages on a user's channel.
class UserTaskService {
public:
    static constexpr const char* destination = "UserTaskService";
    static constexpr const char* kUnknownTask = "IllegalArgument.UnknownTask";

    struct Task {
        int32_t id = 0;
        std::string trigger = {};
        int32_t repeats = 1;
        int32_t order = 0;
        bool hidden = false;
        bool showTaskTeaser = true;
        bool openDialog = false;
        std::string shortDescription = {};
        std::string rewardDescription = {};
        std::string action = {};
        std::string actionName = {};  // the caption of the task's action button
        std::string rku = {};
        bool levelUpTriggered = false;
        double famePoints = 0;  // the reward of each completion, added to the user's total
    };

    // Profiles, when given, keeps the fame totals that completions add to.
    explicit UserTaskService(TestWorld& world, ProfileService* profiles = nullptr);

    // The user's open tasks from now on; each with all its repetitions still to do.
    void setTasks(int32_t profileId, std::vector<Task> tasks);
    // The task ids of the completions that arrived from the user, in order.
    std::vector<int32_t> completions(int32_t profileId) const;

    void pushTaskCompleted(int32_t profileId, const std::string& trigger, int32_t remaining,
                           const std::string& rku = {}) const;
    void pushFamePoints(int32_t profileId, double total, const std::string& counter, double counterValue,
                        bool force = false) const;
    void pushSocialPoints(int32_t profileId, int32_t total, const std::string& counter, int32_t counterValue,
                          bool force = false) const;

private:
    struct Open {
        Task task;
        int32_t remaining = 0;
    };
    WorldReply completed(const WorldCall& call);

    TestWorld& world_;
    ProfileService* profiles_;
    mutable std::mutex mutex_;
    std::map<int32_t, std::vector<Open>> open_;
    std::map<int32_t, std::vector<int32_t>> completions_;
};

}  // namespace kalvo::testing
