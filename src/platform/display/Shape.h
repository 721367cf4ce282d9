#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/Graphics.h"

namespace kalvo::platform {

// Vector drawing without children or input of its own (its hits go to its parent).
class Shape : public DisplayObject {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }

    Rectangle contentBounds() const override { return graphics_.bounds(); }
    bool hitTestContent(double lx, double ly) const override { return graphics_.hitTest(lx, ly); }

private:
    Graphics graphics_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::Shape;
}  // namespace kalvo
