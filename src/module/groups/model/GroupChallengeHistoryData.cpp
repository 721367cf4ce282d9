/*
 * Builds history entries from challenge records: fromRecord unpacks a record and normalises its
 * numbers and member list, and create fills the entry, sorts the members and requests the
 * objective's picture. The picture comes back through a callback into setChallengeImage, possibly
 * before create has returned.
 */
#include "module/groups/model/GroupChallengeHistoryData.h"

#include <algorithm>

#include "module/groups/model/GroupChallengeData.h"
#include "platform/value/Coerce.h"

namespace kalvo::groups {

namespace {

// Sort key of one member. Entries that are not objects, or whose contribution is not a number,
// count as 0. The NaN check is essential: NaN would seem equal to both 5 and 9 although those
// differ, which breaks the ordering std::stable_sort requires and makes its behaviour undefined.
double contributionOf(const Value& member) {
    if (!member.isObject()) return 0;
    const double c = platform::toNumber(member.asObject()->get("contribution"));
    return std::isnan(c) ? 0 : c;
}

// Clamps before the conversion to unsigned: -3 gives 0, where a bare cast would give 4294967293.
uint32_t countOf(int32_t v) {
    return v < 0 ? 0 : static_cast<uint32_t>(v);
}

}  // namespace

void GroupChallengeHistoryData::sortByContribution(platform::ArrayCollection& members) {
    // Sorts a copy and puts it back in one step, so the collection never holds a half-sorted list.
    // Contributions 10, 30, missing, 30 become 30, 30, 10, missing, with the two 30s in their
    // original order.
    ValueList items = members.items();
    std::stable_sort(items.begin(), items.end(),
                     [](const Value& a, const Value& b) { return contributionOf(a) > contributionOf(b); });
    members.setSource(makeArray(std::move(items)));
}

void GroupChallengeHistoryData::setChallengeImage(Value v) {
    // An unchanged picture raises no event. Otherwise the field is written first, so a listener
    // that reads challengeImage() during the event gets the new value.
    if (wireSame(challengeImage_, v)) return;
    challengeImage_ = std::move(v);
    dispatchEvent(std::make_shared<platform::Event>(Text(CHALLENGE_IMAGE_CHANGED)));
}

std::shared_ptr<GroupChallengeHistoryData> GroupChallengeHistoryData::create(
    bool isOwnGroup, Text name, std::shared_ptr<ChallengeStatus> challengeStatus, double timeStampTo, Text groupName,
    uint32_t groupScore, std::shared_ptr<ChallengeContrahentStatus> challengeContrahentStatus, Text competitorGroupName,
    uint32_t competitorGroupScore, std::shared_ptr<ChallengeContrahentStatus> competitorChallengeContrahentStatus,
    std::shared_ptr<platform::ArrayCollection> members,
    std::shared_ptr<GroupChallengeObjectiveType> challengeObjectiveType, Text challengeObjectiveId) {
    auto data = std::make_shared<GroupChallengeHistoryData>();
    data->setIsOwnGroup(isOwnGroup);
    data->setName(std::move(name));
    data->setChallengeStatus(std::move(challengeStatus));
    data->setTimeStampTo(timeStampTo);
    data->setGroupName(std::move(groupName));
    data->setGroupScore(groupScore);
    data->setChallengeContrahentStatus(std::move(challengeContrahentStatus));
    data->setMembers(members);
    // The entry and the caller share this collection, so sorting after setMembers still reaches
    // the entry, and the caller sees the new order too.
    if (members) sortByContribution(*members);
    data->setCompetitorChallengeContrahentStatus(std::move(competitorChallengeContrahentStatus));
    data->setCompetitorGroupName(std::move(competitorGroupName));
    data->setCompetitorGroupScore(competitorGroupScore);
    data->setChallengeObjectiveType(challengeObjectiveType);
    data->setChallengeObjectiveId(challengeObjectiveId);
    // Comes last because an icon can be delivered inside this call, and its listeners should find
    // the other fields filled. The cast in the callback holds because the owner passed here is
    // this very entry.
    data->imageReport_ =
        requestChallengeImage(challengeObjectiveType, challengeObjectiveId, data, [](Object& self, const Value& image) {
            static_cast<GroupChallengeHistoryData&>(self).setChallengeImage(image);
        });
    return data;
}

std::shared_ptr<GroupChallengeHistoryData> GroupChallengeHistoryData::fromRecord(const GroupChallengeHistory& record,
                                                                                 bool isOwnGroup,
                                                                                 const Text& groupName) {
    // The list may be a collection, which is used as it is, or a plain array, which gets a new
    // collection around it. Anything else leaves members null, and create then skips the sort.
    const Value list = record.get("members");
    auto members = list.as<platform::ArrayCollection>();
    if (!members)
        if (auto array = list.as<Array>()) members = std::make_shared<platform::ArrayCollection>(array);
    return create(isOwnGroup, record.name(), record.challengeStatus(), record.to(), groupName,
                  countOf(record.groupScore()), record.challengeContrahentStatus(), record.competitorName(),
                  countOf(record.competitorScore()), record.competitorChallengeContrahentStatus(), members,
                  record.challengeObjectiveType(), record.challengeObjectiveId());
}

}  // namespace kalvo::groups
