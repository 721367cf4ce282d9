/*
 * Keeps the contest window's model and tells listeners about it through one dispatcher: named
 * events go out by dispatch, field changes by changed. The voting-start test compares the upcoming
 * contest's timeline with a given time or the current wall time.
 */
#include "module/avatarContest/model/AvatarContestProxy.h"

#include "module/avatarContest/model/ExtendedAvatarContestInfo.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/log/Log.h"
#include "platform/loop/EventLoop.h"

namespace kalvo {

AvatarContestProxy::AvatarContestProxy() : events_(std::make_shared<platform::EventDispatcher>()) {}

AvatarContestProxy::~AvatarContestProxy() = default;

void AvatarContestProxy::dispose() {
    // The data stays: a late reader sees what the window last showed.
    log().debug("disposed");
}

bool AvatarContestProxy::hasSubmissionPhaseOfUpcomingEnded(double nowMs) const {
    if (!upcomingContestInfo_ || !upcomingContestInfo_->contestTimeLine()) return false;
    // The bound is inclusive: with a voting start of 1000, a time of 999 gives false and 1000
    // gives true.
    return upcomingContestInfo_->contestTimeLine()->votingStart() <= nowMs;
}

bool AvatarContestProxy::hasSubmissionPhaseOfUpcomingEnded() const {
    return hasSubmissionPhaseOfUpcomingEnded(loop().wallTimeMs());
}

void AvatarContestProxy::setExtendedPastContestResultData(ResultPtr v) {
    extendedPastContestResultData_ = std::move(v);
    changed("extendedPastContestResultData");
}

Subscription AvatarContestProxy::addEventListener(const Text& type, std::function<void(platform::Event&)> listener) {
    return events_->addEventListener(type, std::move(listener));
}

void AvatarContestProxy::dispatch(const char* type) {
    events_->dispatchEvent(std::make_shared<platform::Event>(Text(type)));
}

void AvatarContestProxy::changed(const char* property) {
    // The old and the new value go out empty, so a listener has to read the field from the proxy.
    events_->dispatchEvent(platform::PropertyChangeEvent::createUpdateEvent(this, Text(property), Value(), Value()));
}

}  // namespace kalvo
