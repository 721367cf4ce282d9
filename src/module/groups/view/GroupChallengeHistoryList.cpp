/*
 * Shows past challenges as stacked rows inside a black frame, all rows sharing one host. setHost
 * reaches the rows that already exist, and fillRow passes the host on to rows filled later.
 */
#include "module/groups/view/GroupChallengeHistoryList.h"

#include <utility>

#include "module/groups/model/GroupChallengeHistoryData.h"
#include "module/groups/view/IGroupsViewHost.h"

namespace kalvo::groups {

GroupChallengeHistoryList::GroupChallengeHistoryList() = default;

GroupChallengeHistoryList::~GroupChallengeHistoryList() = default;

void GroupChallengeHistoryList::setHost(std::shared_ptr<IGroupsViewHost> host) {
    host_ = std::move(host);
    for (const auto& row : rows()) row->setHost(host_);
}

void GroupChallengeHistoryList::resetItems() {
    for (const auto& row : rows()) row->resetView();
}

void GroupChallengeHistoryList::fillRow(ExpandingItemRenderer& row, const Value& item) {
    row.setHost(host_);
    row.setData(item.as<GroupChallengeHistoryData>());
}

void GroupChallengeHistoryList::updateDisplayList(double w, double h) {
    Canvas::updateDisplayList(w, h);
    // The box leaves one pixel for the frame on the left, right and top: a width of 300 gives a
    // box of 298 at x 1.
    box_->setActualSize(w - 2, box_->getExplicitOrMeasuredHeight());
    box_->move(1, 1);
    auto& g = graphics();
    g.clear();
    g.lineStyle(1, 0x000000, 1);
    g.drawRect(0, 0, w, h);
}

}  // namespace kalvo::groups
