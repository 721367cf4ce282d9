/*
 * Builds the rank, member and highscore models and holds the member setter that raises two events.
 * The rank and member models are filled through their setters, while the highscore model takes its
 * values straight into its fields.
 */
#include "module/groups/model/GroupMemberData.h"

#include "domain/catalogue/ProductImpl.h"
#include "domain/profile/Friends.gen.h"
#include "module/groups/model/GroupHighscoreData.h"
#include "module/groups/model/GroupRankData.h"

namespace kalvo::groups {

GroupRankData::GroupRankData(uint32_t id, std::shared_ptr<GroupRole> role) {
    setId(id);
    setRole(std::move(role));
}

GroupMemberData::GroupMemberData(int32_t profileId, uint32_t placing, double contribution, double totalGroupScore,
                                 bool lines, bool isNew, Text name, std::shared_ptr<GroupRankData> rank, Value image,
                                 bool isChallengeRunning) {
    // No listener can be attached yet, so events raised by these setters reach nobody. productImpl
    // is not a parameter and stays null until setProductImpl.
    setProfileId(profileId);
    setPlacing(placing);
    setContribution(contribution);
    setTotalGroupScore(totalGroupScore);
    setLines(lines);
    setIsNew(isNew);
    setName(std::move(name));
    setRank(std::move(rank));
    setImage(std::move(image));
    setIsChallengeRunning(isChallengeRunning);
}

void GroupMemberData::setProductImpl(std::shared_ptr<ProductImpl> v) {
    // assign has stored the product and raised its property change before the bubbling event goes
    // out, so listeners of either read the new product. The same product again raises neither;
    // clearing a set one to null raises both.
    if (!assign(productImpl_, std::move(v), "productImpl")) return;
    dispatchEvent(std::make_shared<platform::Event>(Text(PRODUCT_DATA_CHANGED), true));
}

GroupHighscoreData::GroupHighscoreData(Text id, Text image, Text name, bool isActive, uint32_t numberOfMaxMembers,
                                       uint32_t numberOfMembers, std::shared_ptr<GroupRankingCategory> rankingCategory,
                                       int32_t rating, int32_t ranking, int32_t rankingDifference, bool lines)
    : id_(std::move(id)),
      image_(std::move(image)),
      name_(std::move(name)),
      isActive_(isActive),
      numberOfMaxMembers_(numberOfMaxMembers),
      numberOfMembers_(numberOfMembers),
      rankingCategory_(std::move(rankingCategory)),
      rating_(rating),
      ranking_(ranking),
      rankingDifference_(rankingDifference),
      lines_(lines) {}

}  // namespace kalvo::groups
