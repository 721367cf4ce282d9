#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

#include "platform/events/EventDispatcher.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Object.h"
#include "platform/value/Value.h"

namespace kalvo {

class ICommonLinkInfo;
class SocialNetworkFriendInfo;
class IMyProfileInfo;
class ReadOnlyMyProfileInfo;
class ReadOnlyMyProfilInfoProxy;

// The writable record of the signed-on user. Only the holders of the write key reach it
// (see UserData); everyone else reads through UserData, which is also where every event of
// this record goes out.
class ProtectedUserData : public Object {
public:
    ProtectedUserData() = default;
    ~ProtectedUserData() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Where the events go; while none is set no event is raised. Not owned: the dispatcher
    // (the UserData, which owns this record) clears it when it goes away.
    void setEventDispatcher(EventDispatcher* dispatcher) { eventDispatcher_ = dispatcher; }
    EventDispatcher* eventDispatcher() const { return eventDispatcher_; }

    // The domain the user belongs to; 1 until set. Every set raises "currentDomainChanged".
    int32_t currentDomain() const { return currentDomain_; }
    void setCurrentDomain(int32_t domain);

    // 0 until sign-on. Every set raises "profileIdChanged".
    int32_t profileId() const { return profileId_; }
    void setProfileId(int32_t id);

    // The writable own profile; every set raises "profileChanged". A change of its
    // "avatarThumb" raises "thumbChanged" on the read-only view and on every live proxy.
    const std::shared_ptr<IMyProfileInfo>& profile() const { return profile_; }
    void setProfile(std::shared_ptr<IMyProfileInfo> profile);
    bool hasProfileData() const { return profile_ != nullptr; }
    // The one read-only view of the own profile, made on first use; null without a profile.
    std::shared_ptr<ReadOnlyMyProfileInfo> readOnlyProfileInfo();
    // A new read-only proxy at every call, entered in the registry under the next number.
    // The registry holds them weakly: a proxy nobody holds leaves it.
    std::shared_ptr<ReadOnlyMyProfilInfoProxy> getReadOnlyProfileInfoProxy();

    // Merges the friend lists (FriendInfo entries) of sign-on into the own friend list: known
    // entries get the level and become friends here, new ones are added once each, after the
    // list; the online list does the same and marks them online. An empty friends list
    // changes nothing.
    void setFriendsInfos(const std::shared_ptr<ArrayCollection>& friends,
                         const std::shared_ptr<ArrayCollection>& onlineFriends);
    // The own friend list's entry of a profile id; none without one (or without a profile).
    std::shared_ptr<SocialNetworkFriendInfo> friendEntry(int32_t profileId) const;
    // A friendship here ends: an entry that is also a social-network friend stays, as no friend
    // here and not online; any other entry of the id leaves the list.
    void removeKalvoFriendship(int32_t profileId);

    // The room the user is in; null until one was entered. Every set raises "currentRoomChanged".
    const Text& currentRoom() const { return currentRoom_; }
    void setCurrentRoom(Text roomId);

    // -1 until a world was announced. Every set raises "currentWorldChanged".
    int32_t currentWorld() const { return currentWorld_; }
    void setCurrentWorld(int32_t world);

    // Raises "roomChangePendingChanged" only when the value changes.
    bool roomChangePending() const { return roomChangePending_; }
    void setRoomChangePending(bool pending);

    // The privileges held in the current room; every set raises "privilegesChanged".
    const std::shared_ptr<ArrayCollection>& privileges() const { return privileges_; }
    void setPrivileges(std::shared_ptr<ArrayCollection> privileges);

    // No event.
    const std::shared_ptr<ICommonLinkInfo>& commonLinkInfo() const { return commonLinkInfo_; }
    void setCommonLinkInfo(std::shared_ptr<ICommonLinkInfo> links) { commonLinkInfo_ = std::move(links); }

    // The shown balance: the stored balance plus the pending delta, never below 0. Setting
    // writes the stored balance; "balanceChanged" follows when the stored value changes.
    int32_t balance() const;
    void setBalance(int32_t stored);
    int32_t storedBalance() const { return storedBalance_; }
    // An amount kept out of (or added to) the shown balance for a while; "balanceChanged"
    // follows a change.
    int32_t pendingBalanceDelta() const { return pendingBalanceDelta_; }
    void setPendingBalanceDelta(int32_t delta);

    // Coins per minute; negative while coins are used up. While it is negative a countdown
    // on the runtime's loop takes one coin every 60000 / -rate ms. "rateChanged" follows a change.
    int32_t rate() const { return rate_; }
    void setRate(int32_t rate);
    bool countdownRunning() const { return countdown_.active(); }

private:
    void raise(std::string_view type);
    void profilePropertyChanged(platform::Event& event);
    void avatarThumbChanged();
    void mergeFriends(const ArrayCollection& list, bool online);
    void scheduleTick();
    void tick();

    EventDispatcher* eventDispatcher_ = nullptr;
    int32_t currentDomain_ = 1;
    int32_t profileId_ = 0;
    std::shared_ptr<IMyProfileInfo> profile_;
    Subscription profileChanges_;
    std::shared_ptr<ReadOnlyMyProfileInfo> readOnlyView_;
    std::map<int32_t, std::weak_ptr<ReadOnlyMyProfilInfoProxy>> proxies_;
    int32_t lastProxyNumber_ = 0;
    Text currentRoom_;
    int32_t currentWorld_ = -1;
    bool roomChangePending_ = false;
    std::shared_ptr<ArrayCollection> privileges_;
    std::shared_ptr<ICommonLinkInfo> commonLinkInfo_;
    int32_t storedBalance_ = 0;
    int32_t pendingBalanceDelta_ = 0;
    int32_t rate_ = 0;

    // The countdown: ticks fall at origin + n * period on the loop's clock, so a period that
    // is not a whole number of milliseconds does not drift.
    Subscription countdown_;
    double countdownPeriodMs_ = 0;
    double countdownOriginMs_ = 0;
    int64_t countdownTicks_ = 0;
};

}  // namespace kalvo
