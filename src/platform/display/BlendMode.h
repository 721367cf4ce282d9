#pragma once

namespace kalvo::platform {

// How an object's pixels combine with what lies below; the renderer maps them to its operators.
enum class BlendMode { Normal, Layer, Multiply, Screen, Lighten, Darken, Difference, Add, Subtract, Overlay, Erase };

}  // namespace kalvo::platform

namespace kalvo {
using platform::BlendMode;
}  // namespace kalvo
