/*
 * Starts and ends sprite drags through the one SpriteDrag of the current runtime, which holds all
 * drag state, so stopping first checks that this sprite is the dragged one.
 */
#include "platform/display/Shape.h"

#include "platform/display/Sprite.h"
#include "platform/display/SpriteDrag.h"
#include "platform/value/Runtime.h"

namespace kalvo::platform {

void Sprite::startDrag(bool lockCenter, std::optional<Rectangle> bounds) {
    if (!stage()) return;
    SpriteDrag::of(Runtime::current())
        .start(std::static_pointer_cast<Sprite>(shared_from_this()), lockCenter, std::move(bounds));
}

void Sprite::stopDrag() {
    auto& drag = SpriteDrag::of(Runtime::current());
    if (drag.dragged().get() == this) drag.stop();
}

}  // namespace kalvo::platform
