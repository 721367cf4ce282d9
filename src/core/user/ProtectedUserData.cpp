#include "core/user/ProtectedUserData.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/user/UserData.h"
#include "core/user/UserDataEventTypes.h"
#include "platform/events/Event.h"
#include "platform/loop/EventLoop.h"
#include "platform/value/Runtime.h"

namespace kalvo {

const ClassInfo& ProtectedUserData::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.core.user::ProtectedUserData", .base = &Object::classInfoStatic()});
    return info;
}

ProtectedUserData::~ProtectedUserData() = default;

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

void ProtectedUserData::setProfile(std::shared_ptr<IMyProfileInfo> profile) {
    profile_ = std::move(profile);
    raise(UserDataEventTypes::PROFILE_CHANGED);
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
        countdownOriginMs_ = static_cast<double>(EventLoop::of(Runtime::current()).clock().nowMs());
        countdownTicks_ = 0;
        scheduleTick();
    }
    raise(UserDataEventTypes::RATE_CHANGED);
    if (rate_ >= 0 && wasRunning) countdown_.reset();
}

void ProtectedUserData::scheduleTick() {
    EventLoop& loop = EventLoop::of(Runtime::current());
    const double due = countdownOriginMs_ + static_cast<double>(countdownTicks_ + 1) * countdownPeriodMs_;
    const auto delay = static_cast<int64_t>(std::ceil(due - static_cast<double>(loop.clock().nowMs())));
    std::weak_ptr<Object> weak = weak_from_this();
    const TimerHandle timer = loop.setTimeout(delay, [weak] {
        if (auto self = std::static_pointer_cast<ProtectedUserData>(weak.lock())) self->tick();
    });
    countdown_ = loop.subscribe(timer);
}

void ProtectedUserData::tick() {
    ++countdownTicks_;
    scheduleTick();
    setBalance(balance() - 1);
}

}  // namespace kalvo
