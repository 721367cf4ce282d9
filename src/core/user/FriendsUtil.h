#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "callproxy/Contexts.gen.h"

namespace kalvo {

class SocialNetworkFriendInfo;

// Whether a profile id belongs to a friend of the signed-on user: looked up, at each call, in the
// own friend list of the authenticated user of "com.kalvo::User". Before the own profile exists
// every lookup gives none.
class FriendsUtil {
public:
    static constexpr std::string_view USER_CONTEXT = contexts::User;

    FriendsUtil() = delete;

    // The entry when it is there with isKalvoFriend set.
    static std::shared_ptr<SocialNetworkFriendInfo> getKalvoFriend(uint32_t profileId);
    static bool isKalvoFriend(uint32_t profileId) { return getKalvoFriend(profileId) != nullptr; }
    // The entry when it is there with isSocialNetworkFriend set.
    static std::shared_ptr<SocialNetworkFriendInfo> getSocialNetworkFriend(uint32_t profileId);
    static bool isSocialNetworkFriend(uint32_t profileId) { return getSocialNetworkFriend(profileId) != nullptr; }
    // The entry when it is there with either flag set.
    static std::shared_ptr<SocialNetworkFriendInfo> getKalvoOrSocialNetworkFriend(uint32_t profileId);
    static bool isKalvoOrSocialNetworkFriend(uint32_t profileId) {
        return getKalvoOrSocialNetworkFriend(profileId) != nullptr;
    }
    // Whether the entry's social network gives a non-empty first or last name.
    static bool hasSocialNetworkName(const std::shared_ptr<SocialNetworkFriendInfo>& entry);
};

}  // namespace kalvo
