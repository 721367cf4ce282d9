/*
 * Scrolls a strip of six symbols behind a fixed window and brings it to rest on a chosen one.
 * position_ is the strip's offset in pixels; turn and settle change it once a frame, and moved
 * hands it to the strip. turning_ and settling_ mark the two phases, at most one of them set, and
 * step picks the method by them. A target may come before or after rollNow.
 */
#include "module/slotMachine/SlotMachineRow.h"

#include <array>
#include <cmath>

#include "domain/Shared.gen.h"
#include "module/slotMachine/SymbolComponent.h"
#include "platform/display/Graphics.h"
#include "platform/events/Event.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/WeakSelf.h"

namespace kalvo {

namespace {

// The order is the strip's order: index times SYMBOL_HEIGHT is the rest position, so BELL at 5
// rests at 300, and the six symbols together make one TURN of 360.
constexpr std::array<std::string_view, 6> kSymbols = {"BAR", "PLUM", "ORANGE", "CHERRY", "SEVEN", "BELL"};

}  // namespace

SlotMachineRow::SlotMachineRow() {
    setWidth(WIDTH);
    setHeight(HEIGHT);
}

SlotMachineRow::~SlotMachineRow() = default;

int32_t SlotMachineRow::indexOf(std::string_view symbol) {
    for (std::size_t i = 0; i < kSymbols.size(); ++i)
        if (kSymbols[i] == symbol) return static_cast<int32_t>(i);
    return -1;
}

void SlotMachineRow::createChildren() {
    UIComponent::createChildren();
    strip_ = std::make_shared<SymbolComponent>();
    strip_->setX(2);
    addChild(strip_);
    overlay_ = std::make_shared<platform::Shape>();
    overlay_->setX(4);
    overlay_->setY(4);
    // The glass over the window: lighter at the top, darker below.
    auto& glass = overlay_->graphics();
    glass.beginFill(0xFFFFFF, 0.18);
    glass.drawRect(0, 0, 86, 30);
    glass.endFill();
    glass.beginFill(0x000000, 0.12);
    glass.drawRect(0, 76, 86, 30);
    glass.endFill();
    addChild(overlay_);
    mask_ = std::make_shared<platform::Shape>();
    mask_->setX(4);
    mask_->setY(4);
    mask_->graphics().beginFill(0xFFFFFF);
    mask_->graphics().drawRect(0, 0, 86, 106);
    mask_->graphics().endFill();
    addChild(mask_);
    strip_->setMask(mask_);
    // Applies a start index that was set before the strip existed.
    moved();
}

void SlotMachineRow::updateDisplayList(double w, double h) {
    UIComponent::updateDisplayList(w, h);
    auto& g = graphics();
    g.clear();
    g.beginFill(0x000000);
    g.lineStyle(2, 0x9A9A9A);
    g.drawRect(1, 1, WIDTH - 2, HEIGHT - 2);
    g.endFill();
    g.lineStyle();
    g.beginFill(0xF4F1E8);
    g.drawRect(4, 4, 86, 106);
    g.endFill();
}

void SlotMachineRow::setStartIndex(uint32_t index) {
    startIndex_ = index;
    if (!turning_ && !settling_) {
        position_ = static_cast<double>(startIndex_) * SYMBOL_HEIGHT;
        moved();
    }
}

void SlotMachineRow::rollNow() {
    settling_ = false;
    turning_ = true;
    follow();
}

void SlotMachineRow::setResult(const std::shared_ptr<CherryRedSymbol>& symbol) {
    if (symbol) setResultIndex(indexOf(symbol->val().view()));
}

void SlotMachineRow::setResultIndex(int32_t index) {
    // Drops the -1 that indexOf gives for an unknown symbol, so such a value cannot clear a target
    // already set.
    if (index < 0 || index >= static_cast<int32_t>(kSymbols.size())) return;
    endIndex_ = index;
}

void SlotMachineRow::reset() {
    turning_ = false;
    settling_ = false;
    frames_.reset();
    position_ = static_cast<double>(startIndex_) * SYMBOL_HEIGHT;
    endIndex_ = -1;
    turns_ = 0;
    currentStepSize_ = 0;
    moved();
}

void SlotMachineRow::follow() {
    if (frames_.active()) return;
    frames_ = platform::EventLoop::current().onFrame(weakly(this, &SlotMachineRow::step));
}

void SlotMachineRow::step() {
    if (turning_)
        turn();
    else if (settling_)
        settle();
    else
        frames_.reset();
}

// A reel from 0 moves to 5, 15, 30, 50, 75 and 105, then by 30 to 375; the next frame wraps it to
// 45 and counts a turn. With CHERRY as its target (180) it runs on after the last turn from 45 to
// 195, then jumps to 215.
void SlotMachineRow::turn() {
    if (turns_ < numTurns || endIndex_ < 0) {
        if (currentStepSize_ < MAX_STEP) currentStepSize_ += ACCELERATION;
        if (position_ <= TURN) {
            position_ += currentStepSize_;
        } else {
            position_ += currentStepSize_ - TURN;
            ++turns_;
            // Without a target the reel never gets past its third turn.
            if (turns_ == 3 && endIndex_ == -1) turns_ = 2;
        }
    } else if (std::round(position_) >= endIndex_ * SYMBOL_HEIGHT) {
        turning_ = false;
        position_ += position_ <= TURN ? OVERSHOOT : OVERSHOOT - TURN;
        ++stopSounds_;
        turns_ = 0;
        currentStepSize_ = 0;
        settling_ = true;
    } else {
        position_ += currentStepSize_;
    }
    moved();
}

void SlotMachineRow::settle() {
    // Wraps an overshoot past the strip's end: 380 becomes 35, and the step below makes it 20,
    // which is 380 less one turn.
    if (position_ > TURN) position_ -= TURN - SETTLE_STEP;
    const double target = endIndex_ * SYMBOL_HEIGHT;
    if (position_ > target) {
        position_ -= SETTLE_STEP;
        moved();
        return;
    }
    // The last step may pass the target, as in 215, 200, 185, 170 for a target of 180; this puts
    // the reel exactly on it.
    position_ = target;
    settling_ = false;
    endIndex_ = -1;
    // Dropped before the event goes out, so a listener that calls rollNow gets a new subscription
    // that nothing here cancels.
    frames_.reset();
    moved();
    dispatchEvent(std::make_shared<platform::Event>(Text(SPIN_COMPLETE)));
}

void SlotMachineRow::moved() {
    if (strip_) strip_->setY(position_);
}

}  // namespace kalvo
