/*
 * Wraps the own profile in a view that forwards reads and decides for each property what a write
 * does. Both create functions build a view and pass it through attach, which subscribes it to the
 * profile's events; without that step the view would read correctly but pass on no changes. Writes
 * of mute time, room slot count and avatar description reach the profile and are announced by the
 * view, while other setters refuse or ignore the value. Links are handed out in a wrapper of their
 * own that refuses writes too.
 */
#include "domain/profile/ReadOnlyMyProfileInfo.h"

#include "domain/profile/Friends.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Error.h"

namespace kalvo {

namespace {

// Compares by text because two instances can stand for the same value. Two nulls are equal through
// the pointer test; a null and a value are not.
bool sameEnum(const std::shared_ptr<NameVisibility>& a, const std::shared_ptr<NameVisibility>& b) {
    if (a == b) return true;
    return a && b && a->val() == b->val();
}

}  // namespace

// The list attach subscribes to. A profile event whose type is missing here does not reach
// observers of the view, so a new change event has to be added to be seen through it.
const std::vector<const char*>& ReadOnlyMyProfileInfo::reraisedEvents() {
    static const std::vector<const char*> types = {"openBadgesChanged",
                                                   "achievedBadgesChanged",
                                                   "badgesChanged",
                                                   "isrnHasChanged",
                                                   "styleSlotCountChanged",
                                                   "emailChanged",
                                                   "newEmailChanged",
                                                   "roomSlotLimitChanged",
                                                   "loginRewardStatusChanged",
                                                   "followingPetChanged",
                                                   "achievedBadgeCountChanged",
                                                   "lastActivityStreamReadChanged",
                                                   "unreadActivityCountChanged",
                                                   "socialNetworkFriendInfosChanged",
                                                   "muteTimeChanged",
                                                   "homeValueChanged",
                                                   "baseProfileInfoChanged",
                                                   "hasSubscriptionChanged",
                                                   "isDeletedChanged",
                                                   "isBlockingMeChanged",
                                                   "dimesBalanceChanged",
                                                   "groupCoinsBalanceChanged",
                                                   PropertyChangeEvent::PROPERTY_CHANGE};
    return types;
}

// The base takes a copy of the pointer before the member moves it away; bases are initialised
// first, so the order is fixed. The null test therefore reads the member, as the parameter is
// empty by then.
ReadOnlyMyProfileInfo::ReadOnlyMyProfileInfo(Key, std::shared_ptr<MyProfileInfoImpl> profile)
    : ReadOnlyMyProfileInfoAccess(profile), profile_(std::move(profile)) {
    if (!profile_) throw Error(Text("a read-only own profile needs the own profile"));
}

// Runs after construction because a weak pointer can only be taken once a shared pointer owns the
// view, which is not yet so inside the constructor. Being a template, it lets create return the
// concrete view type.
template <class View>
std::shared_ptr<View> ReadOnlyMyProfileInfo::attach(std::shared_ptr<View> view) {
    // The profile's registrations name the view weakly: a view that nobody holds any more is
    // freed, and the profile never keeps a cycle with its views.
    std::weak_ptr<View> weak = view;
    for (const char* type : reraisedEvents()) {
        // The subscription is stored in the view itself, so it lasts no longer than the view. The
        // handler sends out a clone, leaving the event the profile is still dispatching untouched.
        view->reraising_.push_back(view->profile_->addEventListener(
            Text(type), weakly(weak, [](View* v, Event& event) { v->dispatchEvent(event.clone()); })));
    }
    return view;
}

std::shared_ptr<ReadOnlyMyProfileInfo> ReadOnlyMyProfileInfo::create(std::shared_ptr<MyProfileInfoImpl> profile) {
    return attach(std::make_shared<ReadOnlyMyProfileInfo>(Key{}, std::move(profile)));
}

std::shared_ptr<ReadOnlyMyProfilInfoProxy> ReadOnlyMyProfilInfoProxy::create(
    std::shared_ptr<MyProfileInfoImpl> profile) {
    return attach(std::make_shared<ReadOnlyMyProfilInfoProxy>(Key{}, std::move(profile)));
}

// Announces a write made through the view, with the view as the event's source. Callers invoke it
// after the profile has taken the value, so an observer that reads back sees the new one.
void ReadOnlyMyProfileInfo::changed(const char* property, Value oldValue, Value newValue) {
    dispatchEvent(
        PropertyChangeEvent::createUpdateEvent(this, Text(property), std::move(oldValue), std::move(newValue)));
}

// The getter returns a reference, so the empty text is a static that outlives the call.
const Text& ReadOnlyMyProfileInfo::ac() const {
    static const Text empty("");
    return empty;
}

const std::shared_ptr<ArrayCollection>& ReadOnlyMyProfileInfo::intrinsicPrivileges() const {
    throw Error(Text("please use the userData.hasPrivilege method to access users privileges"));
}

// The wrapper is kept in a member because a reference is returned. The next read replaces it, so a
// caller that wants to hold on to one wrapper must copy the shared pointer. A profile without
// links gives null, not an empty wrapper.
const std::shared_ptr<LinkInfo>& ReadOnlyMyProfileInfo::linkInfo() const {
    const auto& links = profile_->linkInfo();
    linkInfo_ = links ? std::make_shared<ReadOnlyMyLinkInfo>(links) : nullptr;
    return linkInfo_;
}

int32_t ReadOnlyMyProfileInfo::muteTime() const {
    return profile_->muteTime();
}

// Unlike the two setters below, this one does not compare first: writing the same value again
// still raises the event.
void ReadOnlyMyProfileInfo::setMuteTime(int32_t value) {
    profile_->setMuteTime(value);
    dispatchEvent(std::make_shared<Event>(Text("muteTimeChanged")));
}

int32_t ReadOnlyMyProfileInfo::roomSlotCount() const {
    return profile_->roomSlotCount();
}

void ReadOnlyMyProfileInfo::setRoomSlotCount(int32_t value) {
    // Read before the write, or the event would carry the new value twice. Going from 3 to 5
    // announces old 3 and new 5; writing 5 again returns without an event.
    const int32_t old = roomSlotCount();
    if (value == old) return;
    profile_->setRoomSlotCount(value);
    changed("roomSlotCount", Value(old), Value(value));
}

const std::shared_ptr<AvatarDescription>& ReadOnlyMyProfileInfo::avatarDescription() const {
    return profile_->avatarDescription();
}

void ReadOnlyMyProfileInfo::setAvatarDescription(std::shared_ptr<AvatarDescription> value) {
    // A copy of the pointer, not a reference: it keeps the former description alive for the event
    // after the profile has replaced it. The comparison is by identity, so an equal description in
    // another object counts as a change.
    auto old = avatarDescription();
    if (value == old) return;
    profile_->setAvatarDescription(value);
    changed("avatarDescription", Value(std::static_pointer_cast<Object>(old)),
            Value(std::static_pointer_cast<Object>(value)));
}

const std::shared_ptr<NameVisibility>& ReadOnlyMyProfileInfo::nameVisibility() const {
    return profile_->nameVisibility();
}

void ReadOnlyMyProfileInfo::setNameVisibility(std::shared_ptr<NameVisibility> value) {
    // A fresh instance with the same text is accepted silently, and the profile keeps its own
    // instance.
    if (!sameEnum(value, nameVisibility())) refuseWrite();
}

int32_t ReadOnlyMyProfileInfo::styleSlotCount() const {
    return profile_->styleSlotCount();
}

void ReadOnlyMyProfileInfo::setStyleSlotCount(int32_t value) {
    if (value != styleSlotCount()) refuseWrite();
}

int32_t ReadOnlyMyProfileInfo::energy() const {
    return profile_->energy();
}

void ReadOnlyMyProfileInfo::setEnergy(int32_t value) {
    if (value != energy()) refuseWrite();
}

std::shared_ptr<IBaseProfileInfo> ReadOnlyMyProfileInfo::baseProfileInfo() {
    return profile_->baseProfileInfo();
}
int32_t ReadOnlyMyProfileInfo::getVipExpiryInMinutes() const {
    return profile_->getVipExpiryInMinutes();
}
int32_t ReadOnlyMyProfileInfo::getGoldVipExpiryInMinutes() const {
    return profile_->getGoldVipExpiryInMinutes();
}
int32_t ReadOnlyMyProfileInfo::kalvoFriendsCount() const {
    return profile_->kalvoFriendsCount();
}
int32_t ReadOnlyMyProfileInfo::pendingDimesDelta() const {
    return profile_->pendingDimesDelta();
}

const Text& ReadOnlyMyLinkInfo::partnerProfileLink() const {
    return links_->partnerProfileLink();
}

void ReadOnlyMyLinkInfo::setPartnerProfileLink(Text) {
    throw Error(Text("access denied"));
}

// The wrapped links may be of the plain kind, which lacks this field; the cast then gives null and
// a default Text is returned.
Text ReadOnlyMyLinkInfo::clientWindowUrl() const {
    auto own = std::dynamic_pointer_cast<MyLinkInfo>(links_);
    return own ? own->clientWindowUrl() : Text();
}

Text ReadOnlyMyLinkInfo::vanityLink() const {
    auto own = std::dynamic_pointer_cast<MyLinkInfo>(links_);
    return own ? own->vanityLink() : Text();
}

}  // namespace kalvo
