/*
 * Makes one sprite per runtime follow the pointer. start records how far the sprite stands from
 * the pointer in its parent's coordinates; follow adds that offset to the new pointer position,
 * limits the result to the bounds and writes it to the sprite. The sprite is held weakly, so a
 * drag does not keep it alive.
 */
#include "platform/display/SpriteDrag.h"

#include <algorithm>

#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/value/Runtime.h"

namespace kalvo::platform {

SpriteDrag& SpriteDrag::of(Runtime& runtime) {
    return runtime.lazy<SpriteDrag>([] { return std::make_shared<SpriteDrag>(); });
}

Point SpriteDrag::pointerIn(const Sprite& sprite) const {
    const Stage* stage = sprite.stage();
    const Point global = stage ? Point{stage->mouseX(), stage->mouseY()} : Point{0, 0};
    const auto parent = sprite.parent();
    return parent ? parent->globalToLocal(global) : global;
}

void SpriteDrag::start(const std::shared_ptr<Sprite>& sprite, bool lockCenter, std::optional<Rectangle> bounds) {
    sprite_ = sprite;
    bounds_ = std::move(bounds);
    offset_ = {0, 0};
    if (!sprite || lockCenter) return;
    const Point pointer = pointerIn(*sprite);
    // Sprite at x 100, pointer at 130: the offset is -30, and a pointer at 150 later puts it at
    // 120.
    offset_ = {sprite->x() - pointer.x, sprite->y() - pointer.y};
}

void SpriteDrag::stop() {
    sprite_.reset();
    bounds_.reset();
}

void SpriteDrag::follow(Stage& stage) {
    const auto sprite = sprite_.lock();
    if (!sprite) return;
    if (sprite->stage() != &stage) {
        // Taken off its stage: it follows no pointer any more.
        if (!sprite->stage()) stop();
        return;
    }
    const Point pointer = pointerIn(*sprite);
    double x = pointer.x + offset_.x;
    double y = pointer.y + offset_.y;
    if (bounds_) {
        const Rectangle& b = *bounds_;
        // std::clamp needs its low bound first, and a negative width swaps the edges: x 50 with
        // width -20 allows 30 to 50.
        x = std::clamp(x, std::min(b.x, b.x + b.width), std::max(b.x, b.x + b.width));
        y = std::clamp(y, std::min(b.y, b.y + b.height), std::max(b.y, b.y + b.height));
    }
    sprite->setX(x);
    sprite->setY(y);
}

}  // namespace kalvo::platform
