#pragma once

#include <array>
#include <cstdint>
#include <variant>
#include <vector>

namespace kalvo::platform {

// Filters are data: the display list keeps them, the renderer applies them in order.
struct BlurFilter {
    double blurX = 4;
    double blurY = 4;
    int quality = 1;  // box-blur passes, 1 to 15
};

struct GlowFilter {
    uint32_t color = 0xFF0000;
    double alpha = 1;
    double blurX = 6;
    double blurY = 6;
    double strength = 2;
    int quality = 1;
    bool inner = false;
    bool knockout = false;
};

struct DropShadowFilter {
    double distance = 4;
    double angle = 45;  // degrees
    uint32_t color = 0;
    double alpha = 1;
    double blurX = 4;
    double blurY = 4;
    double strength = 1;
    int quality = 1;
    bool inner = false;
    bool knockout = false;
    bool hideObject = false;
};

// A 4 x 5 matrix over unmultiplied channels (R, G, B, A rows; offsets in 0..255 units).
struct ColorMatrixFilter {
    std::array<double, 20> matrix = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
};

using BitmapFilter = std::variant<BlurFilter, GlowFilter, DropShadowFilter, ColorMatrixFilter>;
using FilterList = std::vector<BitmapFilter>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::BitmapFilter;
using platform::BlurFilter;
using platform::ColorMatrixFilter;
using platform::DropShadowFilter;
using platform::FilterList;
using platform::GlowFilter;
}  // namespace kalvo
