#pragma once

#include <memory>

#include "domain/room/Avatars.gen.h"
#include "module/world2/avatar/AvatarModel.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class BetLevel;
class EventInfo;
class UserProfileData;

// A user's avatar in a room, decoded from the server's room avatar class, and the member "Model" of
// the avatar's context: it plays the lists of actions the room relays and sends the own avatar's.
class World2AvatarImpl : public AvatarModel<World2Avatar> {
public:
    // Off screen until its first position is applied.
    static constexpr double OFF_SCREEN_X = -3000;

    World2AvatarImpl();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // True while the avatar still stands at the off-screen point it was made with.
    bool unplaced() const { return screenPosition() && screenPosition() == offScreen_; }

    // Also sets the numeric id from the decimal text.
    void setProfileId(Text value);

    void initialize() override;
    void dispose() override;

    // Sent as the avatar's own user.
    void setOwnActionQueue(const std::shared_ptr<ArrayCollection>& actions) override;

    // Highest-in-room marks, set by the room model; each assignment raises its event, also one
    // that changes nothing, so the badges are redrawn.
    bool isMostFamousUser() const { return isMostFamousUser_; }
    void setIsMostFamousUser(bool value);
    bool hasHighestHomeValueUser() const { return hasHighestHomeValueUser_; }
    void setHasHighestHomeValueUser(bool value);
    bool isMostSocialUser() const { return isMostSocialUser_; }
    void setIsMostSocialUser(bool value);

    // The profile cache's record of the user; keeps baseProfileInfo in step with it.
    const std::shared_ptr<UserProfileData>& userProfileData() const { return userProfileData_; }
    void setUserProfileData(std::shared_ptr<UserProfileData> record);

    // "eventInfoChanged" and "betLevelChanged" on a change of the object held.
    const std::shared_ptr<EventInfo>& eventInfo() const { return eventInfo_; }
    void setEventInfo(std::shared_ptr<EventInfo> value);
    const std::shared_ptr<BetLevel>& betLevel() const { return betLevel_; }
    void setBetLevel(std::shared_ptr<BetLevel> value);

private:
    void announce(std::string_view type);
    void baseProfileArrived();
    void copyBaseProfile();

    std::shared_ptr<P2D> offScreen_;
    bool isMostFamousUser_ = false;
    bool hasHighestHomeValueUser_ = false;
    bool isMostSocialUser_ = false;
    std::shared_ptr<UserProfileData> userProfileData_;
    Subscription baseProfileArrival_;
    std::shared_ptr<EventInfo> eventInfo_;
    std::shared_ptr<BetLevel> betLevel_;
};

}  // namespace kalvo
