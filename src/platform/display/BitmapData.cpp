/*
 * Holds an image as premultiplied ARGB words in one row-major vector and converts at the edges:
 * colours coming in pass through premultiply, colours going out through unpremultiply. Region
 * methods first cut their rectangle with clip and leave without touching version_ when nothing
 * remains. Methods that write pixels raise version_, which is how a cache learns that its copy is
 * stale. On an opaque bitmap the drawing methods force alpha to 255 before storing.
 */
#include "platform/display/BitmapData.h"

#include <algorithm>
#include <cmath>

#include "platform/value/Error.h"

namespace kalvo::platform {

namespace {
uint32_t channel(uint32_t argb, int shift) {
    return (argb >> shift) & 0xFF;
}
}  // namespace

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fillColor)
    : width_(width), height_(height), transparent_(transparent) {
    // The pixel limit itself is excluded: 4096 x 4096 is exactly kMaxPixels and throws, while 8191
    // x 2048 passes.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        int64_t(width) * int64_t(height) >= kMaxPixels)
        throw Error("Invalid BitmapData.");
    if (!transparent_) fillColor |= 0xFF000000;
    pixels_.assign(std::size_t(width) * std::size_t(height), premultiply(fillColor));
}

uint32_t BitmapData::premultiply(uint32_t argb) {
    uint32_t a = argb >> 24;
    if (a == 255) return argb;
    // Colour under zero alpha is dropped here, so a fully transparent pixel is stored as 0
    // whatever its RGB was.
    if (a == 0) return 0;
    // Adding 127 rounds to nearest. Red 200 at alpha 128 gives 25727 / 255 = 100; unpremultiply
    // turns that into 25564 / 128 = 199, so a round trip can lose a step.
    auto m = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (m(channel(argb, 16)) << 16) | (m(channel(argb, 8)) << 8) | m(channel(argb, 0));
}

uint32_t BitmapData::unpremultiply(uint32_t p) {
    uint32_t a = p >> 24;
    if (a == 255) return p;
    if (a == 0) return 0;
    // The cap matters when a stored channel exceeds its alpha, which raw writes through data() can
    // cause: 20 at alpha 10 would give 510 and spill into the next channel.
    auto u = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (u(channel(p, 16)) << 16) | (u(channel(p, 8)) << 8) | u(channel(p, 0));
}

uint32_t BitmapData::getPixel32(int x, int y) const {
    // Outside the bitmap the answer is 0, the same as for a fully transparent pixel, so callers
    // cannot tell the two apart.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return unpremultiply(pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)]);
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    if (!transparent_) argb |= 0xFF000000;
    pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] = premultiply(argb);
    ++version_;
}

// Keeps the alpha already stored at the pixel. Where that alpha is 0 the new colour vanishes in
// premultiply; outside the bitmap nothing is written.
void BitmapData::setPixel(int x, int y, uint32_t rgb) {
    uint32_t a = getPixel32(x, y) >> 24;
    setPixel32(x, y, (a << 24) | (rgb & 0xFFFFFF));
}

bool BitmapData::clip(const Rectangle& r, int& x0, int& y0, int& x1, int& y1) const {
    // std::clamp lets NaN through and converting NaN to int is undefined, so non-finite input
    // stops here, with the outputs left unset.
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height)) return false;
    // Both edges are floored, then clamped while still doubles so that huge values fit an int.
    // With x = 1.5 and width = 2 the edges are 1 and 3, covering columns 1 and 2. The right and
    // bottom edges are exclusive, and a negative size ends up as an empty region.
    x0 = int(std::clamp(std::floor(r.x), 0.0, double(width_)));
    y0 = int(std::clamp(std::floor(r.y), 0.0, double(height_)));
    x1 = int(std::clamp(std::floor(r.x + r.width), 0.0, double(width_)));
    y1 = int(std::clamp(std::floor(r.y + r.height), 0.0, double(height_)));
    return x1 > x0 && y1 > y0;
}

void BitmapData::fillRect(const Rectangle& r, uint32_t argb) {
    int x0, y0, x1, y1;
    if (!clip(r, x0, y0, x1, y1)) return;
    if (!transparent_) argb |= 0xFF000000;
    uint32_t p = premultiply(argb);
    for (int y = y0; y < y1; ++y)
        std::fill(pixels_.begin() + std::ptrdiff_t(y) * width_ + x0, pixels_.begin() + std::ptrdiff_t(y) * width_ + x1,
                  p);
    ++version_;
}

void BitmapData::copyPixels(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                            bool mergeAlpha) {
    int sx0, sy0, sx1, sy1;
    if (!source.clip(sourceRect, sx0, sy0, sx1, sy1)) return;
    // Whole pixels: the copy never resamples.
    int dx = int(std::floor(destPoint.x)) + (sx0 - int(std::floor(sourceRect.x)));
    // Whatever clip cut off the top or left moves the target by the same amount. With sourceRect.y
    // = -3 and destPoint.y = 10, sy0 is 0 and the first row lands on 13.
    int dy = int(std::floor(destPoint.y)) + (sy0 - int(std::floor(sourceRect.y)));
    // Rows are read before written, so copying within one bitmap is safe.
    std::vector<uint32_t> row;
    for (int y = sy0; y < sy1; ++y) {
        int ty = dy + (y - sy0);
        if (ty < 0 || ty >= height_) continue;
        row.assign(source.pixels_.begin() + std::ptrdiff_t(y) * source.width_ + sx0,
                   source.pixels_.begin() + std::ptrdiff_t(y) * source.width_ + sx1);
        for (int x = sx0; x < sx1; ++x) {
            int tx = dx + (x - sx0);
            if (tx < 0 || tx >= width_) continue;
            uint32_t s = row[std::size_t(x - sx0)];
            uint32_t& d = pixels_[std::size_t(ty) * std::size_t(width_) + std::size_t(tx)];
            // An opaque source pixel hides what is below, so merging it equals a plain copy.
            if (!mergeAlpha || (s >> 24) == 255) {
                d = s;
            } else {
                // Source-over on premultiplied values needs no division by alpha. A source channel
                // of 100 at alpha 128 over 200 gives 100 + (200 * 127 + 127) / 255 = 200. The cap
                // stops a sum above 255 from carrying into the neighbouring channel.
                uint32_t inv = 255 - (s >> 24), out = 0;
                for (int sh = 0; sh < 32; sh += 8)
                    out |= std::min<uint32_t>(255, channel(s, sh) + (channel(d, sh) * inv + 127) / 255) << sh;
                d = out;
            }
            // An opaque target takes the unmultiplied colour at full alpha; a fully transparent
            // source pixel copied without merging therefore becomes black.
            if (!transparent_) d = premultiply(unpremultiply(d) | 0xFF000000);
        }
    }
    ++version_;
}

void BitmapData::copyChannel(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                             uint32_t sourceChannel, uint32_t destChannel) {
    auto shiftOf = [](uint32_t ch) {
        switch (ch) {
            case 1:
                return 16;
            case 2:
                return 8;
            case 4:
                return 0;
            case 8:
                return 24;
            default:
                return -1;
        }
    };
    int ss = shiftOf(sourceChannel), ds = shiftOf(destChannel);
    // Only single channel bits are accepted, so a combination such as 3 throws, even if the
    // rectangle is empty.
    if (ss < 0 || ds < 0) throw Error("Invalid channel.");
    if (ds == 24 && !transparent_) return;
    int sx0, sy0, sx1, sy1;
    if (!source.clip(sourceRect, sx0, sy0, sx1, sy1)) return;
    int dx = int(std::floor(destPoint.x)) + (sx0 - int(std::floor(sourceRect.x)));
    int dy = int(std::floor(destPoint.y)) + (sy0 - int(std::floor(sourceRect.y)));
    // All source values are collected before the first write, so overlapping regions of one bitmap
    // still read the original values.
    std::vector<uint32_t> values(std::size_t(sx1 - sx0) * std::size_t(sy1 - sy0));
    for (int y = sy0; y < sy1; ++y)
        for (int x = sx0; x < sx1; ++x)
            values[std::size_t(y - sy0) * std::size_t(sx1 - sx0) + std::size_t(x - sx0)] =
                channel(source.getPixel32(x, y), ss);
    for (int y = sy0; y < sy1; ++y) {
        for (int x = sx0; x < sx1; ++x) {
            int tx = dx + (x - sx0), ty = dy + (y - sy0);
            if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) continue;
            uint32_t v = getPixel32(tx, ty);
            // The channel is replaced in unmultiplied form, so a new alpha rescales the stored
            // colours. Writing 0x55 to green (ds = 8) turns 0xFF102030 into 0xFF105530.
            v = (v & ~(0xFFu << ds)) |
                (values[std::size_t(y - sy0) * std::size_t(sx1 - sx0) + std::size_t(x - sx0)] << ds);
            pixels_[std::size_t(ty) * std::size_t(width_) + std::size_t(tx)] = premultiply(v);
        }
    }
    ++version_;
}

void BitmapData::colorTransform(const Rectangle& r, const ColorTransform& ct) {
    int x0, y0, x1, y1;
    if (!clip(r, x0, y0, x1, y1)) return;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            uint32_t& p = pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
            // The transform is given unmultiplied colour, and its result is taken as unmultiplied
            // too.
            uint32_t v = ct.apply(unpremultiply(p));
            if (!transparent_) v |= 0xFF000000;
            p = premultiply(v);
        }
    }
    ++version_;
}

Rectangle BitmapData::getColorBoundsRect(uint32_t mask, uint32_t color, bool findColor) const {
    // The box starts inside out, so the first matching pixel sets all four sides; r stays -1 when
    // none qualifies.
    int l = width_, t = height_, r = -1, b = -1;
    // Alpha is stored as it is: a mask of alpha alone needs no unmultiplying.
    const bool alphaOnly = (mask & 0x00FFFFFF) == 0;
    for (int y = 0; y < height_; ++y) {
        const uint32_t* row = pixels_.data() + std::size_t(y) * std::size_t(width_);
        for (int x = 0; x < width_; ++x) {
            const uint32_t pixel = alphaOnly ? row[x] : getPixel32(x, y);
            // The mask is applied to color as well, so bits of color outside the mask have no
            // effect.
            bool match = (pixel & mask) == (color & mask);
            if (match != findColor) continue;
            l = std::min(l, x);
            r = std::max(r, x);
            t = std::min(t, y);
            b = std::max(b, y);
        }
    }
    if (r < 0) return {};
    // l, t, r and b are inclusive, hence the + 1: columns 3 to 5 make a width of 3.
    return {double(l), double(t), double(r - l + 1), double(b - t + 1)};
}

std::shared_ptr<BitmapData> BitmapData::clone() const {
    auto c = std::make_shared<BitmapData>(width_, height_, transparent_, 0);
    // Stored words are copied as they are, avoiding another rounding. The copy's version_ starts
    // at 0, so versions are not comparable between bitmaps.
    c->pixels_ = pixels_;
    return c;
}

std::vector<uint32_t> BitmapData::getPixels(const Rectangle& r) const {
    std::vector<uint32_t> out;
    int x0, y0, x1, y1;
    if (!clip(r, x0, y0, x1, y1)) return out;
    out.reserve(std::size_t(x1 - x0) * std::size_t(y1 - y0));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) out.push_back(getPixel32(x, y));
    return out;
}

void BitmapData::setPixels(const Rectangle& r, const std::vector<uint32_t>& argb) {
    int x0, y0, x1, y1;
    if (!clip(r, x0, y0, x1, y1)) return;
    // Values are matched to the clipped region, not to r: a rectangle 4 wide at x = -1 consumes 3
    // values per row. Surplus values are ignored; on a shortage, the pixels already written stay
    // written when the error is thrown.
    std::size_t i = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1 && i < argb.size(); ++x) setPixel32(x, y, argb[i++]);
    // Fewer values than pixels is the caller's error, told rather than read past.
    if (i < std::size_t(x1 - x0) * std::size_t(y1 - y0)) throw Error("End of file was encountered.");
}

// Clears the pixels but keeps the size and the storage, so later calls still work, on zeroed
// pixels.
void BitmapData::dispose() {
    std::fill(pixels_.begin(), pixels_.end(), 0u);
    ++version_;
}

}  // namespace kalvo::platform
