#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

// The destination "GroupService", as far as a profile window's group entry asks it:
// "getMyGroupMemberInfo" answers the caller's MyGroupMemberInfo (groupId, groupRole), and
// "getGroupMemberInfo" (profile id) that user's GroupMemberInfo; groupId is null for a user in
// no group.
class GroupService {
public:
    static constexpr const char* destination = "GroupService";

    explicit GroupService(TestWorld& world);

    // Puts the user into the group with the role (a GroupRole value).
    void setMember(int32_t profileId, const std::string& groupId, const std::string& role = "MEMBER");

private:
    struct Member {
        std::string groupId;
        std::string role;
    };
    struct State {
        mutable std::mutex mutex;
        std::map<int32_t, Member> members;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace kalvo::testing
