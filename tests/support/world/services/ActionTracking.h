#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

// The user-action tracking of "ProfileService" (ProfileService::tracking()): "trackUserAction"
// (action, object, funnel label) is recorded and answered with nothing.
class ActionTracking {
public:
    static constexpr const char* trackOperation = "trackUserAction";

    struct Action {
        std::string type;  // the action's val
        std::string object;
        std::string funnel;
        friend bool operator==(const Action&, const Action&) = default;
    };

    // Every tracked action, in order of arrival.
    std::vector<Action> actions() const;
    // The handler of trackOperation.
    WorldReply track(const WorldCall& call);

private:
    mutable std::mutex mutex_;
    std::vector<Action> actions_;
};

}  // namespace kalvo::testing
