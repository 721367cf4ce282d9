/*
 * Pairs a group role with its numeric rank.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "domain/profile/Friends.gen.h"
#include "module/groups/model/ObservableModel.h"

namespace kalvo::groups {

// A member's role with its rank id 0 to 4; both observable.
class GroupRankData : public ObservableModel {
public:
    GroupRankData(uint32_t id, std::shared_ptr<GroupRole> role);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    uint32_t id() const { return id_; }
    void setId(uint32_t v) { assign(id_, v, "id"); }
    const std::shared_ptr<GroupRole>& role() const { return role_; }
    // Id and role do not follow each other: a caller that changes one must set the other as well,
    // and each raises its own event. GroupUtils::roleToId and idToRole convert between them.
    void setRole(std::shared_ptr<GroupRole> v) { assign(role_, std::move(v), "role"); }

private:
    uint32_t id_ = 0;
    std::shared_ptr<GroupRole> role_;
};

}  // namespace kalvo::groups
