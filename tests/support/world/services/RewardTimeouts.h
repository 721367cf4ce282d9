#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

// The rewards that run out, as "RoomManagementService" tells them: "getRewardTimeoutDescriptors"
// (hours ahead) answers the timeouts set here as RewardTimeoutDescriptors and records each call's
// hours; faults and holds by call number go through TestWorld::script. A change reaches a user's
// channel as "com.kalvo.service.room.message.RewardTimeoutChangedMessage" with one descriptor.
class RewardTimeouts {
public:
    static constexpr const char* destination = "RoomManagementService";
    static constexpr const char* operation = "getRewardTimeoutDescriptors";
    static constexpr const char* changedType = "com.kalvo.service.room.message.RewardTimeoutChangedMessage";

    struct Timeout {
        std::string isrn;
        std::string path;  // the item's path in its room, "children.L0" say
        std::string key;   // the item's uid
        std::string sku;
        int32_t timeout = 0;  // seconds
    };

    explicit RewardTimeouts(TestWorld& world);
    void set(std::vector<Timeout> timeouts);
    // The hours argument of every call, in order of arrival.
    std::vector<int32_t> requests() const;

    static Value descriptor(const Timeout& timeout);
    static void push(TestWorld& world, int32_t userId, const Timeout& timeout);

private:
    TestWorld& world_;
    mutable std::mutex mutex_;
    std::vector<Timeout> timeouts_;
    std::vector<int32_t> requests_;
};

}  // namespace kalvo::testing
