/*
 * Connects one user's three lazily read records to the profile host and announces their arrival.
 * Each getter hands lazyRead the record's slot, a fetch for the current profileId_ and the setter
 * that takes the result. The record setters check that the slot is waiting, store the value and
 * only then dispatch, so listeners already read the new value.
 */
#include "core/profile/UserProfileData.h"

#include "core/profile/ProfileHost.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/ProfileInfo.gen.h"
#include "platform/events/Event.h"
#include "platform/events/PropertyChangeEvent.h"

namespace kalvo {

namespace {

// Casts across from the interface to Object, the form in which the change event carries its old
// and new values. A null status, or one that is no Object, gives a Value made from a null pointer.
Value valueOf(const std::shared_ptr<IOnlineStatus>& status) {
    return Value(std::dynamic_pointer_cast<Object>(status));
}

}  // namespace

UserProfileData::UserProfileData(int32_t profileId) : profileId_(profileId) {}

void UserProfileData::setProfileId(int32_t id) {
    // Records already held are kept when the id changes. The fetch lambdas below read profileId_
    // when they run, so a later fetch uses the new id.
    if (id == profileId_) return;
    const int32_t old = profileId_;
    profileId_ = id;
    dispatchEvent(PropertyChangeEvent::createUpdateEvent(this, Text("profileId"), Value(old), Value(id)));
}

std::shared_ptr<IBaseProfileInfo> UserProfileData::baseProfileInfo() {
    return lazyRead<UserProfileData, IBaseProfileInfo>(
        &UserProfileData::baseProfileInfo_,
        [this] { return ProfileHost::getInstance()->getBaseProfileInfo(profileId_); },
        &UserProfileData::setBaseProfileInfo);
}

std::shared_ptr<IProfileInfo> UserProfileData::profileInfo() {
    return lazyRead<UserProfileData, IProfileInfo>(
        &UserProfileData::profileInfo_,
        [this]() -> std::shared_ptr<IProfileInfo> {
            return ProfileHost::getInstance()->getExternalProfileInfo(profileId_);
        },
        &UserProfileData::setProfileInfo);
}

std::shared_ptr<IOnlineStatus> UserProfileData::onlineStatus() {
    return lazyRead<UserProfileData, IOnlineStatus>(
        &UserProfileData::onlineStatus_, [this] { return ProfileHost::getInstance()->getOnlineStatus(profileId_); },
        &UserProfileData::setOnlineStatus);
}

void UserProfileData::setBaseProfileInfo(std::shared_ptr<IBaseProfileInfo> value) {
    requireWaiting(baseProfileInfo_, "use updateBaseProfileInfo method in profileHost to update the baseProfileInfo");
    baseProfileInfo_.value = std::move(value);
    dispatchEvent(std::make_shared<Event>(Text(BASE_PROFILE_INFO_CHANGED)));
}

void UserProfileData::setProfileInfo(std::shared_ptr<IProfileInfo> value) {
    requireWaiting(profileInfo_, "use updateExternalProfileInfo method in profileHost to update the profileInfo");
    profileInfo_.value = std::move(value);
    dispatchEvent(std::make_shared<Event>(Text(PROFILE_INFO_CHANGED)));
}

void UserProfileData::setOnlineStatus(std::shared_ptr<IOnlineStatus> value) {
    requireWaiting(onlineStatus_, "use updateOnlineStatus method in profileHost to update the onlineStatus");
    // Unlike the other two record setters, this one stays silent when the pointer is unchanged,
    // for instance when a null answer meets a slot that is still null.
    if (value == onlineStatus_.value) return;
    // The old value must be taken before the move overwrites it. The new one is read back from the
    // slot because the parameter has been moved from by then.
    const Value old = valueOf(onlineStatus_.value);
    onlineStatus_.value = std::move(value);
    dispatchEvent(
        PropertyChangeEvent::createUpdateEvent(this, Text("onlineStatus"), old, valueOf(onlineStatus_.value)));
}

void UserProfileData::setPrivateChatMessagePending(bool pending) {
    if (pending == privateChatMessagePending_) return;
    privateChatMessagePending_ = pending;
    dispatchEvent(std::make_shared<Event>(Text(PRIVATE_CHAT_MESSAGING_PENDING_CHANGED)));
}

void UserProfileData::setIsPrivateChatAllowed(bool allowed) {
    isPrivateChatAllowed_ = allowed;
    dispatchEvent(std::make_shared<Event>(Text(IS_PRIVATE_CHAT_ALLOWED_CHANGED)));
}

void UserProfileData::kalvo_internal::setMyProfileInfo(UserProfileData& bundle, std::shared_ptr<IProfileInfo> profile) {
    // Writes the slot directly because setProfileInfo would refuse a record that is not waiting
    // and would dispatch an event.
    bundle.profileInfo_.value = std::move(profile);
    // A fetch under way no longer counts.
    bundle.profileInfo_.waiting = false;
    ++bundle.profileInfo_.attempt;
}

}  // namespace kalvo
