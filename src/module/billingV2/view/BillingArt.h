#pragma once

#include <cstdint>

#include "platform/display/Sprite.h"

namespace kalvo::billing {

// The payment window's artwork, drawn by code: flat panels whose colour tells which state of a
// tab or teaser is shown.

// A flat rectangle with a darker frame line: the shape every picture here shares.
class FlatPanelArt : public Sprite {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    FlatPanelArt(double width, double height, uint32_t fill, uint32_t frame);
};

// The method tab backgrounds, 137 x 68.
class SideTabInactive : public FlatPanelArt {
public:
    static constexpr double WIDTH = 137;
    static constexpr double HEIGHT = 68;
    static constexpr uint32_t COLOR = 0xDCE6F0;
    SideTabInactive();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

class SideTabHover : public FlatPanelArt {
public:
    static constexpr uint32_t COLOR = 0xB9D3EE;
    SideTabHover();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

class SideTabSelected : public FlatPanelArt {
public:
    static constexpr uint32_t COLOR = 0xFFFFFF;
    SideTabSelected();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// The up arrow of the previous-page button, 16 x 10.
class PageToggleButtonUpIcon : public Sprite {
public:
    static constexpr uint32_t COLOR = 0x3A6EA5;
    PageToggleButtonUpIcon();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// The teaser backgrounds, 109 x 194.
class PaymentBundleInactive : public FlatPanelArt {
public:
    static constexpr double WIDTH = 109;
    static constexpr double HEIGHT = 194;
    static constexpr uint32_t COLOR = 0xE8EEF4;
    PaymentBundleInactive();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

class PaymentBundleHover : public FlatPanelArt {
public:
    static constexpr uint32_t COLOR = 0xCFE3F7;
    PaymentBundleHover();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

class PaymentBundleSelected : public FlatPanelArt {
public:
    static constexpr uint32_t COLOR = 0x8CC63F;
    PaymentBundleSelected();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// The price sticker background of the partner portal's bundles, 70 x 40.
class BromVesklarCoins : public FlatPanelArt {
public:
    static constexpr uint32_t COLOR = 0x6B3FA0;
    BromVesklarCoins();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// The picture of the best-deal badge, 50 x 50.
class BestDealStar : public Sprite {
public:
    static constexpr double SIZE = 50;
    static constexpr uint32_t COLOR = 0xF5A623;
    BestDealStar();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo::billing
