/*
 * Draws a round sign once, in the constructor, by laying a smaller filled circle over a larger
 * one; the derived signs only pick the two colours.
 */
#include "module/premiumMembership/view/VipArt.h"

namespace kalvo::premiumMembership {

VipSignArt::VipSignArt(uint32_t ring, uint32_t disc) {
    auto& g = graphics();
    const double r = SIZE / 2;
    // With SIZE 64 the outer radius is 32 and the disc's is 24, so a ring 8 wide stays visible.
    g.beginFill(ring);
    g.drawCircle(r, r, r);
    g.endFill();
    g.beginFill(disc);
    g.drawCircle(r, r, r - 8);
    g.endFill();
}

StandardVIPIcon::StandardVIPIcon() : VipSignArt(RING, 0xDCE8F8) {}
GoldVIPIcon::GoldVIPIcon() : VipSignArt(RING, 0xFFF0B0) {}
VipCoinsIcon::VipCoinsIcon() : VipSignArt(RING, 0xFFE9A0) {}

}  // namespace kalvo::premiumMembership
