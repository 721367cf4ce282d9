/*
 * Ties a room avatar to its user's profile record and raises events for the values set on it.
 * initialize looks the record up by the numeric id, so setProfileId has to come first; the base
 * profile is then copied at once or when the record announces it. dispose clears the queue and
 * lets go of the record.
 */
#include "module/world2/avatar/World2AvatarImpl.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/profile/UserProfileData.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/EventInfo.gen.h"
#include "domain/profile/Friends.gen.h"
#include "domain/room/Geometry.gen.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

World2AvatarImpl::World2AvatarImpl() {
    setType(Text("Avatar"));
    setActionQueue(std::make_shared<ArrayCollection>());
    offScreen_ = std::make_shared<P2D>();
    // unplaced() compares pointers, not coordinates: a move has to set another P2D, as changing
    // this one in place would leave the avatar counted as unplaced.
    offScreen_->setX(OFF_SCREEN_X);
    setScreenPosition(offScreen_);
}

void World2AvatarImpl::setProfileId(Text value) {
    // Converted first, because the next line moves the text away.
    setId(platform::toInt32(Value(value)));
    World2Avatar::setProfileId(std::move(value));
}

void World2AvatarImpl::initialize() {
    setDisposing(false);
    // Without a profile manager the record is left as it is, and the queue still plays.
    if (auto profiles = Contexts::available(contexts::ProfileManager))
        setUserProfileData(profiles->as<IProfileHost>().getUserProfileData(id()));
    doActionQueue();
}

void World2AvatarImpl::dispose() {
    setDisposing(true);
    // Has to come before setUserProfileData(nullptr), after which the record can no longer be
    // reached from here.
    if (userProfileData_) userProfileData_->setAvatarScreenPosition(nullptr);
    clearActions();
    setUserProfileData(nullptr);
}

void World2AvatarImpl::setOwnActionQueue(const std::shared_ptr<ArrayCollection>& actions) {
    sendOwnActionQueue(actions, platform::toInt32(Value(profileId())));
}

void World2AvatarImpl::announce(std::string_view type) {
    dispatchEvent(std::make_shared<Event>(Text(type)));
}

void World2AvatarImpl::setIsMostFamousUser(bool value) {
    isMostFamousUser_ = value;
    announce("mostFamousUserChanged");
}

void World2AvatarImpl::setHasHighestHomeValueUser(bool value) {
    hasHighestHomeValueUser_ = value;
    announce("highestHomeValueUserChanged");
}

void World2AvatarImpl::setIsMostSocialUser(bool value) {
    isMostSocialUser_ = value;
    announce("mostSocialUserChanged");
}

void World2AvatarImpl::setEventInfo(std::shared_ptr<EventInfo> value) {
    // Compares pointers: a distinct object with equal contents raises the event, a change inside
    // the held object does not.
    if (value == eventInfo_) return;
    eventInfo_ = std::move(value);
    announce("eventInfoChanged");
}

void World2AvatarImpl::setBetLevel(std::shared_ptr<BetLevel> value) {
    if (value == betLevel_) return;
    betLevel_ = std::move(value);
    announce("betLevelChanged");
}

void World2AvatarImpl::setUserProfileData(std::shared_ptr<UserProfileData> record) {
    if (record == userProfileData_) return;
    // Ends the wait on the previous record before the new one is taken, so that only the present
    // record's arrival is listened for.
    baseProfileArrival_ = Subscription();
    userProfileData_ = std::move(record);
    if (!userProfileData_) {
        setBaseProfileInfo(nullptr);
        return;
    }
    if (userProfileData_->baseProfileInfo()) {
        copyBaseProfile();
        return;
    }
    // Reading started the fetch: the profile follows with the record's event.
    baseProfileArrival_ =
        userProfileData_->addEventListener(Text(UserProfileData::BASE_PROFILE_INFO_CHANGED),
                                           platform::weakly(this, &World2AvatarImpl::baseProfileArrived), weakOf(this));
}

void World2AvatarImpl::baseProfileArrived() {
    // The wait is for a single arrival, so the subscription is given up here.
    baseProfileArrival_ = Subscription();
    copyBaseProfile();
}

void World2AvatarImpl::copyBaseProfile() {
    if (!userProfileData_) return;
    // A missing profile, or one of another class, leaves the present baseProfileInfo in place.
    if (auto profile = std::dynamic_pointer_cast<BaseProfileInfo>(userProfileData_->baseProfileInfo()))
        setBaseProfileInfo(std::move(profile));
}

}  // namespace kalvo
