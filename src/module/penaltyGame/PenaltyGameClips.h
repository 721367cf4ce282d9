#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/display/Bitmap.h"
#include "platform/display/MovieClip.h"

namespace kalvo::penaltyGame {

// The game's own pictures and clips: the goal scene, the flash lights, the goal counts (frame
// n + 1 shows n goals), the idle keeper, the nine shots (each with the ball as its inner clip
// "ballAni"), the goal message, the backgrounds of the two message areas and the buttons.
class PenaltyGameClip : public MovieClip {
public:
    static constexpr int SHOT_FRAMES = 12;
    static constexpr int GOAL_FRAMES = 10;
    static constexpr int LIGHT_FRAMES = 6;
    static constexpr uint32_t GRASS = 0xFF2E8B3A;
    static constexpr uint32_t BALL = 0xFFFFFFFF;
    static constexpr uint32_t KEEPER = 0xFFE2B007;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// A picture by name, as the window asks for it ("PenaltyGameBackgroundImage", the button
// pictures, ...); an unknown name gives an empty picture.
std::shared_ptr<Bitmap> penaltyPicture(std::string_view name);
// The light animation, stopped on frame 1.
std::shared_ptr<MovieClip> lightsClip();
// A goal count: one frame per count from 0 to 2, stopped on frame 1.
std::shared_ptr<MovieClip> scoreClip(uint32_t color);
// The shot of a pair ("ShootLeftCatchMiddle"), named "PenaltyGame" followed by the pair; the
// ball flies as the inner clip "ballAni". A pair outside the nine gives the middle shot and catch.
std::shared_ptr<MovieClip> shotClip(std::string_view pair);
std::shared_ptr<MovieClip> goalMessageClip();

}  // namespace kalvo::penaltyGame
