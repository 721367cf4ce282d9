/*
 * Ranks roles by matching their text against an ordered table, and derives the right to invite
 * from the rank.
 */
#include "domain/profile/GroupRoles.h"

#include <array>
#include <string_view>

#include "domain/profile/Friends.gen.h"

namespace kalvo {

int GroupRoles::rank(const std::shared_ptr<GroupRole>& role) {
    // A role's index is its rank, so the order matters here: mayInvite compares against 1, the
    // index of MEMBER.
    static constexpr std::array<std::string_view, 5> kRanks = {GroupRole::NONE_VALUE, GroupRole::MEMBER_VALUE,
                                                               GroupRole::OFFICER_VALUE, GroupRole::COLEADER_VALUE,
                                                               GroupRole::LEADER_VALUE};
    if (!role) return 0;
    for (std::size_t i = 0; i < kRanks.size(); ++i)
        if (role->val().view() == kRanks[i]) return static_cast<int>(i);
    return 0;
}

bool GroupRoles::mayInvite(const std::shared_ptr<GroupRole>& role) {
    return rank(role) > 1;
}

void GroupRoles::leaveGroup(MyGroupMemberInfo& membership) {
    membership.setGroupElo(0);
    membership.setGroupId(Text());
    // A null role ranks 0, so mayInvite is false after leaving.
    membership.setGroupRole(nullptr);
    membership.setGroupStatus(nullptr);
}

}  // namespace kalvo
