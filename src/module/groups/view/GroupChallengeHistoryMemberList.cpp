#include "module/groups/view/GroupChallengeHistoryMemberList.h"

#include <utility>

#include "module/groups/view/GroupChallengeHistoryMemberRenderer.h"
#include "platform/ui/containers/Box.h"
#include "platform/util/WeakSelf.h"

namespace kalvo::groups {

GroupChallengeHistoryMemberList::GroupChallengeHistoryMemberList() : box_(std::make_shared<platform::VBox>()) {
    box_->setStyle(Text("verticalGap"), Value(-1));
    box_->setPercentWidth(100);
    box_->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    box_->setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setVerticalScrollPolicy(platform::ScrollPolicy::Auto);
}

GroupChallengeHistoryMemberList::~GroupChallengeHistoryMemberList() = default;

void GroupChallengeHistoryMemberList::createChildren() {
    Canvas::createChildren();
    if (!box_->parent()) addChild(box_);
}

void GroupChallengeHistoryMemberList::setData(std::shared_ptr<platform::ArrayCollection> entries) {
    if (entries == data_) return;
    data_ = std::move(entries);
    dataChanged_ = true;
    invalidateProperties();
}

void GroupChallengeHistoryMemberList::setPortrait(bool v) {
    portrait_ = v;
    portraitChanged_ = true;
    invalidateProperties();
}

void GroupChallengeHistoryMemberList::commitProperties() {
    Canvas::commitProperties();
    if (dataChanged_) {
        dataChanged_ = false;
        const std::size_t n = data_ ? data_->length() : 0;
        // Rows are kept and refilled; only the missing ones are made.
        while (rows_.size() > n) {
            box_->removeChild(rows_.back());
            rows_.pop_back();
        }
        while (rows_.size() < n) {
            rows_.push_back(std::make_shared<GroupChallengeHistoryMemberRenderer>());
            rows_.back()->setPercentWidth(100);
            box_->addChild(rows_.back());
        }
        for (std::size_t i = 0; i < n; ++i) rows_[i]->setData(data_->getItemAt(i));
        // The rows made now get the orientation at the next update.
        portraitChanged_ = true;
        const auto weak = platform::weakOf(this);
        callLater([weak] {
            if (auto self = weak.lock()) self->invalidateProperties();
        });
    }
    if (portraitChanged_) {
        portraitChanged_ = false;
        for (auto& row : rows_) row->setPortrait(portrait_);
    }
}

void GroupChallengeHistoryMemberList::updateDisplayList(double w, double h) {
    Canvas::updateDisplayList(w, h);
    box_->setActualSize(w, box_->getExplicitOrMeasuredHeight());
}

}  // namespace kalvo::groups
