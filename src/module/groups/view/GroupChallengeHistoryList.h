#pragma once

#include <memory>

#include "module/groups/view/ExpandingItemRenderer.h"
#include "module/groups/view/StackedRowList.h"

namespace kalvo::groups {

class IGroupsViewHost;
// The past challenges of a group, one unfoldable row each, one under the other sharing their
// borders, in a vertically scrolling area.
class GroupChallengeHistoryList : public StackedRowList<ExpandingItemRenderer> {
public:
    GroupChallengeHistoryList();
    ~GroupChallengeHistoryList() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // What the window's owner answers for the view and its parts (see IGroupsViewHost).
    void setHost(std::shared_ptr<IGroupsViewHost> host);

    const std::shared_ptr<platform::ArrayCollection>& dataProvider() const { return items(); }
    void setDataProvider(std::shared_ptr<platform::ArrayCollection> items) { setItems(std::move(items)); }
    // Closes every row.
    void resetItems();

protected:
    void fillRow(ExpandingItemRenderer& row, const Value& item) override;
    void updateDisplayList(double w, double h) override;

private:
    std::shared_ptr<IGroupsViewHost> host_;
};

}  // namespace kalvo::groups
