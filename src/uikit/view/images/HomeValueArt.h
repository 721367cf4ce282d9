#pragma once

#include <cstdint>
#include <string_view>

#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"

namespace kalvo {

// The home-value reward that jumps out of a newly placed item: a green house on a gold disc,
// SIZE x SIZE. Drawn by code.
class RewardIconHomeValue : public Sprite {
public:
    static constexpr double SIZE = 30;
    static constexpr uint32_t DISC_COLOR = 0xF2C81E;
    static constexpr uint32_t HOUSE_COLOR = 0x2FA84F;
    RewardIconHomeValue();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// What the toolbar's stage-view item shows while a home value arrives: the house pulses on a
// widening gold glow, one picture per stage frame, and "animationComplete" is dispatched on the
// last frame, where it stops. Drawn by code on a fixed WIDTH x HEIGHT box.
class HomeValueAnimation : public MovieClip {
public:
    static constexpr std::string_view ANIMATION_COMPLETE = "animationComplete";
    static constexpr int FRAMES = 24;
    static constexpr double WIDTH = 50, HEIGHT = 55;
    static constexpr uint32_t GLOW_COLOR = 0xFFD84A;

    HomeValueAnimation();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

private:
    void drawFrame(int frame);
};

}  // namespace kalvo
