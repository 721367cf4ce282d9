/*
 * Declares the account holder's data on top of the full profile: memberships, contact data,
 * balances, level progress and friend lists. The interface holds no data; each value has a getter
 * and a setter, and no setter here promises to update a related value. Other domain code works on
 * such data: FriendList on friend entries and offers, CounterNames on the fame and social records,
 * FameLevelTable on fame points. Object-valued getters return shared pointers, so a result can be
 * null and must be tested before use.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "domain/profile/IProfileInfo.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Value.h"

namespace kalvo {

class ActivityStreamPrivacySetting;
class AvatarSex;
class FameDetails;
class HelpInfo;
class SocialDetails;
class SocialNetworkFriendInfo;

// The signed-on user's own profile: the full profile and the account's private data.
class IMyProfileInfo : public virtual IProfileInfo {
public:
    // For whole minutes use getVipExpiryInMinutes of IMyProfileInfoExtended, which rounds up: 61
    // seconds left count as 2 minutes.
    virtual double vipExpiryDelta() const = 0;
    virtual void setVipExpiryDelta(double value) = 0;
    virtual double goldVipExpiryDelta() const = 0;
    virtual void setGoldVipExpiryDelta(double value) = 0;
    virtual bool hasSubscription() const = 0;
    virtual void setHasSubscription(bool value) = 0;
    virtual int32_t vipDiscount() const = 0;
    virtual void setVipDiscount(int32_t value) = 0;
    virtual const Text& email() const = 0;
    virtual void setEmail(Text value) = 0;
    virtual const Text& newEmail() const = 0;
    virtual void setNewEmail(Text value) = 0;
    virtual const Text& targetIsrn() const = 0;
    virtual void setTargetIsrn(Text value) = 0;
    virtual double dateOfBirth() const = 0;
    virtual void setDateOfBirth(double value) = 0;
    virtual double accountInfoSince() const = 0;
    virtual void setAccountInfoSince(double value) = 0;
    virtual int32_t clientFlags() const = 0;
    virtual void setClientFlags(int32_t value) = 0;
    virtual const std::shared_ptr<ArrayCollection>& intrinsicPrivileges() const = 0;
    virtual void setIntrinsicPrivileges(std::shared_ptr<ArrayCollection> value) = 0;
    virtual const std::shared_ptr<ArrayCollection>& blacklistedProfileIds() const = 0;
    virtual void setBlacklistedProfileIds(std::shared_ptr<ArrayCollection> value) = 0;
    virtual const std::shared_ptr<AvatarSex>& avatarSex() const = 0;
    virtual void setAvatarSex(std::shared_ptr<AvatarSex> value) = 0;
    virtual uint32_t friendsCountFromSocialNetworkInfo() const = 0;
    virtual void setFriendsCountFromSocialNetworkInfo(uint32_t value) = 0;
    // A friend list can include the InviteInfo placeholder, so count friends with
    // FriendList::friendCount and not by the collection's length: two friends and the placeholder
    // have length 3 but count 2.
    virtual const std::shared_ptr<ArrayCollection>& socialNetworkFriendInfos() const = 0;
    virtual void setSocialNetworkFriendInfos(std::shared_ptr<ArrayCollection> value) = 0;
    virtual const std::shared_ptr<SocialNetworkFriendInfo>& mySocialNetworkFriendInfo() const = 0;
    virtual void setMySocialNetworkFriendInfo(std::shared_ptr<SocialNetworkFriendInfo> value) = 0;
    // FriendList::friendshipStatusFor compares these ids as numbers, skips entries that are not
    // numbers, and treats a null collection as no offers.
    virtual const std::shared_ptr<ArrayCollection>& friendshipOfferProfileIds() const = 0;
    virtual void setFriendshipOfferProfileIds(std::shared_ptr<ArrayCollection> value) = 0;
    // IBaseProfileInfo declares language and homeValue accessors with the same signatures, so one
    // override serves a class that implements both interfaces.
    virtual const Text& language() const = 0;
    virtual void setLanguage(Text value) = 0;
    virtual int32_t sessionCount() const = 0;
    virtual void setSessionCount(int32_t value) = 0;
    virtual int32_t energy() const = 0;
    virtual void setEnergy(int32_t value) = 0;
    // IMyProfileInfoExtended keeps the client's correction apart in pendingDimesDelta, so a figure
    // that should include it has to combine the two.
    virtual int32_t dimes() const = 0;
    virtual void setDimes(int32_t value) = 0;
    // A double can hold whole totals beyond the signed 32-bit range exactly, which the higher
    // entries of FameLevelTable need.
    virtual double famePoints() const = 0;
    virtual void setFamePoints(double value) = 0;
    // An integer, while FameLevelTable::pointsToNextLevel yields an optional double with no value
    // at level 400; a caller has to settle that case and the range before converting.
    virtual int32_t famePointsToNextLevel() const = 0;
    virtual void setFamePointsToNextLevel(int32_t value) = 0;
    virtual int32_t socialPoints() const = 0;
    virtual void setSocialPoints(int32_t value) = 0;
    virtual int32_t socialPointsToNextLevel() const = 0;
    virtual void setSocialPointsToNextLevel(int32_t value) = 0;
    virtual bool levelledUp() const = 0;
    virtual void setLevelledUp(bool value) = 0;
    virtual bool prestigeUp() const = 0;
    virtual void setPrestigeUp(bool value) = 0;
    // CounterNames addresses the counters of this record and of socialDetails by name, "GAMES_WON"
    // becoming "gamesWon"; its functions take a reference, so the record must exist first.
    virtual const std::shared_ptr<FameDetails>& fameDetails() const = 0;
    virtual void setFameDetails(std::shared_ptr<FameDetails> value) = 0;
    virtual const std::shared_ptr<SocialDetails>& socialDetails() const = 0;
    virtual void setSocialDetails(std::shared_ptr<SocialDetails> value) = 0;
    virtual double homeValue() const = 0;
    virtual void setHomeValue(double value) = 0;
    virtual const Text& ac() const = 0;
    virtual void setAc(Text value) = 0;
    virtual int32_t loginRewardStatus() const = 0;
    virtual void setLoginRewardStatus(int32_t value) = 0;
    virtual const Text& ip() const = 0;
    virtual void setIp(Text value) = 0;
    virtual const Text& followingPet() const = 0;
    virtual void setFollowingPet(Text value) = 0;
    virtual const Text& currentCountry() const = 0;
    virtual void setCurrentCountry(Text value) = 0;
    virtual double lastActivityStreamRead() const = 0;
    virtual void setLastActivityStreamRead(double value) = 0;
    virtual int32_t unreadActivityCount() const = 0;
    virtual void setUnreadActivityCount(int32_t value) = 0;
    virtual const std::shared_ptr<ActivityStreamPrivacySetting>& activityStreamPrivacySetting() const = 0;
    virtual void setActivityStreamPrivacySetting(std::shared_ptr<ActivityStreamPrivacySetting> value) = 0;
    virtual const std::shared_ptr<ArrayCollection>& openBadges() const = 0;
    virtual void setOpenBadges(std::shared_ptr<ArrayCollection> value) = 0;
    virtual const Text& pictureUrlForImport() const = 0;
    virtual void setPictureUrlForImport(Text value) = 0;
    virtual int32_t muteTime() const = 0;
    virtual void setMuteTime(int32_t value) = 0;
    virtual bool payingUser() const = 0;
    virtual void setPayingUser(bool value) = 0;
    virtual bool buyDimesEnabled() const = 0;
    virtual void setBuyDimesEnabled(bool value) = 0;
    virtual bool buyGroupCoinsEnabled() const = 0;
    virtual void setBuyGroupCoinsEnabled(bool value) = 0;
    virtual const std::shared_ptr<HelpInfo>& helpInfo() const = 0;
    virtual void setHelpInfo(std::shared_ptr<HelpInfo> value) = 0;
    virtual bool mustAcceptTCs() const = 0;
    virtual void setMustAcceptTCs(bool value) = 0;
    virtual int32_t minutesToNicknameUpdate() const = 0;
    virtual void setMinutesToNicknameUpdate(int32_t value) = 0;
    virtual int32_t inviterProfileId() const = 0;
    virtual void setInviterProfileId(int32_t value) = 0;

protected:
    // Protected, so an own profile is released through its concrete class or a shared pointer made
    // from it, not by deleting this interface.
    ~IMyProfileInfo() = default;
};

}  // namespace kalvo
