#pragma once

#include <string_view>

#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/value/Value.h"

namespace kalvo {

namespace platform {
class ClassRegistry;
}

// The style contest's own pictures, drawn by code and registered under their names (the names
// the contest's views give as picture sources): the window's background, the carousel's default
// figure, the burst and the hint's arrow clips, the trophy, the default logo and its spinner, the
// reward icons, the thumb-up, the try-on box's arrow and the paging arrow. The medals are the
// kit's ("com.kalvo.uikit.assets::IconContestGold" ...).
void registerContestArt(platform::ClassRegistry& classes);
// The picture source for a contest picture: its name, once the contest's pictures are registered
// in the current runtime; null for a name that is not registered (it is never fetched).
Value contestArt(std::string_view name);

// The window's background, 760 x 490: a blue gradient with a lighter stage under the carousel.
class ContestBackground : public Sprite {
public:
    static constexpr const char* NAME = "ContestBackground";
    static constexpr double WIDTH = 760;
    static constexpr double HEIGHT = 490;
    static constexpr uint32_t TOP_COLOR = 0x1B3A6B;
    static constexpr uint32_t BOTTOM_COLOR = 0x3F7BC4;
    static constexpr uint32_t STAGE_COLOR = 0x6FA8E8;
    ContestBackground();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// A figure that has no picture yet, 100 x 300: a grey silhouette standing on the bottom edge.
class ContestAvatarDefault : public Sprite {
public:
    static constexpr const char* NAME = "ContestAvatarDefault";
    static constexpr double WIDTH = 100;
    static constexpr double HEIGHT = 300;
    static constexpr uint32_t COLOR = 0x8C96A3;
    ContestAvatarDefault();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// The burst at a vote button, 101 x 98: frame 1 is empty, frames 2 to FRAMES a ring of rays that
// grows and fades; it stops on its last frame.
class BurstAnimation : public MovieClip {
public:
    static constexpr const char* NAME = "BurstAnimation";
    static constexpr double WIDTH = 101;
    static constexpr double HEIGHT = 98;
    static constexpr int FRAMES = 12;
    static constexpr uint32_t COLOR = 0xFFE040;
    BurstAnimation();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// The hint's arrow, pointing up with its tip on the origin, bobbing along its length over
// FRAMES frames (the kit's yellow arrow, moved per frame).
class YellowArrowAnimation : public MovieClip {
public:
    static constexpr const char* NAME = "YellowArrowAnimation";
    static constexpr int FRAMES = 16;
    static constexpr double BOB = 6;
    YellowArrowAnimation();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo
