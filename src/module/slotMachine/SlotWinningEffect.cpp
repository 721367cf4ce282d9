#include "module/slotMachine/SlotWinningEffect.h"

#include <cmath>

#include "platform/display/Graphics.h"
#include "platform/events/Event.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/Random.h"
#include "platform/util/WeakSelf.h"

namespace kalvo {

SlotWinningEffect::SlotWinningEffect(bool mobile)
    : holdFrames_(mobile ? MOBILE_HOLD_FRAMES : HOLD_FRAMES), fadeStep_(mobile ? MOBILE_FADE_STEP : FADE_STEP) {
    setMouseEnabled(false);
    setMouseChildren(false);
}

SlotWinningEffect::~SlotWinningEffect() = default;

void SlotWinningEffect::start() {
    auto& loop = platform::EventLoop::current();
    auto& random = loop.random();
    for (auto& dot : dots_) {
        dot = std::make_shared<platform::Shape>();
        const uint32_t colour = PALETTE[static_cast<std::size_t>(random.next() * PALETTE.size()) % PALETTE.size()];
        // A dot flying out from the centre: a spoke of sparks, drawn at half size; where on its
        // way it starts (the first 30 frames of its flight) is random.
        const double along = 8 + std::floor(random.next() * 30);
        auto& g = dot->graphics();
        g.beginFill(colour);
        g.drawCircle(along, 0, 4);
        g.drawCircle(along * 1.6, 0, 2.5);
        g.endFill();
        dot->setScaleX(0.5);
        dot->setScaleY(0.5);
        dot->setRotation(std::floor(random.next() * 361));
        addChild(dot);
    }
    running_ = true;
    frames_ = loop.onFrame(weakly(this, &SlotWinningEffect::step));
}

void SlotWinningEffect::step() {
    if (!running_) return;
    for (auto& dot : dots_)
        if (dot) dot->setRotation(dot->rotation() + 3);
    if (frameCounter_ > holdFrames_) {
        if (alpha() > 0) setAlpha(std::max(0.0, alpha() - fadeStep_));
        // Steps of 0.1 leave a rest below the last step's size: it counts as faded.
        if (alpha() <= 1e-9) {
            for (auto& dot : dots_)
                if (dot) removeChild(dot);
            dots_ = {};
            running_ = false;
            frames_.reset();
            dispatchEvent(std::make_shared<platform::Event>(Text(FINISHED)));
            return;
        }
    }
    ++frameCounter_;
}

}  // namespace kalvo
