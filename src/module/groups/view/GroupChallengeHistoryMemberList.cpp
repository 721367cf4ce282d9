/*
 * Stacks the member lines of one challenge at full width and hands each of them the shared host.
 */
#include "module/groups/view/GroupChallengeHistoryMemberList.h"

#include <utility>

#include "module/groups/view/IGroupsViewHost.h"

namespace kalvo::groups {

GroupChallengeHistoryMemberList::GroupChallengeHistoryMemberList() {
    box_->setPercentWidth(100);
}

GroupChallengeHistoryMemberList::~GroupChallengeHistoryMemberList() = default;

void GroupChallengeHistoryMemberList::setHost(std::shared_ptr<IGroupsViewHost> host) {
    host_ = std::move(host);
    for (const auto& row : rows()) row->setHost(host_);
}

void GroupChallengeHistoryMemberList::fillRow(GroupChallengeHistoryMemberRenderer& row, const Value& item) {
    // The host must come before the data: setData looks up the member's profile at once, and
    // without a host that lookup ends with name and role left empty.
    row.setHost(host_);
    row.setData(item);
}

void GroupChallengeHistoryMemberList::updateDisplayList(double w, double h) {
    Canvas::updateDisplayList(w, h);
    box_->setActualSize(w, box_->getExplicitOrMeasuredHeight());
}

}  // namespace kalvo::groups
