#pragma once

#include <optional>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Graphics.h"

namespace kalvo::platform {

// A container with its own vector drawing (under its children) and pointer options.
class Sprite : public DisplayObjectContainer {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }

    bool buttonMode() const { return buttonMode_; }
    void setButtonMode(bool v) { buttonMode_ = v; }
    bool useHandCursor() const { return useHandCursor_; }
    void setUseHandCursor(bool v) { useHandCursor_ = v; }
    // Another sprite whose shape stands for this one's in mouse hit tests.
    const std::shared_ptr<Sprite>& hitArea() const { return hitArea_; }
    void setHitArea(std::shared_ptr<Sprite> s) { hitArea_ = std::move(s); }

    // Makes the sprite follow the pointer, one sprite at a time on a stage: at each pointer move it
    // keeps the offset to the pointer it had at the start (with lockCenter its origin sits on the
    // pointer), held inside bounds (in the parent's space) when given. Nothing happens off stage.
    void startDrag(bool lockCenter = false, std::optional<Rectangle> bounds = std::nullopt);
    // Stops following the pointer; nothing when this sprite is not the one dragged.
    void stopDrag();

    Rectangle contentBounds() const override { return graphics_.bounds(); }
    bool hitTestContent(double lx, double ly) const override { return graphics_.hitTest(lx, ly); }

private:
    Graphics graphics_;
    bool buttonMode_ = false;
    bool useHandCursor_ = true;
    std::shared_ptr<Sprite> hitArea_;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::Sprite;
using platform::SpritePtr;
}  // namespace kalvo
