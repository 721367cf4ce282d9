/*
 * Describes one past challenge as observable values for a history list. Entries normally come from
 * fromRecord, which passes a record's fields to create; create sorts the members and starts the
 * picture request, whose answer ends in setChallengeImage. The entry is held by shared_ptr so that
 * the request can refer to it weakly. Sorting and requesting happen only in create, so changing
 * members or the objective afterwards repeats neither.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "domain/Groups.gen.h"
#include "module/groups/model/ObservableModel.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo::groups {

// One finished or cancelled challenge of the history, its members by contribution (highest
// first; the record's own list is reordered). Every field is observable; challengeImage raises
// "challengeImageChanged" when the objective's picture arrives.
class GroupChallengeHistoryData : public ObservableModel {
public:
    // Same string as in GroupChallengeData, so a listener can treat the picture of a running
    // challenge and that of a past one alike.
    static constexpr const char* CHALLENGE_IMAGE_CHANGED = "challengeImageChanged";

    // Builds the entry and asks for the objective's picture. A record without members keeps none.
    static std::shared_ptr<GroupChallengeHistoryData> create(
        bool isOwnGroup, Text name, std::shared_ptr<ChallengeStatus> challengeStatus, double timeStampTo,
        Text groupName, uint32_t groupScore, std::shared_ptr<ChallengeContrahentStatus> challengeContrahentStatus,
        Text competitorGroupName, uint32_t competitorGroupScore,
        std::shared_ptr<ChallengeContrahentStatus> competitorChallengeContrahentStatus,
        std::shared_ptr<platform::ArrayCollection> members,
        std::shared_ptr<GroupChallengeObjectiveType> challengeObjectiveType, Text challengeObjectiveId);
    // The entry of a history record of the shown group.
    static std::shared_ptr<GroupChallengeHistoryData> fromRecord(const GroupChallengeHistory& record, bool isOwnGroup,
                                                                 const Text& groupName);
    // Needed by std::make_shared inside create. An entry constructed directly has no members and
    // no picture request.
    GroupChallengeHistoryData() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    bool isOwnGroup() const { return isOwnGroup_; }
    void setIsOwnGroup(bool v) { assign(isOwnGroup_, v, "isOwnGroup"); }
    const Text& name() const { return name_; }
    void setName(Text v) { assign(name_, std::move(v), "name"); }
    const std::shared_ptr<ChallengeStatus>& challengeStatus() const { return challengeStatus_; }
    void setChallengeStatus(std::shared_ptr<ChallengeStatus> v) {
        assign(challengeStatus_, std::move(v), "challengeStatus");
    }
    double timeStampTo() const { return timeStampTo_; }
    // Starts at 0, not at NaN as the times in GroupChallengeData do, so an entry that was never
    // filled cannot be told from one with a timestamp of 0.
    void setTimeStampTo(double v) { assign(timeStampTo_, v, "timeStampTo"); }
    const Text& groupName() const { return groupName_; }
    void setGroupName(Text v) { assign(groupName_, std::move(v), "groupName"); }
    uint32_t groupScore() const { return groupScore_; }
    // Takes an already unsigned score. fromRecord clamps the record's signed numbers first, so a
    // score of -1 arrives here as 0.
    void setGroupScore(uint32_t v) { assign(groupScore_, v, "groupScore"); }
    const std::shared_ptr<ChallengeContrahentStatus>& challengeContrahentStatus() const {
        return challengeContrahentStatus_;
    }
    void setChallengeContrahentStatus(std::shared_ptr<ChallengeContrahentStatus> v) {
        assign(challengeContrahentStatus_, std::move(v), "challengeContrahentStatus");
    }
    const Text& competitorGroupName() const { return competitorGroupName_; }
    // Also decides isAutoWin, which is computed from this name. The change is announced only as
    // "competitorGroupName", so a view that shows the automatic win must listen for that property.
    void setCompetitorGroupName(Text v) { assign(competitorGroupName_, std::move(v), "competitorGroupName"); }
    uint32_t competitorGroupScore() const { return competitorGroupScore_; }
    void setCompetitorGroupScore(uint32_t v) { assign(competitorGroupScore_, v, "competitorGroupScore"); }
    const std::shared_ptr<ChallengeContrahentStatus>& competitorChallengeContrahentStatus() const {
        return competitorChallengeContrahentStatus_;
    }
    void setCompetitorChallengeContrahentStatus(std::shared_ptr<ChallengeContrahentStatus> v) {
        assign(competitorChallengeContrahentStatus_, std::move(v), "competitorChallengeContrahentStatus");
    }
    const std::shared_ptr<platform::ArrayCollection>& members() const { return members_; }
    // Stores the list in the order given. Call sortByContribution as well when replacing the
    // members of an existing entry, or the highest-first order is lost. The pointer may be null,
    // which means the record had no member list.
    void setMembers(std::shared_ptr<platform::ArrayCollection> v) { assign(members_, std::move(v), "members"); }
    const std::shared_ptr<GroupChallengeObjectiveType>& challengeObjectiveType() const {
        return challengeObjectiveType_;
    }
    // Only records the type. The picture belongs to the type and id that were passed to create,
    // and setting either one later does not request another.
    void setChallengeObjectiveType(std::shared_ptr<GroupChallengeObjectiveType> v) {
        assign(challengeObjectiveType_, std::move(v), "challengeObjectiveType");
    }
    const Text& challengeObjectiveId() const { return challengeObjectiveId_; }
    void setChallengeObjectiveId(Text v) { assign(challengeObjectiveId_, std::move(v), "challengeObjectiveId"); }
    const Value& challengeImage() const { return challengeImage_; }
    // Called by the picture request, but open to other callers. A value equal to the present one
    // is ignored, so repeated reports of the same picture raise a single event.
    void setChallengeImage(Value v);

    // A history names a placeholder opponent exactly "DUMMY" (an overview's id only contains it).
    bool isAutoWin() const { return competitorGroupName_.view() == "DUMMY"; }

    // Reorders the list by contribution, highest first; equal contributions keep their order.
    static void sortByContribution(platform::ArrayCollection& members);

private:
    // The defaults describe an empty entry; create overwrites them through the setters, picture
    // aside.
    bool isOwnGroup_ = false;
    Text name_;
    std::shared_ptr<ChallengeStatus> challengeStatus_;
    double timeStampTo_ = 0;
    Text groupName_;
    uint32_t groupScore_ = 0;
    std::shared_ptr<ChallengeContrahentStatus> challengeContrahentStatus_;
    Text competitorGroupName_;
    uint32_t competitorGroupScore_ = 0;
    std::shared_ptr<ChallengeContrahentStatus> competitorChallengeContrahentStatus_;
    // Shared with whoever supplied the collection, so outside changes to its contents show up here
    // without passing through setMembers.
    std::shared_ptr<platform::ArrayCollection> members_;
    std::shared_ptr<GroupChallengeObjectiveType> challengeObjectiveType_;
    Text challengeObjectiveId_;
    // Remains at its default until a report arrives. Some requests are never answered with a
    // report, so a view must cope with an entry that has no picture.
    Value challengeImage_;
    // Keeps the picture registration with the entry. As the last member it is destroyed first,
    // before the fields that a report would change.
    Subscription imageReport_;
};

}  // namespace kalvo::groups
