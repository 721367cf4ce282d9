#pragma once

#include <algorithm>
#include <cstdint>

namespace kalvo::platform {

// Per-channel multiply then add (offsets in 0..255 units), applied to unmultiplied colour.
struct ColorTransform {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    bool isIdentity() const {
        return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && alphaMultiplier == 1 &&
               redOffset == 0 && greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
    }
    // Only alpha is scaled: the renderer paints with an alpha instead of touching pixels.
    bool onlyAlpha() const {
        return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && redOffset == 0 &&
               greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
    }
    // The colour as 0xRRGGBB; setting it makes the transform paint that solid colour.
    uint32_t color() const {
        auto ch = [](double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 255.0)); };
        return (ch(redOffset) << 16) | (ch(greenOffset) << 8) | ch(blueOffset);
    }
    void setColor(uint32_t rgb) {
        redMultiplier = greenMultiplier = blueMultiplier = 0;
        redOffset = (rgb >> 16) & 0xFF;
        greenOffset = (rgb >> 8) & 0xFF;
        blueOffset = rgb & 0xFF;
    }
    // This transform applied after inner: the result of inner, then this.
    ColorTransform concatInner(const ColorTransform& inner) const {
        ColorTransform r;
        r.redMultiplier = redMultiplier * inner.redMultiplier;
        r.greenMultiplier = greenMultiplier * inner.greenMultiplier;
        r.blueMultiplier = blueMultiplier * inner.blueMultiplier;
        r.alphaMultiplier = alphaMultiplier * inner.alphaMultiplier;
        r.redOffset = redOffset + redMultiplier * inner.redOffset;
        r.greenOffset = greenOffset + greenMultiplier * inner.greenOffset;
        r.blueOffset = blueOffset + blueMultiplier * inner.blueOffset;
        r.alphaOffset = alphaOffset + alphaMultiplier * inner.alphaOffset;
        return r;
    }
    // Adds second's effect on top of this one (second applied after this).
    void concat(const ColorTransform& second) { *this = second.concatInner(*this); }

    // Channels 0..255, unmultiplied.
    static uint8_t clampChannel(double v) { return static_cast<uint8_t>(std::clamp(v + 0.5, 0.0, 255.0)); }
    uint8_t red(double v) const { return clampChannel(v * redMultiplier + redOffset); }
    uint8_t green(double v) const { return clampChannel(v * greenMultiplier + greenOffset); }
    uint8_t blue(double v) const { return clampChannel(v * blueMultiplier + blueOffset); }
    uint8_t alpha(double v) const { return clampChannel(v * alphaMultiplier + alphaOffset); }
    // An unmultiplied 0xAARRGGBB through this transform.
    uint32_t apply(uint32_t argb) const {
        return (uint32_t(alpha((argb >> 24) & 0xFF)) << 24) | (uint32_t(red((argb >> 16) & 0xFF)) << 16) |
               (uint32_t(green((argb >> 8) & 0xFF)) << 8) | blue(argb & 0xFF);
    }
    friend bool operator==(const ColorTransform&, const ColorTransform&) = default;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::ColorTransform;
}  // namespace kalvo
