/*
 * Builds the window's contest records from wire records and reports what is added later. The
 * constructors copy the source through the inherited setters; the three setters defined here store
 * a value and then dispatch its change event on the record itself.
 */
#include "module/avatarContest/model/ExtendedAvatarContestInfo.h"

#include <utility>

#include "platform/events/Event.h"

namespace kalvo {

ExtendedAvatarContestInfo::ExtendedAvatarContestInfo(const std::shared_ptr<AvatarContestInfo>& info)
    : events_(std::make_shared<platform::EventDispatcher>()) {
    // Without a source the record keeps its defaults. The dispatcher is made before this test, so
    // listeners can be added either way.
    if (!info) return;
    setContestBaseInfo(info->contestBaseInfo());
    setContestTimeLine(info->contestTimeLine());
    setContestName(info->contestName());
    setContestLogo(info->contestLogo());
}

Subscription ExtendedAvatarContestInfo::addEventListener(const Text& type,
                                                         std::function<void(platform::Event&)> listener) {
    return events_->addEventListener(type, std::move(listener));
}

void ExtendedAvatarContestInfo::dispatch(const char* type) {
    events_->dispatchEvent(std::make_shared<platform::Event>(Text(type)));
}

void ExtendedAvatarContestInfo::setContestDescription(Text v) {
    // Stored first, so a listener that reads the description on the event gets the new one.
    contestDescription_ = std::move(v);
    dispatch(CONTEST_DESCRIPTION_CHANGED);
}

void ExtendedAvatarContestInfo::setOwnEntry(std::shared_ptr<AvatarContestEntry> v) {
    ownEntry_ = std::move(v);
    dispatch(OWN_ENTRY_CHANGED);
}

void ExtendedAvatarContestInfo::setStatistics(std::shared_ptr<AvatarContestEntryStatistics> v) {
    statistics_ = std::move(v);
    dispatch(STATISTICS_CHANGED);
}

int32_t ExtendedAvatarContestInfo::contestId() const {
    return contestBaseInfo() ? contestBaseInfo()->contestId() : 0;
}

bool ExtendedAvatarContestInfo::participating() const {
    // False as well without base info, so callers need no test of their own.
    return contestBaseInfo() && contestBaseInfo()->participating();
}

ExtendedPastContestResult::ExtendedPastContestResult(const std::shared_ptr<PastContestResult>& result) {
    if (!result) return;
    setContestId(result->contestId());
    setContestLogo(result->contestLogo());
    setContestStart(result->contestStart());
    setContestEnd(result->contestEnd());
    // The top styles are not taken from the source; they stay null here.
    setContestWinner(result->contestWinner());
}

}  // namespace kalvo
