#pragma once

#include <functional>
#include <memory>

#include "domain/Shared.gen.h"
#include "platform/events/EventDispatcher.h"
#include "platform/util/Subscription.h"

namespace kalvo {

// A contest as the window shows it: the wire record's base info, timeline, name and logo (the same
// objects), and what the details and statistics replies add. Setting a field dispatches its change
// event on the record, also when the value is the same.
class ExtendedAvatarContestInfo : public AvatarContestInfo {
public:
    static constexpr const char* CONTEST_DESCRIPTION_CHANGED = "contestDescriptionChanged";
    static constexpr const char* OWN_ENTRY_CHANGED = "ownEntryChanged";
    static constexpr const char* STATISTICS_CHANGED = "statisticsChanged";

    explicit ExtendedAvatarContestInfo(const std::shared_ptr<AvatarContestInfo>& info = nullptr);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    bool hasReceivedDetails = false;

    const Text& contestDescription() const { return contestDescription_; }
    void setContestDescription(Text v);
    const std::shared_ptr<AvatarContestEntry>& ownEntry() const { return ownEntry_; }
    void setOwnEntry(std::shared_ptr<AvatarContestEntry> v);
    const std::shared_ptr<AvatarContestEntryStatistics>& statistics() const { return statistics_; }
    void setStatistics(std::shared_ptr<AvatarContestEntryStatistics> v);

    // The contest id of the base info; 0 without one.
    int32_t contestId() const;
    bool participating() const;

    Subscription addEventListener(const Text& type, std::function<void(platform::Event&)> listener);

private:
    void dispatch(const char* type);

    Text contestDescription_;
    std::shared_ptr<AvatarContestEntry> ownEntry_;
    std::shared_ptr<AvatarContestEntryStatistics> statistics_;
    std::shared_ptr<platform::EventDispatcher> events_;
};

// A finished contest with its top styles: copied from a past result or a contest result.
class ExtendedPastContestResult : public PastContestResult {
public:
    explicit ExtendedPastContestResult(const std::shared_ptr<PastContestResult>& result = nullptr);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Null until the winners reply fills them.
    std::shared_ptr<std::vector<std::shared_ptr<AvatarContestEntry>>> topStyles;
};

}  // namespace kalvo
