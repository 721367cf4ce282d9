/*
 * Stores the user's state and announces its changes through one dispatcher. Setters that raise an
 * event write the field first, so a listener reads the new value. The profile feeds the cached
 * view and the weakly registered proxies; both are let go when another profile is set. Friend
 * lists are merged into the profile's own list, so without a profile they have no effect. A
 * negative rate drives a chain of timeouts in which tick schedules the next one and lowers the
 * stored balance.
 */
#include "core/user/ProtectedUserData.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "core/user/UserData.h"
#include "core/user/UserDataEventTypes.h"
#include "domain/content/DictionaryCollection.h"
#include "domain/profile/FriendList.h"
#include "domain/profile/Friends.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/profile/ReadOnlyMyProfileInfo.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "domain/support/WireEventSource.h"
#include "platform/events/Event.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

ProtectedUserData::~ProtectedUserData() = default;

// Without a dispatcher the event is lost, not queued: one set later hears nothing of earlier
// changes.
void ProtectedUserData::raise(std::string_view type) {
    EventDispatcher* target = eventDispatcher_;
    if (!target) return;
    // Keep the dispatcher alive for the dispatch: a listener may drop the last reference.
    auto keep = target->weak_from_this().lock();
    target->dispatchEvent(std::make_shared<Event>(Text(type)));
}

void ProtectedUserData::setCurrentDomain(int32_t domain) {
    currentDomain_ = domain;
    raise(UserData::CURRENTDOMAIN_CHANGED);
}

void ProtectedUserData::setProfileId(int32_t id) {
    profileId_ = id;
    raise(UserDataEventTypes::PROFILE_ID_CHANGED);
}

// Setting the same profile again keeps the view, the proxies and the subscription, yet still
// raises the event and repeats the privilege check.
void ProtectedUserData::setProfile(std::shared_ptr<IMyProfileInfo> profile) {
    if (profile != profile_) {
        // Views wrap the profile they were made with; a new profile gets new ones.
        readOnlyView_.reset();
        // Only the registry is emptied: holders keep their old proxies, but these get no further
        // thumb events from here.
        proxies_.clear();
        profileChanges_.reset();
        if (auto* source = dynamic_cast<WireEventSource*>(profile.get())) {
            auto weak = weakOf(this);
            profileChanges_ = source->addEventListener(Text(PropertyChangeEvent::PROPERTY_CHANGE),
                                                       weakly(weak, &ProtectedUserData::profilePropertyChanged));
        }
    }
    profile_ = std::move(profile);
    raise(UserDataEventTypes::PROFILE_CHANGED);
    // A user who may see debug output gets the developer logger loaded.
    if (!profile_) return;
    // The privilege is asked of the user in the context, not of this record; without that context
    // or user the step is skipped.
    auto userContext = Contexts::available(contexts::User);
    if (!userContext) return;
    auto user = IUserHost::Stub(userContext).authUser();
    if (user && user->hasPrivilege(Text("SHOW_DEBUG_INFO")))
        Contexts::resolve({Text(contexts::DeveloperLogger)}, [](const std::vector<Value>&) {});
}

std::shared_ptr<ReadOnlyMyProfileInfo> ProtectedUserData::readOnlyProfileInfo() {
    if (!readOnlyView_ && profile_)
        readOnlyView_ = ReadOnlyMyProfileInfo::create(std::dynamic_pointer_cast<MyProfileInfoImpl>(profile_));
    return readOnlyView_;
}

std::shared_ptr<ReadOnlyMyProfilInfoProxy> ProtectedUserData::getReadOnlyProfileInfoProxy() {
    if (!profile_) return nullptr;
    auto proxy = ReadOnlyMyProfilInfoProxy::create(std::dynamic_pointer_cast<MyProfileInfoImpl>(profile_));
    // Dead entries are swept at the next request, so the map does not grow with proxies that
    // callers made and dropped.
    std::erase_if(proxies_, [](const auto& entry) { return entry.second.expired(); });
    proxies_[++lastProxyNumber_] = proxy;
    return proxy;
}

void ProtectedUserData::profilePropertyChanged(Event& event) {
    auto* change = dynamic_cast<PropertyChangeEvent*>(&event);
    if (change && change->property().view() == "avatarThumb") avatarThumbChanged();
}

void ProtectedUserData::avatarThumbChanged() {
    // Strong references are collected before the first dispatch: a listener may set another
    // profile or ask for a new proxy, which changes proxies_ and could invalidate a loop running
    // over it.
    std::vector<std::shared_ptr<EventDispatcher>> targets;
    if (readOnlyView_) targets.push_back(readOnlyView_);
    for (const auto& [number, weak] : proxies_)
        if (auto proxy = weak.lock()) targets.push_back(proxy);
    for (const auto& target : targets)
        target->dispatchEvent(std::make_shared<Event>(Text(UserDataEventTypes::THUMB_CHANGED)));
}

void ProtectedUserData::setFriendsInfos(const std::shared_ptr<ArrayCollection>& friends,
                                        const std::shared_ptr<ArrayCollection>& onlineFriends) {
    if (!friends || friends->length() == 0) return;
    // The new friends are in the list before the online pass starts, so that pass finds their
    // entries instead of making second ones.
    mergeFriends(*friends, false);
    if (onlineFriends) mergeFriends(*onlineFriends, true);
}

std::shared_ptr<SocialNetworkFriendInfo> ProtectedUserData::friendEntry(int32_t profileId) const {
    const auto list = profile_ ? profile_->socialNetworkFriendInfos() : nullptr;
    if (!list) return nullptr;
    if (auto keyed = std::dynamic_pointer_cast<DictionaryCollection>(list))
        return keyed->itemByKey(Value(profileId)).as<SocialNetworkFriendInfo>();
    // A list without an index is searched.
    for (const Value& v : list->items())
        if (auto entry = v.as<SocialNetworkFriendInfo>(); entry && entry->profileId() == profileId) return entry;
    return nullptr;
}

void ProtectedUserData::removeKalvoFriendship(int32_t profileId) {
    if (const auto list = profile_ ? profile_->socialNetworkFriendInfos() : nullptr)
        FriendList::endFriendship(*list, profileId);
}

// Merging only adds: an entry whose id is not in the list keeps its level and flags.
void ProtectedUserData::mergeFriends(const ArrayCollection& list, bool online) {
    const auto friendList = profile_ ? profile_->socialNetworkFriendInfos() : nullptr;
    if (!friendList) return;
    // Only the friends pass updates cached profiles; the null cache makes the online pass skip
    // that step.
    IProfileHost* cache = online ? nullptr : Runtime::current().instance<IProfileHost>();
    std::vector<std::shared_ptr<SocialNetworkFriendInfo>> added;
    for (const Value& v : list.items()) {
        auto info = v.as<FriendInfo>();
        if (!info) continue;
        auto entry = friendEntry(info->id());
        // An id listed twice is added once: the collection refuses a second entry of a key.
        if (!entry) {
            // With a new id 7 listed twice, the first makes the entry and the second finds it
            // here, as friendList does not hold it yet.
            for (const auto& a : added)
                if (a->profileId() == info->id()) entry = a;
        }
        if (entry) {
            entry->setLevel(info->level());
        } else {
            entry = std::make_shared<SocialNetworkFriendInfo>();
            entry->setProfileId(info->id());
            entry->setLevel(info->level());
            added.push_back(entry);
        }
        entry->setIsKalvoFriend(true);
        if (online) entry->setIsOnline(true);
        if (cache && cache->hasExternalProfileInfo(info->id()))
            if (auto full = cache->getExternalProfileInfo(info->id(), false, false))
                full->setFriendshipStatus(FriendshipStatus::FRIENDS);
    }
    // The new entries go in after the whole list was looked at.
    for (auto& entry : added) friendList->addItem(Value(std::static_pointer_cast<Object>(entry)));
}

void ProtectedUserData::setCurrentRoom(Text roomId) {
    currentRoom_ = std::move(roomId);
    raise(UserDataEventTypes::CURRENTROOM_CHANGED);
}

void ProtectedUserData::setCurrentWorld(int32_t world) {
    currentWorld_ = world;
    raise(UserData::CURRENTWORLD_CHANGED);
}

void ProtectedUserData::setRoomChangePending(bool pending) {
    if (pending == roomChangePending_) return;
    roomChangePending_ = pending;
    raise(UserDataEventTypes::ROOMCHANGEPENDING_CHANGED);
}

void ProtectedUserData::setPrivileges(std::shared_ptr<ArrayCollection> privileges) {
    privileges_ = std::move(privileges);
    raise(UserDataEventTypes::PRIVILEGES_CHANGED);
}

// With 100 stored and -30 pending this gives 70; with 10 stored and -30 pending the sum of -20 is
// shown as 0.
int32_t ProtectedUserData::balance() const {
    // Summed wide so that two large amounts cannot wrap into a small or negative balance.
    const int64_t shown = int64_t{storedBalance_} + int64_t{pendingBalanceDelta_};
    return static_cast<int32_t>(std::clamp<int64_t>(shown, 0, std::numeric_limits<int32_t>::max()));
}

void ProtectedUserData::setBalance(int32_t stored) {
    if (stored == storedBalance_) return;
    storedBalance_ = stored;
    raise(UserDataEventTypes::BALANCE_CHANGED);
}

// The event follows the delta, not the shown amount: with 0 stored, going from -5 to -10 raises it
// although balance() stays 0.
void ProtectedUserData::setPendingBalanceDelta(int32_t delta) {
    if (delta == pendingBalanceDelta_) return;
    pendingBalanceDelta_ = delta;
    raise(UserDataEventTypes::BALANCE_CHANGED);
}

void ProtectedUserData::setRate(int32_t rate) {
    if (rate == rate_) return;
    const bool wasRunning = countdown_.active();
    rate_ = rate;
    // Only a negative rate uses coins up; a positive one would give a negative period, and
    // with it a tick on every turn of the loop.
    if (rate_ < 0) {
        countdownPeriodMs_ = 60000.0 / -static_cast<double>(rate_);
        // A running countdown keeps running; its next tick is one new period from now.
        countdownOriginMs_ = static_cast<double>(EventLoop::current().clock().nowMs());
        countdownTicks_ = 0;
        scheduleTick();
    }
    raise(UserDataEventTypes::RATE_CHANGED);
    // A running countdown stops after the event, so listeners still see it as running. The rate is
    // read anew: if a listener has set a negative one, the countdown it started stays.
    if (rate_ >= 0 && wasRunning) countdown_.reset();
}

// At a rate of -7 the period is about 8571.43 ms, so the first two ticks are due 8571.43 and
// 17142.86 ms after the origin. Each wait is rounded up, which makes them fire at 8572 and 17143
// at the earliest; a late tick shortens the next wait.
void ProtectedUserData::scheduleTick() {
    EventLoop& loop = EventLoop::current();
    const double due = countdownOriginMs_ + static_cast<double>(countdownTicks_ + 1) * countdownPeriodMs_;
    const auto delay = static_cast<int64_t>(std::ceil(due - static_cast<double>(loop.clock().nowMs())));
    countdown_ = loop.setTimeout(delay, weakly(this, &ProtectedUserData::tick));
}

// At a stored balance of 0 the ticks go on without an event, since setBalance sees no change.
void ProtectedUserData::tick() {
    ++countdownTicks_;
    // The next tick is scheduled before the balance changes: a listener of the balance event may
    // set the rate to 0, which must cancel this new timeout. In the reverse order the countdown
    // would start again after being stopped.
    scheduleTick();
    // One coin off the stored balance, never below 0; the pending delta is an amount kept
    // aside and stays as it is.
    setBalance(std::max(0, storedBalance_ - 1));
}

}  // namespace kalvo
