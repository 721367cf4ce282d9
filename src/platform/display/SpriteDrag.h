#pragma once

#include <memory>
#include <optional>

#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

namespace kalvo::platform {

class Runtime;
class Sprite;
class Stage;

// The sprite of a runtime that follows the pointer (Sprite::startDrag): one at a time, as the
// pointer is one. The stage moves it at each pointer move, before anyone hears of the move.
class SpriteDrag {
public:
    static SpriteDrag& of(Runtime& runtime);

    // Keeps the sprite's offset to the pointer (with lockCenter its origin on the pointer), in
    // its parent's space, held inside bounds when given; a new start replaces the drag.
    void start(const std::shared_ptr<Sprite>& sprite, bool lockCenter, std::optional<Rectangle> bounds);
    void stop();
    std::shared_ptr<Sprite> dragged() const { return sprite_.lock(); }
    // Moves the dragged sprite to the stage's pointer; a sprite no longer on that stage stops.
    void follow(Stage& stage);

private:
    Point pointerIn(const Sprite& sprite) const;

    std::weak_ptr<Sprite> sprite_;
    Point offset_;
    std::optional<Rectangle> bounds_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::SpriteDrag;
}  // namespace kalvo
