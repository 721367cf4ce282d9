#pragma once

#include <cstdint>

#include "platform/display/Sprite.h"

namespace kalvo::premiumMembership {

// The VIP dialog's pictures, drawn by code: round signs whose colour tells the VIP level, and
// the flat deal boxes whose colour tells whether the pointer is over them.

// A round sign of `SIZE` pixels: a ring in the level's colour around a lighter disc.
class VipSignArt : public Sprite {
public:
    static constexpr double SIZE = 64;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    VipSignArt(uint32_t ring, uint32_t disc);
};

// The sign of a normal VIP.
class StandardVIPIcon : public VipSignArt {
public:
    static constexpr uint32_t RING = 0x3A78C8;
    StandardVIPIcon();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// The sign of a Gold VIP.
class GoldVIPIcon : public VipSignArt {
public:
    static constexpr uint32_t RING = 0xE0A800;
    GoldVIPIcon();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// The coins the user is missing: a stack of two coins.
class VipCoinsIcon : public VipSignArt {
public:
    static constexpr uint32_t RING = 0xFFCC33;
    VipCoinsIcon();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// The colours of a deal box, at rest and under the pointer.
struct VipDealColors {
    uint32_t fill;
    uint32_t hover;
    uint32_t frame;
};
inline constexpr VipDealColors VIP_DEAL_COLORS{0xEAF1FB, 0xCFE0F7, 0x3A78C8};
inline constexpr VipDealColors GOLD_DEAL_COLORS{0xFFF4D0, 0xFFE79A, 0xE0A800};

}  // namespace kalvo::premiumMembership
