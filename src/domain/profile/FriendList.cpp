/*
 * Orders, counts and trims a friend list and derives the friendship state of a profile. A list can
 * hold mixed values, so items are tested for their type before use. The invitation placeholder is
 * recognised by its class, InviteInfo, not by its field values, and stays out of counts and
 * removals.
 */
#include "domain/profile/FriendList.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "domain/profile/ProfileInfo.gen.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "platform/value/Coerce.h"

namespace kalvo {

namespace {

bool isInvite(const SocialNetworkFriendInfo& f) {
    return dynamic_cast<const InviteInfo*>(&f) != nullptr;
}

}  // namespace

// Each test decides only on a difference, so an online entry at level 1 precedes an offline friend
// at level 90.
bool FriendList::before(const SocialNetworkFriendInfo& a, const SocialNetworkFriendInfo& b) {
    if (a.isOnline() != b.isOnline()) return a.isOnline();
    if (a.isKalvoFriend() != b.isKalvoFriend()) return a.isKalvoFriend();
    if (a.isSocialNetworkFriend() != b.isSocialNetworkFriend()) return a.isSocialNetworkFriend();
    if (a.level() != b.level()) return a.level() > b.level();
    // Reached only when the levels are equal; it keeps the placeholder ahead of a friend who also
    // has every flag and the largest level.
    if (isInvite(a) != isInvite(b)) return isInvite(a);
    return a.profileId() < b.profileId();
}

void FriendList::sort(ArrayCollection& list) {
    auto& items = list.source()->items();
    std::stable_sort(items.begin(), items.end(), [](const Value& x, const Value& y) {
        const auto* a = x.asPtr<SocialNetworkFriendInfo>();
        const auto* b = y.asPtr<SocialNetworkFriendInfo>();
        // False when neither is a friend entry: they must compare as equal for a valid ordering,
        // and the stable sort then keeps their order.
        if (!a || !b) return a != nullptr && b == nullptr;
        return before(*a, *b);
    });
}

std::shared_ptr<InviteInfo> FriendList::makeInviteEntry() {
    auto invite = std::make_shared<InviteInfo>();
    invite->setLevel(std::numeric_limits<int32_t>::max());
    invite->setIsOnline(true);
    invite->setIsKalvoFriend(true);
    invite->setIsSocialNetworkFriend(true);
    return invite;
}

std::size_t FriendList::friendCount(const ArrayCollection& list) {
    return static_cast<std::size_t>(std::count_if(list.items().begin(), list.items().end(), [](const Value& v) {
        const auto* f = v.asPtr<SocialNetworkFriendInfo>();
        return f && !isInvite(*f);
    }));
}

void FriendList::endFriendship(ArrayCollection& list, int32_t profileId) {
    // Removed through the list's own operation, so a keyed list keeps its index in step and
    // its observers hear of the removal.
    for (std::size_t i = list.length(); i-- > 0;) {
        auto* f = list.items()[i].asPtr<SocialNetworkFriendInfo>();
        if (!f || isInvite(*f) || f->profileId() != profileId) continue;
        if (f->isSocialNetworkFriend()) {
            f->setIsKalvoFriend(false);
            f->setIsOnline(false);
        } else {
            // Entries behind this one move down a place; they were visited already, since the loop
            // runs from the end, so none is skipped.
            list.removeItemAt(i);
        }
    }
}

std::shared_ptr<FriendshipStatus> FriendList::friendshipStatusFor(double profileId, bool isFriend,
                                                                  const ArrayCollection* friendshipOfferProfileIds) {
    if (isFriend) return FriendshipStatus::FRIENDS;
    // The offers matter only for a profile that is not a friend; without an offer list the answer
    // is NONE.
    if (friendshipOfferProfileIds) {
        for (const Value& id : friendshipOfferProfileIds->items())
            if (id.isNumber() && toNumber(id) == profileId) return FriendshipStatus::APPLIED_BY_OTHER;
    }
    return FriendshipStatus::NONE;
}

}  // namespace kalvo
