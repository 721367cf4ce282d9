#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/util/Subscription.h"

namespace kalvo {

// A burst of ten coloured dots around one point. It holds for a number of frames (50, or 5 with
// the feature "mobile"), then fades by a step a frame (0.1, or 0.2); at opacity 0 it removes its
// dots, stops and sends "winningAnimationFinished".
class SlotWinningEffect : public platform::Sprite {
public:
    static constexpr int DOT_COUNT = 10;
    static constexpr int32_t HOLD_FRAMES = 50;
    static constexpr double FADE_STEP = 0.1;
    static constexpr int32_t MOBILE_HOLD_FRAMES = 5;
    static constexpr double MOBILE_FADE_STEP = 0.2;
    static constexpr const char* FINISHED = "winningAnimationFinished";
    static constexpr std::array<uint32_t, 10> PALETTE = {0xFF1744, 0xFF9100, 0xFFEA00, 0x76FF03, 0x00E676,
                                                         0x00E5FF, 0x2979FF, 0xD500F9, 0xFF4081, 0xFFFFFF};

    explicit SlotWinningEffect(bool mobile = false);
    ~SlotWinningEffect() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Makes the dots and starts the per-frame work on the loop's frame tick.
    void start();
    // One frame of the effect.
    void step();

    int32_t frameCounter() const { return frameCounter_; }
    int32_t holdFrames() const { return holdFrames_; }
    double fadeStep() const { return fadeStep_; }
    bool running() const { return running_; }
    const std::array<std::shared_ptr<platform::Shape>, DOT_COUNT>& dots() const { return dots_; }

private:
    int32_t holdFrames_;
    double fadeStep_;
    int32_t frameCounter_ = 0;
    bool running_ = false;
    std::array<std::shared_ptr<platform::Shape>, DOT_COUNT> dots_;
    Subscription frames_;
};

}  // namespace kalvo
