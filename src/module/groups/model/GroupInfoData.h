/*
 * Holds one group's header values and sends each setter through ObservableModel::assign, which
 * compares, stores and then raises the property-change event. The string in each assign call is
 * the property name a listener receives, so changing one changes what listeners must match. The
 * setters are independent: none updates another field.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "domain/Groups.gen.h"
#include "module/groups/model/ObservableModel.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo::groups {

// The header data of a shown group; every field is observable. amountMembers is the member count
// when the model was made.
class GroupInfoData : public ObservableModel {
public:
    GroupInfoData() = default;
    GroupInfoData(Text name, Text id, Text imageUrl, std::shared_ptr<GroupRankingCategory> rankingCategory,
                  int32_t globalRanking, uint32_t rating, uint32_t numberOfCurrentSlots,
                  std::shared_ptr<platform::ArrayCollection> members);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& name() const { return name_; }
    void setName(Text v) { assign(name_, std::move(v), "name"); }
    const Text& id() const { return id_; }
    void setId(Text v) { assign(id_, std::move(v), "id"); }
    const Text& imageUrl() const { return imageUrl_; }
    void setImageUrl(Text v) { assign(imageUrl_, std::move(v), "imageUrl"); }
    const std::shared_ptr<GroupRankingCategory>& rankingCategory() const { return rankingCategory_; }
    void setRankingCategory(std::shared_ptr<GroupRankingCategory> v) {
        assign(rankingCategory_, std::move(v), "rankingCategory");
    }
    int32_t globalRanking() const { return globalRanking_; }
    // globalRankingString has no event of its own; a view showing that text must follow
    // "globalRanking".
    void setGlobalRanking(int32_t v) { assign(globalRanking_, v, "globalRanking"); }
    uint32_t rating() const { return rating_; }
    void setRating(uint32_t v) { assign(rating_, v, "rating"); }
    uint32_t numberOfCurrentSlots() const { return numberOfCurrentSlots_; }
    void setNumberOfCurrentSlots(uint32_t v) { assign(numberOfCurrentSlots_, v, "numberOfCurrentSlots"); }
    const std::shared_ptr<platform::ArrayCollection>& members() const { return members_; }
    // Compared by identity: adding to or removing from the same collection raises nothing here. A
    // new collection leaves amountMembers as it was, so setAmountMembers must be called too when
    // the count is to follow.
    void setMembers(std::shared_ptr<platform::ArrayCollection> v) { assign(members_, std::move(v), "members"); }
    uint32_t amountMembers() const { return amountMembers_; }
    void setAmountMembers(uint32_t v) { assign(amountMembers_, v, "amountMembers"); }

    // The place from 0 on, else "-".
    Text globalRankingString() const;

private:
    Text name_, id_, imageUrl_;
    std::shared_ptr<GroupRankingCategory> rankingCategory_;
    // -1 stands for no place, which globalRankingString shows as "-"; a model built with -1 raises
    // no change for this field.
    int32_t globalRanking_ = -1;
    uint32_t rating_ = 0;
    uint32_t numberOfCurrentSlots_ = 0;
    std::shared_ptr<platform::ArrayCollection> members_;
    uint32_t amountMembers_ = 0;
};

}  // namespace kalvo::groups
