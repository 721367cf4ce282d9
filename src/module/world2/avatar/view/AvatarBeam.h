#pragma once

#include <functional>
#include <memory>

#include "module/world2/avatar/overlay/SelfRemovingOverlay.h"

namespace kalvo {

namespace platform {
class MovieClip;
}
using platform::MovieClip;

// The standard beam-in: a column of light that widens over the avatar and fades out, played
// once from the head (its origin) down to the feet; at its last frame it calls the given
// function and removes itself like any self-removing overlay.
class AvatarBeam : public SelfRemovingOverlay {
public:
    static constexpr int kFrames = 12;
    // Wider than an avatar's body at its widest frame.
    static constexpr double kMaxWidth = 48;
    // ARGB of the outer column and of the bright core.
    static constexpr uint32_t kGlow = 0xB48CDCFF;
    static constexpr uint32_t kCore = 0xF0FFFFFF;

    // height: from the head down to the feet (the avatar's mcHeight).
    AvatarBeam(double height, std::function<void()> onFinish);

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The drawn animation, its frames as above; frame n (from 1) is n's width step.
    static std::shared_ptr<MovieClip> makeAnimation(double height);
    // The outer column's width on frame n (from 1).
    static double widthAt(int frame);
};

}  // namespace kalvo
