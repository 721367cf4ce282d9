#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "callproxy/interfaces/core/Core.gen.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserDataEventTypes.h"

namespace kalvo {

class IFacade;
class FriendshipOfferedResult;
class FriendshipStatus;
class ViewPort;

// The write key to the signed-on user's record. Only these four classes can make one, so
// only they can reach the writable record through UserData::getRestrictedNamespace.
class UserDataAccess {
    UserDataAccess() = default;
    friend class KalvoVM;
    friend class LoginMediator;
    friend class UserController;
    friend class ProfileHost;
};

// The signed-on user, as every module reads it (authUser of "com.kalvo::User" and
// KalvoVMGlobals). It is the event dispatcher of its writable record: every event of the
// record goes out from here.
class UserData : public IUserData {
public:
    // The names of UserDataEventTypes, and two that only the user data has.
    static constexpr std::string_view PROFILE_CHANGED = UserDataEventTypes::PROFILE_CHANGED;
    static constexpr std::string_view PROFILE_ID_CHANGED = UserDataEventTypes::PROFILE_ID_CHANGED;
    static constexpr std::string_view PRIVILEGES_CHANGED = UserDataEventTypes::PRIVILEGES_CHANGED;
    static constexpr std::string_view CURRENTROOM_CHANGED = UserDataEventTypes::CURRENTROOM_CHANGED;
    static constexpr std::string_view BALANCE_CHANGED = UserDataEventTypes::BALANCE_CHANGED;
    static constexpr std::string_view RATE_CHANGED = UserDataEventTypes::RATE_CHANGED;
    static constexpr std::string_view BLACKLISTED_PROFILE_IDS_CHANGED =
        UserDataEventTypes::BLACKLISTED_PROFILE_IDS_CHANGED;
    static constexpr std::string_view VIEWPORT_CHANGED = UserDataEventTypes::VIEWPORT_CHANGED;
    static constexpr std::string_view ROOMCHANGEPENDING_CHANGED = UserDataEventTypes::ROOMCHANGEPENDING_CHANGED;
    static constexpr std::string_view CURRENTDOMAIN_CHANGED = "currentDomainChanged";
    static constexpr std::string_view CURRENTWORLD_CHANGED = "currentWorldChanged";

    // Makes itself the record's event dispatcher.
    explicit UserData(std::shared_ptr<ProtectedUserData> record);
    ~UserData() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Framework-internal: the facade of the start-up context, set once it exists. Held
    // weakly: the facade's contexts hold this object.
    void setFacade(std::shared_ptr<IFacade> facade) { facade_ = facade; }

    // The writable record, for holders of the write key only.
    std::shared_ptr<ProtectedUserData> getRestrictedNamespace(const UserDataAccess&) const { return record_; }

    bool hasProfileData() override { return record_->hasProfileData(); }
    bool roomChangePending() override { return record_->roomChangePending(); }
    Text currentRoom() override { return record_->currentRoom(); }
    int32_t currentWorld() override { return record_->currentWorld(); }
    int32_t profileId() override { return record_->profileId(); }
    // The own profile's name and partner tag; null before the profile is there.
    Text name() override;
    Text affiliate() override;
    bool isAdmin() override { return false; }
    std::shared_ptr<ICommonLinkInfo> commonLinkInfo() override { return record_->commonLinkInfo(); }
    int32_t invitationsRequiredForNextLevel() override { return invitationsRequiredForNextLevel_; }
    void setInvitationsRequiredForNextLevel(int32_t value) override { invitationsRequiredForNextLevel_ = value; }
    int32_t currentDomain() override { return record_->currentDomain(); }
    int32_t balance() override { return record_->balance(); }
    int32_t rate() override { return record_->rate(); }
    // getParameter("environment") of the start-up facade; null before the facade is set.
    Text environment() override;
    // The current room's privileges first, then the own profile's intrinsic ones.
    bool hasPrivilege(Text privilege) override;
    bool hasIntristicPrivilege(Text privilege) override;
    // The own profile's age; 0 before the profile is there.
    uint32_t age() const;

    // The own profile as modules see it: one read-only view, the same on every read; null
    // before the profile is there.
    std::shared_ptr<IMyProfileInfo> profile() override;
    // A new read-only proxy of the own profile at every call; null before the profile is there.
    std::shared_ptr<IMyProfileInfo> getProfileProxy() override;

    // The offset and zoom of the room view; every set raises "viewportChanged", also when the
    // same object is set again.
    std::shared_ptr<ViewPort> viewport() override { return viewport_; }
    void setViewport(std::shared_ptr<ViewPort> viewport) override;

    // Sends the request to "ProfileService"; a null text becomes the locale's default text.
    // Unless suppressed, completes the task trigger "triggerMakeAFriend".
    void requestFriendship(int32_t profileId, Text message, bool suppressTaskTrigger = false) override;
    void acceptFriendship(int32_t profileId) override;
    void cancelFriendship(int32_t profileId) override;

    // Framework-internal operations: the sign-on flow merges the friend lists, the notification
    // centre applies pushed friendship changes.
    struct kalvo_internal {
        // friends and onlineFriends: lists of FriendInfo.
        static void setFriendsInfos(UserData& user, const std::shared_ptr<ArrayCollection>& friends,
                                    const std::shared_ptr<ArrayCollection>& onlineFriends);
        // Updates the cached full profile, the friend list and the open offers, and tells the
        // world bus ("friendshipStatusChange").
        static void setFriendshipStatus(UserData& user, int32_t profileId,
                                        const std::shared_ptr<FriendshipStatus>& status, int32_t level = 0);
    };

private:
    void sendFriendshipRequest(int32_t profileId, Text message);
    void friendshipAnswered(int32_t profileId, const Value& answer);
    void friendshipFailed(const Value& info);
    void applyFriendshipStatus(int32_t profileId, const std::shared_ptr<FriendshipStatus>& status, int32_t level);
    void removeFriendshipNotification(int32_t profileId);
    std::shared_ptr<IKalvoService> profileService();

    std::shared_ptr<ProtectedUserData> record_;
    std::weak_ptr<IFacade> facade_;
    int32_t invitationsRequiredForNextLevel_ = 0;
    std::shared_ptr<ViewPort> viewport_;
    std::shared_ptr<IRPCManager> rpc_;  // looked up on first use
};

}  // namespace kalvo
