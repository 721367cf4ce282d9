#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/value/ArrayCollection.h"

namespace kalvo {

class FriendshipStatus;
class InviteInfo;
class SocialNetworkFriendInfo;

// The rules of the signed-on user's friend list (SocialNetworkFriendInfo entries keyed by
// profileId, with at most one InviteInfo placeholder).
class FriendList {
public:
    // The list's order: online first, then friends on this platform, then social-network
    // friends, then the highest level. The invitation entry and then the lower profile id break
    // the remaining ties, so the order is total and the sort deterministic.
    static bool before(const SocialNetworkFriendInfo& a, const SocialNetworkFriendInfo& b);
    // Sorts the entries in place, stably; items that are no friend entry go last, in their order.
    static void sort(ArrayCollection& list);

    // The placeholder that stands for inviting friends: the largest level and every flag set,
    // so that it sorts first.
    static std::shared_ptr<InviteInfo> makeInviteEntry();
    // Friend counts and pickers skip the invitation entry.
    static std::size_t friendCount(const ArrayCollection& list);

    // When a friendship ends, an entry that is still a social-network friend stays, no longer a
    // friend here and not online; any other entry of that profile leaves the list.
    static void endFriendship(ArrayCollection& list, int32_t profileId);

    // The friendship state set on a received profile: FRIENDS for a friend, APPLIED_BY_OTHER when
    // the id is among the open friendship offers (profile ids), NONE otherwise.
    static std::shared_ptr<FriendshipStatus> friendshipStatusFor(double profileId, bool isFriend,
                                                                 const ArrayCollection* friendshipOfferProfileIds);
};

}  // namespace kalvo
