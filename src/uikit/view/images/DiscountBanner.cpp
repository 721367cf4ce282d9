/*
 * One number decides whether the ribbon shows: above 0 there is a label on a filled rectangle,
 * else the label is hidden and nothing is drawn. The measured size is the same in both cases.
 */
#include "uikit/view/images/DiscountBanner.h"

#include <algorithm>
#include <string>

#include "platform/display/Graphics.h"

namespace kalvo {

DiscountBanner::DiscountBanner() {
    setMouseChildren(false);
}

void DiscountBanner::setDiscountPercent(int32_t percent) {
    if (percent == discountPercent_) return;
    discountPercent_ = percent;
    invalidateProperties();
    // The rectangle also depends on the percent, so changing the label alone would not do.
    invalidateDisplayList();
}

void DiscountBanner::createChildren() {
    if (label_) return;
    label_ = std::make_shared<platform::Label>();
    label_->setName(Text("discountLabel"));
    label_->setSelectable(false);
    label_->setStyle(Text("color"), Value(0xFFFFFF));
    label_->setStyle(Text("fontWeight"), Value(Text("bold")));
    addChild(label_);
}

void DiscountBanner::commitProperties() {
    if (!label_) return;
    label_->setText(discountPercent_ > 0 ? Text("-" + std::to_string(discountPercent_) + "%") : Text(""));
    label_->setVisible(discountPercent_ > 0);
}

void DiscountBanner::measure() {
    setMeasuredWidth(WIDTH);
    setMeasuredHeight(HEIGHT);
}

void DiscountBanner::updateDisplayList(double w, double h) {
    auto& g = graphics();
    g.clear();
    // Comes after clear(), so a ribbon drawn earlier disappears when the percent falls to 0.
    if (discountPercent_ <= 0) return;
    g.beginFill(COLOR);
    g.drawRect(0, 0, w, h);
    g.endFill();
    if (label_) {
        label_->setActualSize(label_->measuredWidth(), label_->measuredHeight());
        // A 30 by 16 label in the 48 by 22 ribbon lands at (9, 3); a larger one starts at the
        // edge.
        label_->move(std::max(0.0, (w - label_->measuredWidth()) / 2),
                     std::max(0.0, (h - label_->measuredHeight()) / 2));
    }
}

}  // namespace kalvo
