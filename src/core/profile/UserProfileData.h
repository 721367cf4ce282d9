#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/profile/ProfileBundle.h"

namespace kalvo {

class IBaseProfileInfo;
class IOnlineStatus;
class IProfileInfo;

// The observable bundle of one user, handed out by the profile cache, one per profile id:
// views bind to its records, which it fetches from the cache on first read (compact profile
// and online state in the cache's batch of the next frame, the full profile at once). Records
// are held by reference: later versions are merged into them by the cache, so the bundle
// raises a record's event only when the record is first filled in.
class UserProfileData : public ProfileBundle {
public:
    static constexpr std::string_view BASE_PROFILE_INFO_CHANGED = "baseProfileInfoChanged";
    static constexpr std::string_view PROFILE_INFO_CHANGED = "profileInfoChanged";
    static constexpr std::string_view PRIVATE_CHAT_MESSAGING_PENDING_CHANGED = "privateChatMessagingPendingChanged";
    static constexpr std::string_view IS_PRIVATE_CHAT_ALLOWED_CHANGED = "isPrivateChatAllowedChanged";

    explicit UserProfileData(int32_t profileId);

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // A change raises "propertyChange" for profileId.
    int32_t profileId() const { return profileId_; }
    void setProfileId(int32_t id);

    // The lazy reads: null while the cache fetches the record.
    std::shared_ptr<IBaseProfileInfo> baseProfileInfo();
    std::shared_ptr<IProfileInfo> profileInfo();
    std::shared_ptr<IOnlineStatus> onlineStatus();
    // Accepted only while the record is waiting for the cache; otherwise an Error and nothing
    // changes (later versions reach the record through the cache's update operations).
    void setBaseProfileInfo(std::shared_ptr<IBaseProfileInfo> value);
    void setProfileInfo(std::shared_ptr<IProfileInfo> value);
    void setOnlineStatus(std::shared_ptr<IOnlineStatus> value);

    // Set by the private chat: pending raises its event only on a change, allowed on every set.
    bool privateChatMessagePending() const { return privateChatMessagePending_; }
    void setPrivateChatMessagePending(bool pending);
    bool isPrivateChatAllowed() const { return isPrivateChatAllowed_; }
    void setIsPrivateChatAllowed(bool allowed);

    // Framework-internal: the profile cache presets the own user's bundles with the own
    // profile, which is then never fetched. No event.
    struct kalvo_internal {
        static void setMyProfileInfo(UserProfileData& bundle, std::shared_ptr<IProfileInfo> profile);
    };

private:
    int32_t profileId_;
    Record<IBaseProfileInfo> baseProfileInfo_;
    Record<IProfileInfo> profileInfo_;
    Record<IOnlineStatus> onlineStatus_;
    bool privateChatMessagePending_ = false;
    bool isPrivateChatAllowed_ = false;
};

}  // namespace kalvo
