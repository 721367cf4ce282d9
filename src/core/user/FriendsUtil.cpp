/*
 * Finds a profile id among the user's friend entries and filters the entry by its friend flags.
 * The three getters share entryFor, which walks from the user context to the profile and its list
 * afresh at each call, so no state is kept here and a changed flag counts at the next call.
 */
#include "core/user/FriendsUtil.h"

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "domain/content/DictionaryCollection.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

namespace {

std::shared_ptr<SocialNetworkFriendInfo> entryFor(uint32_t profileId) {
    auto user = IUserHost::Stub(Contexts::get(FriendsUtil::USER_CONTEXT)).authUser();
    if (!user) return nullptr;
    auto profile = user->profile();
    if (!profile) return nullptr;
    const auto& list = profile->socialNetworkFriendInfos();
    if (!list) return nullptr;
    // A double holds every uint32_t exactly, so an id such as 4294967295 stays positive as a key.
    const Value id(static_cast<double>(profileId));
    if (auto keyed = std::dynamic_pointer_cast<DictionaryCollection>(list))
        return keyed->itemByKey(id).as<SocialNetworkFriendInfo>();
    // A list without an index is searched.
    for (const Value& v : list->items()) {
        auto entry = v.as<SocialNetworkFriendInfo>();
        // Elements of another type convert to null and are skipped.
        if (entry && static_cast<uint32_t>(entry->profileId()) == profileId) return entry;
    }
    return nullptr;
}

bool filled(const Text& t) {
    return !t.isNull() && !t.empty();
}

}  // namespace

std::shared_ptr<SocialNetworkFriendInfo> FriendsUtil::getKalvoFriend(uint32_t profileId) {
    auto entry = entryFor(profileId);
    return entry && entry->isKalvoFriend() ? entry : nullptr;
}

std::shared_ptr<SocialNetworkFriendInfo> FriendsUtil::getSocialNetworkFriend(uint32_t profileId) {
    auto entry = entryFor(profileId);
    return entry && entry->isSocialNetworkFriend() ? entry : nullptr;
}

std::shared_ptr<SocialNetworkFriendInfo> FriendsUtil::getKalvoOrSocialNetworkFriend(uint32_t profileId) {
    auto entry = entryFor(profileId);
    return entry && (entry->isKalvoFriend() || entry->isSocialNetworkFriend()) ? entry : nullptr;
}

// One filled name is enough: a null first name beside a non-empty last name gives true, two empty
// names give false.
bool FriendsUtil::hasSocialNetworkName(const std::shared_ptr<SocialNetworkFriendInfo>& entry) {
    if (!entry || !entry->socialNetworkInfo()) return false;
    const auto& info = *entry->socialNetworkInfo();
    return filled(info.socialNetworkFirstname()) || filled(info.socialNetworkLastname());
}

}  // namespace kalvo
