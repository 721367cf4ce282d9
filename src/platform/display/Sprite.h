#pragma once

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
