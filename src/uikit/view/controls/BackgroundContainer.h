#pragma once

#include <memory>

#include "uikit/view/controls/Canvas.h"

namespace kalvo {

// A box drawn by its style name ("funkyGreenBox", "funkyGrayBox",
// "shopItemRendererGradientSelectedBackground"): the background and border of the kit's
// canvas, no border with "borderStyle" "none".
class BackgroundContainer : public uikit::Canvas {
public:
    BackgroundContainer() = default;
    explicit BackgroundContainer(const Text& styleName) { setStyleName(styleName); }
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

using BackgroundContainerPtr = std::shared_ptr<BackgroundContainer>;

}  // namespace kalvo
