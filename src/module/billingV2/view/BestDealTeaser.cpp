/*
 * Puts a star and a text label into one small canvas, the label below the star. Mouse input is
 * off, so clicks and hovering reach what lies beneath the badge.
 */
#include "module/billingV2/view/BestDealTeaser.h"

#include "module/billingV2/Billing.texts.h"
#include "module/billingV2/view/BillingArt.h"
#include "module/billingV2/view/BillingTexts.h"

namespace kalvo::billing {

BestDealTeaser::BestDealTeaser() {
    setMouseChildren(false);
    setMouseEnabled(false);
    // 50 + 20 = 70 pixels a side: the label starts at y = 50, which leaves it 20 pixels.
    setWidth(BestDealStar::SIZE + 20);
    setHeight(BestDealStar::SIZE + 20);
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    setClipContent(false);
}

void BestDealTeaser::createChildren() {
    platform::Canvas::createChildren();
    if (label_) return;
    addChild(std::make_shared<BestDealStar>());
    label_ = std::make_shared<platform::Label>();
    label_->setName(Text("bestDealLabel"));
    label_->setSelectable(false);
    label_->setText(texts::billing::bestDeal);
    label_->setY(BestDealStar::SIZE);
    addChild(label_);
}

}  // namespace kalvo::billing
