#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/display/Graphics.h"

namespace kalvo::platform {

class UIComponent;

// The insets a border takes from its box.
struct EdgeMetrics {
    double left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const EdgeMetrics&, const EdgeMetrics&) = default;
};

// A two-stop linear gradient: colours and opacities at ratios 0 and 1, rotated in degrees.
struct LinearGradient {
    uint32_t startColor = 0, endColor = 0;
    double startAlpha = 1, endAlpha = 1;
    double rotationDegrees = 0;
};

// What the background and border of a box look like; drawn by drawBorderLook.
struct BorderLook {
    // Solid background (when backgroundGradient is not set and backgroundAlpha > 0).
    std::optional<uint32_t> backgroundColor;
    double backgroundAlpha = 1;
    std::optional<LinearGradient> backgroundGradient;
    // The border is drawn inside the box, weight pixels wide; none when weight is 0.
    double borderWeight = 0;
    uint32_t borderColor = 0;
    double borderAlpha = 1;
    std::optional<LinearGradient> borderGradient;
    double cornerRadius = 0;
};

// The look of a container from its border styles: "borderStyle" ("none" or unset: no border),
// "borderThickness", "borderColor", "cornerRadius", "backgroundColor", "backgroundAlpha".
BorderLook borderLookFromStyles(const UIComponent& c);

// The look of a small button (scroll arrows and thumb, close button): a top-to-bottom
// gradient of the two "fillColors" at "fillAlphas" (else "backgroundColor") in a one-pixel
// "borderColor" frame with "cornerRadius" corners.
BorderLook buttonLookFromStyles(const UIComponent& c);

// Clears g and draws the look into a box of w x h at the origin.
void drawBorderLook(Graphics& g, const BorderLook& look, double w, double h);

// A style's value as a colour (numbers only).
std::optional<uint32_t> styleColor(const UIComponent& c, std::string_view name);

}  // namespace kalvo::platform

namespace kalvo {
using platform::BorderLook;
using platform::EdgeMetrics;
using platform::LinearGradient;
}  // namespace kalvo
