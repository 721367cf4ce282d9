#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

// The named locks of "LockService", one holder per name. The caller is the session's login,
// read as a profile id (as the world's other services do). "lock" (name) grants a free name to
// the caller and answers a LockInfo naming the holder, so a name another user holds answers
// that user; "unlock" (name) frees a name the caller holds; "refresh" (name) keeps the caller's
// lock. A name held by someone else, or by no one, is a fault for unlock and refresh. Locks do
// not lapse here: the world has no clock. A lock request can be held until the test releases it.
class LockService {
public:
    static constexpr const char* destination = "LockService";
    static constexpr const char* kNotHolder = "IllegalState.NotLockHolder";

    explicit LockService(TestWorld& world);

    // The users that may hold locks: profile id and name.
    void addUser(int32_t profileId, const std::string& nick);
    // Gives name to a user, as if that user had locked it.
    void setHolder(const std::string& name, int32_t profileId);
    // The profile id holding name; 0 when it is free.
    int32_t holder(const std::string& name) const;
    // Lock request `number` (1 the first) is answered once key is released (TestWorld::release).
    void holdLock(int number, const std::string& key);
    // The names of the refreshes that arrived, in order.
    std::vector<std::string> refreshes() const;

private:
    struct State {
        mutable std::mutex mutex;
        std::map<int32_t, std::string> nicks;
        std::map<std::string, int32_t> holders;
        std::map<int, std::string> holds;
        std::vector<std::string> refreshes;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace kalvo::testing
