/*
 * Keeps the values of a member row and tells listeners about changes through
 * ObservableModel::assign, except for the two fields that are written directly. Objects are
 * compared by identity, so a change inside the rank or the product is not announced by the row.
 * The constructor fills the row through these same setters.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "module/groups/model/GroupRankData.h"
#include "module/groups/model/ObservableModel.h"

namespace kalvo {
// The forward declaration is enough for the shared_ptr field and its getter; the setter's body is
// in GroupMemberData.cpp, which includes the full type.
class ProductImpl;
}

namespace kalvo::groups {

// One row of the member table. placing and lines are renumbered by the table and change
// silently; the other fields are observable. A different slot product also raises
// "productDataChanged" (bubbling).
class GroupMemberData : public ObservableModel {
public:
    static constexpr const char* PRODUCT_DATA_CHANGED = "productDataChanged";

    GroupMemberData(int32_t profileId, uint32_t placing, double contribution, double totalGroupScore, bool lines,
                    bool isNew, Text name, std::shared_ptr<GroupRankData> rank, Value image, bool isChallengeRunning);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    int32_t profileId() const { return profileId_; }
    void setProfileId(int32_t v) { assign(profileId_, v, "profileId"); }
    uint32_t placing() const { return placing_; }
    // Written without assign, so a view that shows the place must be refreshed by whoever
    // renumbers the rows.
    void setPlacing(uint32_t v) { placing_ = v; }
    double contribution() const { return contribution_; }
    void setContribution(double v) { assign(contribution_, v, "contribution"); }
    double totalGroupScore() const { return totalGroupScore_; }
    void setTotalGroupScore(double v) { assign(totalGroupScore_, v, "totalGroupScore"); }
    bool lines() const { return lines_; }
    void setLines(bool v) { lines_ = v; }
    bool isNew() const { return isNew_; }
    void setIsNew(bool v) { assign(isNew_, v, "isNew"); }
    const Text& name() const { return name_; }
    void setName(Text v) { assign(name_, std::move(v), "name"); }
    const std::shared_ptr<GroupRankData>& rank() const { return rank_; }
    // Reports only a different rank object; changing the id or role inside the present one raises
    // events on that GroupRankData instead.
    void setRank(std::shared_ptr<GroupRankData> v) { assign(rank_, std::move(v), "rank"); }
    const Value& image() const { return image_; }
    void setImage(Value v) { assign(image_, std::move(v), "image"); }
    bool isChallengeRunning() const { return isChallengeRunning_; }
    void setIsChallengeRunning(bool v) { assign(isChallengeRunning_, v, "isChallengeRunning"); }
    const std::shared_ptr<ProductImpl>& productImpl() const { return productImpl_; }
    void setProductImpl(std::shared_ptr<ProductImpl> v);

private:
    int32_t profileId_ = 0;
    uint32_t placing_ = 0;
    double contribution_ = 0;
    double totalGroupScore_ = 0;
    bool lines_ = false;
    bool isNew_ = false;
    Text name_;
    std::shared_ptr<GroupRankData> rank_;
    // Starts as an explicit null, so a row built with a null image raises no change for it.
    Value image_ = Value::null();
    bool isChallengeRunning_ = false;
    std::shared_ptr<ProductImpl> productImpl_;
};

}  // namespace kalvo::groups
