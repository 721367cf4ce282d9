/*
 * Draws the beam in code as one timeline, each frame a wide glow with a narrow core centred on it,
 * and hands it with the finish function to the base class.
 */
#include "module/world2/avatar/view/AvatarBeam.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/adapter/ClipData.h"
#include "core/adapter/ClipLibrary.h"

namespace kalvo {

// Frame 1 gives 48 * sin(pi / 13), about 11.5, and frames 6 and 7 nearly 48; frame 0 is clamped to
// frame 1.
double AvatarBeam::widthAt(int frame) {
    // Up and down once: a thin line, the full column half way, thin again at the end.
    const double phase = std::numbers::pi * std::clamp(frame, 1, kFrames) / (kFrames + 1);
    return std::max(2.0, kMaxWidth * std::sin(phase));
}

std::shared_ptr<MovieClip> AvatarBeam::makeAnimation(double height) {
    const double h = std::max(height, 1.0) + 10;  // a little past the feet
    ClipData data;
    data.totalFrames = kFrames;
    for (int frame = 1; frame <= kFrames; ++frame) {
        const double w = widthAt(frame);
        ClipItem glow;
        glow.box = {-w / 2, 0, w, h};
        glow.fill = kGlow;
        ClipItem core;
        const double c = std::max(1.0, w / 4);
        core.box = {-c / 2, 0, c, h};
        core.fill = kCore;
        // Names the two items pushed next, so it must precede the pushes: frame 3 gets 4 and 5.
        data.frames[frame] = {data.items.size(), data.items.size() + 1};
        data.items.push_back(glow);
        data.items.push_back(core);
    }
    auto clip = std::make_shared<MovieClip>();
    ClipLibrary::buildTimeline(*clip, data);
    return clip;
}

AvatarBeam::AvatarBeam(double height, std::function<void()> onFinish)
    : SelfRemovingOverlay(makeAnimation(height), std::move(onFinish)) {}

}  // namespace kalvo
