/*
 * Draws each picture once, in its constructor, with vector calls on the sprite's own graphics. The
 * tab and teaser states share one panel routine and differ in fill colour.
 */
#include "module/billingV2/view/BillingArt.h"

#include "uikit/view/images/KitArt.h"

namespace kalvo::billing {

namespace {

constexpr uint32_t FRAME = 0x7F8FA0;

}  // namespace

// The half-pixel inset centres the 1-pixel line inside the edge: at width 137 the rectangle runs
// from 0.5 to 136.5, so the line covers 0 to 137 and nothing sticks out.
FlatPanelArt::FlatPanelArt(double width, double height, uint32_t fill, uint32_t frame) {
    auto& g = graphics();
    g.lineStyle(1, frame);
    g.beginFill(fill);
    g.drawRect(0.5, 0.5, width - 1, height - 1);
    g.endFill();
}

SideTabInactive::SideTabInactive() : FlatPanelArt(WIDTH, HEIGHT, COLOR, FRAME) {}
// Hover and selected reuse the inactive size, so swapping states does not change the tab's bounds.
SideTabHover::SideTabHover() : FlatPanelArt(SideTabInactive::WIDTH, SideTabInactive::HEIGHT, COLOR, FRAME) {}
SideTabSelected::SideTabSelected() : FlatPanelArt(SideTabInactive::WIDTH, SideTabInactive::HEIGHT, COLOR, FRAME) {}

PageToggleButtonUpIcon::PageToggleButtonUpIcon() {
    auto& g = graphics();
    g.beginFill(COLOR);
    g.moveTo(0, 10);
    g.lineTo(8, 0);
    g.lineTo(16, 10);
    g.lineTo(0, 10);
    g.endFill();
}

PaymentBundleInactive::PaymentBundleInactive() : FlatPanelArt(WIDTH, HEIGHT, COLOR, FRAME) {}
PaymentBundleHover::PaymentBundleHover()
    : FlatPanelArt(PaymentBundleInactive::WIDTH, PaymentBundleInactive::HEIGHT, COLOR, FRAME) {}
PaymentBundleSelected::PaymentBundleSelected()
    : FlatPanelArt(PaymentBundleInactive::WIDTH, PaymentBundleInactive::HEIGHT, COLOR, FRAME) {}

BromVesklarCoins::BromVesklarCoins() : FlatPanelArt(70, 40, COLOR, FRAME) {}

BestDealStar::BestDealStar() {
    drawArtStar(graphics(), SIZE, COLOR);
}

}  // namespace kalvo::billing
