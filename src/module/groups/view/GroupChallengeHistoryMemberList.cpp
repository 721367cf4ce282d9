#include "module/groups/view/GroupChallengeHistoryMemberList.h"

namespace kalvo::groups {

GroupChallengeHistoryMemberList::GroupChallengeHistoryMemberList() {
    box_->setPercentWidth(100);
}

GroupChallengeHistoryMemberList::~GroupChallengeHistoryMemberList() = default;

void GroupChallengeHistoryMemberList::fillRow(GroupChallengeHistoryMemberRenderer& row, const Value& item) {
    row.setData(item);
}

void GroupChallengeHistoryMemberList::updateDisplayList(double w, double h) {
    Canvas::updateDisplayList(w, h);
    box_->setActualSize(w, box_->getExplicitOrMeasuredHeight());
}

}  // namespace kalvo::groups
