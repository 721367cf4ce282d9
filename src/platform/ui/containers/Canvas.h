#pragma once

#include "platform/ui/containers/Container.h"

namespace kalvo::platform {

// A container that places its children by x and y and by the constraint styles "left",
// "right", "top", "bottom", "horizontalCenter" and "verticalCenter" (see layoutCanvas).
class Canvas : public Container {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

protected:
    ContentSize measureContent() override;
    void layoutContent(double w, double h) override;
};

using CanvasPtr = std::shared_ptr<Canvas>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::Canvas;
using platform::CanvasPtr;
}  // namespace kalvo
