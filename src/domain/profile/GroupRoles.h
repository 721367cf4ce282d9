#pragma once

#include <memory>

namespace kalvo {

class GroupRole;
class MyGroupMemberInfo;

// The ranks of group roles, and what leaving a group clears in the own membership.
class GroupRoles {
public:
    // NONE 0, MEMBER 1, OFFICER 2, COLEADER 3, LEADER 4, by text; a null or unknown role is 0.
    static int rank(const std::shared_ptr<GroupRole>& role);
    // Only roles above MEMBER may invite.
    static bool mayInvite(const std::shared_ptr<GroupRole>& role);
    // The rating drops to 0; group, role and status become null.
    static void leaveGroup(MyGroupMemberInfo& membership);
};

}  // namespace kalvo
