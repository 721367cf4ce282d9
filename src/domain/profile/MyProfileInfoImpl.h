#pragma once

#include <cstdint>
#include <memory>

#include "callproxy/Contexts.gen.h"
#include "domain/profile/IMyProfileInfoExtended.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "platform/ui/collections/ListCollectionView.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class DetailedBadge;
class IMessage;

// The client class of the signed-on user's own profile: the language follows it, the badges are
// offered as two sorted and filtered views, a mute counts down and is announced, a VIP or gold VIP
// end within 48 hours is announced, the in-world friends are counted and the pending dimes
// correction is added to the balance. Times are 64-bit milliseconds of the loop's clock, so a long
// mute or a long-running client never wraps around.
class MyProfileInfoImpl : public MyProfileInfo, public IMyProfileInfoExtended {
public:
    static constexpr std::string_view kLocaleContext = contexts::ResourceManager;
    static constexpr std::string_view kAlertContext = contexts::Alert;
    // A membership ending sooner than this many seconds is announced by the client.
    static constexpr double kExpiryWindowSeconds = 48 * 60 * 60;
    // A mute of more seconds than this is announced.
    static constexpr int32_t kMuteAlertSeconds = 10;

    MyProfileInfoImpl();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // --- own compact profile
    std::shared_ptr<IBaseProfileInfo> baseProfileInfo() override;
    // Raises "baseProfileInfoChanged", also when the same record is written again.
    void setBaseProfileInfo(std::shared_ptr<IBaseProfileInfo> value);

    // --- language: a new one is selected in the locale manager
    void setLanguage(Text value) override;

    // --- mute
    int32_t muteTime() const override;
    void setMuteTime(int32_t seconds) override;
    void enableMuteAlert();
    bool muteAlertEnabled() const { return muteAlertEnabled_; }

    // --- memberships
    void setVipExpiryDelta(double value) override;
    void setGoldVipExpiryDelta(double value) override;
    int32_t getVipExpiryInMinutes() const override;
    int32_t getGoldVipExpiryInMinutes() const override;

    // --- badges. The record's lists carry no order or filter, so the two views are views over
    // the written list: an item update announced on either re-filters and re-orders it in both.
    void setOpenBadges(std::shared_ptr<ArrayCollection> value) override;
    // The open badges, filtered and ordered; none before a list is written.
    const ListCollectionViewPtr& openBadgesView() const { return openView_; }
    // The achieved badges over the same items, built on the first read once the open badges
    // exist and kept for the object's life.
    const ListCollectionViewPtr& achievedBadgesView();
    // The achieved badges as the profile's list: what the achieved view shows, in its order, kept
    // up with it; none before the open badges exist. A list written to the record is not it.
    const std::shared_ptr<ArrayCollection>& achievedBadges() const override;
    void followAchievedView() const;
    static bool filterOpenBadges(const DetailedBadge& badge);
    static bool filterAchievedBadges(const DetailedBadge& badge);
    static int compareOpenBadges(const DetailedBadge& a, const DetailedBadge& b);
    static int compareAchievedBadges(const DetailedBadge& a, const DetailedBadge& b);

    // --- friends
    void setSocialNetworkFriendInfos(std::shared_ptr<ArrayCollection> value) override;
    int32_t kalvoFriendsCount() const override { return kalvoFriendsCount_; }
    void setKalvoFriendsCount(int32_t value);
    uint32_t friendsCount() const override;
    void setFriendsCount(uint32_t value) override;

    // --- dimes
    int32_t dimes() const override;
    int32_t pendingDimesDelta() const override { return pendingDimesDelta_; }
    void setPendingDimesDelta(int32_t value) override;

private:
    struct Membership {
        Subscription timeout;
        double started = 0;  // wall clock (ms since 1970) of the last write of the delta
    };
    void restartExpiry(Membership& membership, double delta, bool gold);
    int32_t minutesLeft(double delta, const Membership& membership) const;
    void postMuteNotice();
    void post(std::shared_ptr<IMessage> message);
    void handleSocialNetworkFriendInfoChanged(Event& event);
    void countFriends();

    std::shared_ptr<IBaseProfileInfo> baseProfileInfo_;
    bool baseProfileInfoAwaited_ = false;
    Subscription muteTimeout_;
    bool muteAlertEnabled_ = false;
    int64_t advancedMuteTime_ = 0;  // loop clock ms at which the mute ends
    Membership gold_;
    Membership vip_;
    ListCollectionViewPtr openView_;
    ListCollectionViewPtr achievedView_;
    // The list that achievedBadges() hands out, and its following of the achieved view; made on
    // the first read, as the view is.
    mutable std::shared_ptr<ArrayCollection> achievedList_;
    mutable Subscription achievedFollowing_;
    int32_t kalvoFriendsCount_ = 0;
    int32_t pendingDimesDelta_ = 0;
    Subscription ownFriendListEvent_;
    Subscription friendListChanges_;
};

}  // namespace kalvo
