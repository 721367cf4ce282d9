/*
 * Fills the model through its own setters and turns the global ranking into display text.
 */
#include "module/groups/model/GroupInfoData.h"

#include <string>

#include "domain/Groups.gen.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo::groups {

GroupInfoData::GroupInfoData(Text name, Text id, Text imageUrl, std::shared_ptr<GroupRankingCategory> rankingCategory,
                             int32_t globalRanking, uint32_t rating, uint32_t numberOfCurrentSlots,
                             std::shared_ptr<platform::ArrayCollection> members) {
    setName(std::move(name));
    setId(std::move(id));
    setImageUrl(std::move(imageUrl));
    setRankingCategory(std::move(rankingCategory));
    setGlobalRanking(globalRanking);
    setRating(rating);
    setNumberOfCurrentSlots(numberOfCurrentSlots);
    // Copied, not moved, because the next line still reads members for its length; null members
    // count as 0.
    setMembers(members);
    setAmountMembers(members ? static_cast<uint32_t>(members->length()) : 0);
}

Text GroupInfoData::globalRankingString() const {
    // Places are shown as stored, so 0 gives "0" and the default -1 gives "-".
    return globalRanking_ > -1 ? Text(std::to_string(globalRanking_)) : Text("-");
}

}  // namespace kalvo::groups
