#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/BlendMode.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"
#include "platform/value/Object.h"

namespace kalvo::platform {

class DisplayObject;

// Pixels as the renderer keeps them: 32-bit ARGB, premultiplied, one row after another (the
// layout of a cairo ARGB32 image). The get/set methods speak unmultiplied 0xAARRGGBB, so a
// colour read back after a set may differ by rounding at low alpha. An opaque bitmap keeps
// alpha at 255.
class BitmapData : public Object {
public:
    // At most this many pixels a side, and fewer than kMaxPixels in all.
    static constexpr int kMaxSide = 8191;
    static constexpr int64_t kMaxPixels = 16777216;

    // Throws Error("Invalid BitmapData.") for a size outside the limits.
    BitmapData(int width, int height, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    int width() const { return width_; }
    int height() const { return height_; }
    bool transparent() const { return transparent_; }
    Rectangle rect() const { return {0, 0, double(width_), double(height_)}; }

    uint32_t getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFF; }
    uint32_t getPixel32(int x, int y) const;
    void setPixel(int x, int y, uint32_t rgb);
    void setPixel32(int x, int y, uint32_t argb);
    void fillRect(const Rectangle& r, uint32_t argb);
    // Copies a region of source; with mergeAlpha, source pixels are composited over ours.
    void copyPixels(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                    bool mergeAlpha = false);
    // Channels: 1 red, 2 green, 4 blue, 8 alpha.
    void copyChannel(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                     uint32_t sourceChannel, uint32_t destChannel);
    void colorTransform(const Rectangle& r, const ColorTransform& ct);
    // The smallest box of pixels whose (pixel & mask) == color, or != color without findColor.
    Rectangle getColorBoundsRect(uint32_t mask, uint32_t color, bool findColor = true) const;
    std::shared_ptr<BitmapData> clone() const;
    // Unmultiplied 0xAARRGGBB of a region, row by row.
    std::vector<uint32_t> getPixels(const Rectangle& r) const;
    void setPixels(const Rectangle& r, const std::vector<uint32_t>& argb);
    void dispose();

    // Draws a display object (its own space through matrix) onto these pixels. Defined by the
    // renderer (kalvo_platform_render); link it to use this.
    void draw(const DisplayObject& source, const Matrix& matrix = {}, const ColorTransform* ct = nullptr,
              BlendMode blend = BlendMode::Normal, const Rectangle* clipRect = nullptr, bool smoothing = false);

    // Raw premultiplied storage, for the renderer and codecs.
    uint32_t* data() { return pixels_.data(); }
    const uint32_t* data() const { return pixels_.data(); }
    int stride() const { return width_ * 4; }
    // Bumped on every change of pixels, so caches can tell.
    uint64_t version() const { return version_; }
    void touch() { ++version_; }

    static uint32_t premultiply(uint32_t argb);
    static uint32_t unpremultiply(uint32_t pargb);

private:
    // The part of r inside the bitmap, in whole pixels.
    bool clip(const Rectangle& r, int& x0, int& y0, int& x1, int& y1) const;

    int width_;
    int height_;
    bool transparent_;
    std::vector<uint32_t> pixels_;
    uint64_t version_ = 0;
};

using BitmapDataPtr = std::shared_ptr<BitmapData>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::BitmapData;
using platform::BitmapDataPtr;
}  // namespace kalvo
