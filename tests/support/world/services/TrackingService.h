#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

// The user-action tracking of "ProfileService": "trackUserAction" (action, object, funnel label)
// is recorded and answered with nothing. Only this operation; the rest of the profile service
// lives elsewhere.
class TrackingService {
public:
    static constexpr const char* destination = "ProfileService";
    static constexpr const char* trackOperation = "trackUserAction";

    struct Action {
        std::string type;  // the action's val
        std::string object;
        std::string funnel;
        friend bool operator==(const Action&, const Action&) = default;
    };

    explicit TrackingService(TestWorld& world);

    // Every tracked action, in order of arrival.
    std::vector<Action> actions() const;

private:
    mutable std::mutex mutex_;
    std::vector<Action> actions_;
};

}  // namespace kalvo::testing
