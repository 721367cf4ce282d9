#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

// The heartbeat of the user's server: "updateOnlineState" (room id, following pet or null) on
// "UserMessagingService" answers the session's new access code, or "" when it stays. Faults are
// scripted with TestWorld::script. The handler keeps the state alive, so the world may outlive
// this object.
class UserMessagingService {
public:
    static constexpr const char* destination = "UserMessagingService";
    static constexpr const char* operation = "updateOnlineState";

    explicit UserMessagingService(TestWorld& world);

    // What the heartbeats that arrive from now on answer ("" : the code stays).
    void setAccessCode(std::string code);
    struct Heartbeat {
        std::string roomId;
        std::string pet;  // empty for null
    };
    // Every heartbeat, in order of arrival.
    std::vector<Heartbeat> heartbeats() const;

private:
    struct State {
        mutable std::mutex mutex;
        std::string code;
        std::vector<Heartbeat> heartbeats;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace kalvo::testing
