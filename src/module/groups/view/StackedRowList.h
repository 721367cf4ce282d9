#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/containers/Box.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo::groups {

// Rows of one renderer, one under the other sharing their borders, in an area that scrolls
// vertically. Rows are kept and refilled when the data change; only the missing ones are made.
template <class Row>
class StackedRowList : public platform::Canvas {
public:
    bool portrait() const { return portrait_; }
    void setPortrait(bool v) {
        portrait_ = v;
        portraitChanged_ = true;
        invalidateProperties();
    }
    const std::vector<std::shared_ptr<Row>>& rows() const { return rows_; }

protected:
    StackedRowList() : box_(std::make_shared<platform::VBox>()) {
        box_->setStyle(Text("verticalGap"), Value(-1));
        box_->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
        box_->setVerticalScrollPolicy(platform::ScrollPolicy::Off);
        setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
        setVerticalScrollPolicy(platform::ScrollPolicy::Auto);
    }

    const std::shared_ptr<platform::ArrayCollection>& items() const { return items_; }
    // A different list reaches the rows at the next update; the same list again does nothing.
    void setItems(std::shared_ptr<platform::ArrayCollection> items) {
        if (items == items_) return;
        items_ = std::move(items);
        itemsChanged_ = true;
        invalidateProperties();
    }
    virtual void fillRow(Row& row, const Value& item) = 0;

    void createChildren() override {
        Canvas::createChildren();
        if (!box_->parent()) addChild(box_);
    }

    void commitProperties() override {
        Canvas::commitProperties();
        if (itemsChanged_) {
            itemsChanged_ = false;
            const std::size_t n = items_ ? items_->length() : 0;
            while (rows_.size() > n) {
                box_->removeChild(rows_.back());
                rows_.pop_back();
            }
            while (rows_.size() < n) {
                rows_.push_back(std::make_shared<Row>());
                rows_.back()->setPercentWidth(100);
                box_->addChild(rows_.back());
            }
            for (std::size_t i = 0; i < n; ++i) fillRow(*rows_[i], items_->getItemAt(i));
            // The rows made now get the orientation at the next update.
            portraitChanged_ = true;
            const auto weak = platform::weakOf(this);
            callLater(weakly(weak, &StackedRowList::invalidateProperties));
        }
        if (portraitChanged_) {
            portraitChanged_ = false;
            for (auto& row : rows_) row->setPortrait(portrait_);
        }
    }

    std::shared_ptr<platform::VBox> box_;

private:
    std::shared_ptr<platform::ArrayCollection> items_;
    bool itemsChanged_ = false;
    bool portrait_ = false;
    bool portraitChanged_ = false;
    std::vector<std::shared_ptr<Row>> rows_;
};

}  // namespace kalvo::groups
