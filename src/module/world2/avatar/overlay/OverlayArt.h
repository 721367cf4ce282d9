#pragma once

#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"

namespace kalvo {

// The pictures and animations of the overlay boxes, drawn by code. Each frame of an animation
// draws itself when it is entered; an owner that puts its own action on a frame replaces that
// frame's drawing (the self-removing overlay's last-frame action ends the animation there).

// The ranking icons of HighestSymbol: most social user (24 x 24), highest home value (30 x 30)
// and most famous user (24 x 24).
class HighestPrestigeIcon : public Sprite {
public:
    static constexpr double SIZE = 24;
    static constexpr uint32_t COLOR = 0x8E5BD6;
    HighestPrestigeIcon();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

class HighestHomeValueIcon : public Sprite {
public:
    static constexpr double SIZE = 30;
    static constexpr uint32_t COLOR = 0x3FA34D;
    HighestHomeValueIcon();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

class HighestLevel : public Sprite {
public:
    static constexpr double SIZE = 24;
    static constexpr uint32_t COLOR = 0xFFC72C;
    HighestLevel();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// The away animation of the info panel: three "z" marks rising, one more per frame.
class AvatarInfoPanel_zzzAni : public MovieClip {
public:
    static constexpr int FRAMES = 12;
    AvatarInfoPanel_zzzAni();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// A heart that an arrow flies through, 40 x 36.
class KissOverlay_HerzPfeil : public MovieClip {
public:
    static constexpr int FRAMES = 16;
    static constexpr uint32_t HEART_COLOR = 0xE0245E;
    KissOverlay_HerzPfeil();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// Chips bursting up from the avatar's head after a roulette win.
class AnimationRouletteWin : public MovieClip {
public:
    static constexpr int FRAMES = 24;
    static constexpr uint32_t CHIP_COLOR = 0xD4A017;
    AnimationRouletteWin();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo
