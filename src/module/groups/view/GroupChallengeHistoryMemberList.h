#pragma once

#include <memory>

#include "module/groups/view/GroupChallengeHistoryMemberRenderer.h"
#include "module/groups/view/StackedRowList.h"

namespace kalvo::groups {

class IGroupsViewHost;
// The members' lines of an unfolded history row, one under the other sharing their borders;
// higher than its height it scrolls.
class GroupChallengeHistoryMemberList : public StackedRowList<GroupChallengeHistoryMemberRenderer> {
public:
    GroupChallengeHistoryMemberList();
    ~GroupChallengeHistoryMemberList() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // What the window's owner answers for the view and its parts (see IGroupsViewHost).
    void setHost(std::shared_ptr<IGroupsViewHost> host);

    const std::shared_ptr<platform::ArrayCollection>& data() const { return items(); }
    void setData(std::shared_ptr<platform::ArrayCollection> entries) { setItems(std::move(entries)); }

protected:
    void fillRow(GroupChallengeHistoryMemberRenderer& row, const Value& item) override;
    void updateDisplayList(double w, double h) override;

private:
    std::shared_ptr<IGroupsViewHost> host_;
};

}  // namespace kalvo::groups
