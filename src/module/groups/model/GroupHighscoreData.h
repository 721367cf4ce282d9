/*
 * Carries the values of one ranking row from its constructor to the view. Identity, counts and
 * ranking are fixed once built; only the active mark and the lines flag can change later.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "domain/Groups.gen.h"
#include "module/groups/model/ObservableModel.h"

namespace kalvo::groups {

// One group row of a high-score list; only isActive (the row of the shown group) is observable.
class GroupHighscoreData : public ObservableModel {
public:
    // The three leading texts share a type, as do the neighbouring counts and ratings, so swapped
    // arguments compile without complaint. Keep to the order id, image, name.
    GroupHighscoreData(Text id, Text image, Text name, bool isActive, uint32_t numberOfMaxMembers,
                       uint32_t numberOfMembers, std::shared_ptr<GroupRankingCategory> rankingCategory, int32_t rating,
                       int32_t ranking, int32_t rankingDifference, bool lines);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& id() const { return id_; }
    const Text& image() const { return image_; }
    const Text& name() const { return name_; }
    bool isActive() const { return isActive_; }
    void setIsActive(bool v) { assign(isActive_, v, "isActive"); }
    uint32_t numberOfMaxMembers() const { return numberOfMaxMembers_; }
    uint32_t numberOfMembers() const { return numberOfMembers_; }
    const std::shared_ptr<GroupRankingCategory>& rankingCategory() const { return rankingCategory_; }
    int32_t rating() const { return rating_; }
    int32_t ranking() const { return ranking_; }
    int32_t rankingDifference() const { return rankingDifference_; }
    bool lines() const { return lines_; }
    // Raises no change event, so set it before the row is shown or refresh the view afterwards.
    void setLines(bool v) { lines_ = v; }

private:
    Text id_, image_, name_;
    bool isActive_ = false;
    // Unsigned: subtracting a larger member count from the maximum wraps, so 20 - 21 gives
    // 4294967295. Compare before subtracting.
    uint32_t numberOfMaxMembers_ = 0, numberOfMembers_ = 0;
    std::shared_ptr<GroupRankingCategory> rankingCategory_;
    // Signed, so all three can hold negative values, such as a difference of -2.
    int32_t rating_ = 0, ranking_ = 0, rankingDifference_ = 0;
    bool lines_ = false;
};

}  // namespace kalvo::groups
