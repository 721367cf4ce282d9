#include "module/groups/view/GroupChallengeHistoryList.h"

#include <utility>

#include "module/groups/model/GroupChallengeHistoryData.h"
#include "module/groups/view/ExpandingItemRenderer.h"
#include "platform/ui/containers/Box.h"
#include "platform/util/WeakSelf.h"

namespace kalvo::groups {

GroupChallengeHistoryList::GroupChallengeHistoryList() : box_(std::make_shared<platform::VBox>()) {
    box_->setStyle(Text("verticalGap"), Value(-1));
    box_->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    box_->setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setVerticalScrollPolicy(platform::ScrollPolicy::Auto);
}

GroupChallengeHistoryList::~GroupChallengeHistoryList() = default;

void GroupChallengeHistoryList::createChildren() {
    Canvas::createChildren();
    if (!box_->parent()) addChild(box_);
}

void GroupChallengeHistoryList::setDataProvider(std::shared_ptr<platform::ArrayCollection> items) {
    if (items == data_) return;
    data_ = std::move(items);
    dataChanged_ = true;
    invalidateProperties();
}

void GroupChallengeHistoryList::setPortrait(bool v) {
    portrait_ = v;
    portraitChanged_ = true;
    invalidateProperties();
}

void GroupChallengeHistoryList::resetItems() {
    for (auto& row : rows_) row->resetView();
}

void GroupChallengeHistoryList::commitProperties() {
    Canvas::commitProperties();
    if (dataChanged_) {
        dataChanged_ = false;
        const std::size_t n = data_ ? data_->length() : 0;
        while (rows_.size() > n) {
            box_->removeChild(rows_.back());
            rows_.pop_back();
        }
        while (rows_.size() < n) {
            rows_.push_back(std::make_shared<ExpandingItemRenderer>());
            rows_.back()->setPercentWidth(100);
            box_->addChild(rows_.back());
        }
        for (std::size_t i = 0; i < n; ++i) rows_[i]->setData(data_->getItemAt(i).as<GroupChallengeHistoryData>());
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

void GroupChallengeHistoryList::updateDisplayList(double w, double h) {
    Canvas::updateDisplayList(w, h);
    box_->setActualSize(w - 2, box_->getExplicitOrMeasuredHeight());
    box_->move(1, 1);
    auto& g = graphics();
    g.clear();
    g.lineStyle(1, 0x000000, 1);
    g.drawRect(0, 0, w, h);
}

}  // namespace kalvo::groups
