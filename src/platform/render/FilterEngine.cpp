/*
 * Applies a list of filters to a bitmap in place, one after the other, so each works on the result
 * of the one before. Glow and drop shadow share one routine, which blurs a plane of the source's
 * alpha, colours it and combines it with the source. Blurring is repeated box averaging along rows
 * and columns. Pixels are kept premultiplied by alpha, and the colour matrix undoes that for its
 * arithmetic and restores it afterwards. padding() uses the same radius and pass rules as apply(),
 * so the two must change together.
 */
#include "platform/render/FilterEngine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <variant>
#include <vector>

namespace kalvo::platform {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Joins several lambdas into one visitor, so std::visit picks the one for the filter held; a
// filter type without a matching lambda fails to compile.
template <class... F>
struct Overload : F... {
    using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

// A blur of 5 gives radius 2, and a blur below 2 gives 0, which means no blur. The cap of 127
// keeps the box at most 255 pixels wide.
int radiusOf(double blur) {
    return std::clamp(int(std::floor(blur / 2)), 0, 127);
}
int passesOf(int quality) {
    return std::clamp(quality, 1, 15);
}

// One box pass along a line of `n` values with stride `step` on `channels` interleaved bytes.
void boxLine(uint8_t* data, int n, int step, int r, std::vector<uint32_t>& tmp) {
    if (r <= 0 || n <= 1) return;
    const int width = 2 * r + 1;
    for (int ch = 0; ch < 4; ++ch) {
        // The line is copied because results overwrite data while the sliding sum still needs the
        // original values.
        tmp.assign(std::size_t(n), 0);
        for (int i = 0; i < n; ++i) tmp[std::size_t(i)] = data[std::size_t(i) * std::size_t(step) + std::size_t(ch)];
        uint32_t sum = 0;
        // Pixels outside the image count as transparent.
        for (int i = -r; i <= r; ++i)
            if (i >= 0 && i < n) sum += tmp[std::size_t(i)];
        // sum holds the window around i. With r = 1 and the values 0, 0, 255, 0 it is 255 from i =
        // 1 on, and (255 + 1) / 3 writes 85 there; the divisor stays the full width at the edges.
        for (int i = 0; i < n; ++i) {
            data[std::size_t(i) * std::size_t(step) + std::size_t(ch)] =
                uint8_t((sum + uint32_t(width) / 2) / uint32_t(width));
            int out = i - r, in = i + r + 1;
            if (out >= 0) sum -= tmp[std::size_t(out)];
            if (in < n) sum += tmp[std::size_t(in)];
        }
    }
}

// A coverage plane (0..255 per pixel) blurred like the pixels.
void blurPlane(std::vector<uint8_t>& plane, int w, int h, double bx, double by, int passes) {
    BitmapData tmp(w, h, true, 0);
    uint32_t* p = tmp.data();
    // The coverage goes into the alpha byte; boxLine treats the four bytes separately, so the zero
    // colour bytes do not affect it.
    for (std::size_t i = 0; i < plane.size(); ++i) p[i] = uint32_t(plane[i]) << 24;
    FilterEngine::blur(tmp, bx, by, passes);
    for (std::size_t i = 0; i < plane.size(); ++i) plane[i] = uint8_t(p[i] >> 24);
}

uint32_t premultipliedColor(uint32_t rgb, uint32_t alpha) {
    return BitmapData::premultiply((std::min<uint32_t>(alpha, 255) << 24) | (rgb & 0xFFFFFF));
}

// Source-over for premultiplied pixels. A top channel of 128 with alpha 128 over 255 gives 128 +
// (255 * 127 + 127) / 255 = 255. The cap stops a channel from carrying into its neighbour.
uint32_t over(uint32_t top, uint32_t bottom) {
    uint32_t inv = 255 - (top >> 24), out = 0;
    for (int sh = 0; sh < 32; sh += 8)
        out |= std::min<uint32_t>(255, ((top >> sh) & 0xFF) + (((bottom >> sh) & 0xFF) * inv + 127) / 255) << sh;
    return out;
}

// Multiplies all four channels by by / 255, rounded to nearest; 255 leaves the pixel unchanged.
uint32_t scale(uint32_t p, uint32_t by) {
    uint32_t out = 0;
    for (int sh = 0; sh < 32; sh += 8) out |= ((((p >> sh) & 0xFF) * by + 127) / 255) << sh;
    return out;
}

struct GlowSpec {
    uint32_t color;
    double alpha, blurX, blurY, strength;
    int quality;
    bool inner, knockout, hideObject;
    int dx, dy;
};

void glow(BitmapData& bd, const GlowSpec& g) {
    const int w = bd.width(), h = bd.height();
    uint32_t* px = bd.data();
    std::vector<uint8_t> plane(std::size_t(w) * std::size_t(h), 0);
    // The source's coverage, moved by the offset (inverted for an inner glow).
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int sx = x - g.dx, sy = y - g.dy;
            uint32_t a = (sx >= 0 && sy >= 0 && sx < w && sy < h)
                             ? px[std::size_t(sy) * std::size_t(w) + std::size_t(sx)] >> 24
                             : 0;
            plane[std::size_t(y) * std::size_t(w) + std::size_t(x)] = uint8_t(g.inner ? 255 - a : a);
        }
    }
    blurPlane(plane, w, h, g.blurX, g.blurY, passesOf(g.quality));
    const double k = std::max(0.0, g.strength) * std::clamp(g.alpha, 0.0, 1.0);
    for (std::size_t i = 0; i < plane.size(); ++i) {
        uint32_t src = px[i];
        uint32_t srcA = src >> 24;
        // With strength 3 and alpha 0.5, k is 1.5: a coverage of 100 becomes 150, while 200 is
        // capped at 255.
        uint32_t ga = uint32_t(std::min(255.0, plane[i] * k + 0.5));
        if (g.inner) {
            // Inside the object only.
            uint32_t glowPx = premultipliedColor(g.color, (ga * srcA + 127) / 255);
            px[i] = g.knockout || g.hideObject ? glowPx : over(glowPx, src);
        } else {
            uint32_t glowPx = premultipliedColor(g.color, ga);
            if (g.knockout) {
                // The glow shows only where the source does not: an opaque source pixel becomes
                // empty.
                px[i] = scale(glowPx, 255 - srcA);
            } else if (g.hideObject) {
                px[i] = glowPx;
            } else {
                px[i] = over(src, glowPx);
            }
        }
    }
    bd.touch();
}

// Red, green and blue each from itself alone, alpha kept: one table per channel, and opaque
// pixels need no unmultiplying. The tables hold what the general path computes.
bool colorMatrixByTables(BitmapData& bd, const ColorMatrixFilter& f) {
    // Four rows of five: the weights of red, green, blue and alpha, then an offset added to the
    // channel. The weights that mix channels must be zero, and alpha must pass through unchanged.
    const auto& m = f.matrix;
    const bool separable = m[1] == 0 && m[2] == 0 && m[3] == 0 && m[5] == 0 && m[7] == 0 && m[8] == 0 && m[10] == 0 &&
                           m[11] == 0 && m[13] == 0 && m[15] == 0 && m[16] == 0 && m[17] == 0 && m[18] == 1 &&
                           m[19] == 0;
    if (!separable) return false;
    std::array<uint32_t, 256> red{}, green{}, blue{};
    for (uint32_t v = 0; v < 256; ++v) {
        // With m[0] = 1.5 and m[4] = 10, a red of 100 is stored as 160, already shifted into
        // place.
        red[v] = uint32_t(ColorTransform::clampChannel(m[0] * v + m[4])) << 16;
        green[v] = uint32_t(ColorTransform::clampChannel(m[6] * v + m[9])) << 8;
        blue[v] = ColorTransform::clampChannel(m[12] * v + m[14]);
    }
    uint32_t* px = bd.data();
    const std::size_t n = std::size_t(bd.width()) * std::size_t(bd.height());
    for (std::size_t i = 0; i < n; ++i) {
        const uint32_t p = px[i];
        const uint32_t a = p >> 24;
        if (a == 0) continue;  // stays transparent
        const uint32_t u = a == 255 ? p : BitmapData::unpremultiply(p);
        const uint32_t out = (a << 24) | red[(u >> 16) & 0xFF] | green[(u >> 8) & 0xFF] | blue[u & 0xFF];
        px[i] = a == 255 ? out : BitmapData::premultiply(out);
    }
    bd.touch();
    return true;
}

void colorMatrix(BitmapData& bd, const ColorMatrixFilter& f) {
    if (colorMatrixByTables(bd, f)) return;
    uint32_t* px = bd.data();
    const auto& m = f.matrix;
    for (std::size_t i = 0; i < std::size_t(bd.width()) * std::size_t(bd.height()); ++i) {
        uint32_t u = BitmapData::unpremultiply(px[i]);
        double r = (u >> 16) & 0xFF, g = (u >> 8) & 0xFF, b = u & 0xFF, a = u >> 24;
        // k is the index where a matrix row starts, so row(15) computes alpha.
        auto row = [&](int k) {
            return ColorTransform::clampChannel(m[std::size_t(k)] * r + m[std::size_t(k) + 1] * g +
                                                m[std::size_t(k) + 2] * b + m[std::size_t(k) + 3] * a +
                                                m[std::size_t(k) + 4]);
        };
        uint32_t out = (uint32_t(row(15)) << 24) | (uint32_t(row(0)) << 16) | (uint32_t(row(5)) << 8) | row(10);
        px[i] = BitmapData::premultiply(out);
    }
    bd.touch();
}

}  // namespace

void FilterEngine::blur(BitmapData& bd, double blurX, double blurY, int passes) {
    const int w = bd.width(), h = bd.height();
    auto* bytes = reinterpret_cast<uint8_t*>(bd.data());
    std::vector<uint32_t> tmp;
    const int rx = radiusOf(blurX), ry = radiusOf(blurY);
    for (int p = 0; p < passes; ++p) {
        if (rx > 0)
            for (int y = 0; y < h; ++y) boxLine(bytes + std::size_t(y) * std::size_t(w) * 4, w, 4, rx, tmp);
        if (ry > 0)
            for (int x = 0; x < w; ++x) boxLine(bytes + std::size_t(x) * 4, h, w * 4, ry, tmp);
    }
    bd.touch();
}

double FilterEngine::padding(const FilterList& filters) {
    double pad = 0;
    for (const auto& f : filters) {
        // Each pass can spread a pixel by one radius, and the filters' reaches add up. A shadow
        // with blur 6, quality 2 and distance 4 needs 3 * 2 + 4 = 10; inner effects add nothing.
        pad += std::visit(
            Overload{
                [](const BlurFilter& b) { return double(radiusOf(std::max(b.blurX, b.blurY)) * passesOf(b.quality)); },
                [](const GlowFilter& g) {
                    return g.inner ? 0.0 : double(radiusOf(std::max(g.blurX, g.blurY)) * passesOf(g.quality));
                },
                [](const DropShadowFilter& d) {
                    return d.inner ? 0.0
                                   : double(radiusOf(std::max(d.blurX, d.blurY)) * passesOf(d.quality)) +
                                         std::abs(d.distance);
                },
                [](const ColorMatrixFilter&) { return 0.0; },
            },
            f);
    }
    return std::ceil(pad);
}

void FilterEngine::apply(const FilterList& filters, BitmapData& bd) {
    for (const auto& f : filters) {
        std::visit(Overload{
                       [&](const BlurFilter& b) { blur(bd, b.blurX, b.blurY, passesOf(b.quality)); },
                       [&](const GlowFilter& g) {
                           glow(bd, {g.color, g.alpha, g.blurX, g.blurY, g.strength, g.quality, g.inner, g.knockout,
                                     false, 0, 0});
                       },
                       [&](const DropShadowFilter& d) {
                           // cos and sin take radians. Distance 4 at 45 degrees gives about 2.83
                           // on both axes, so the shadow moves by 3 whole pixels each way.
                           double a = d.angle * kPi / 180;
                           glow(bd, {d.color, d.alpha, d.blurX, d.blurY, d.strength, d.quality, d.inner, d.knockout,
                                     d.hideObject, int(std::lround(d.distance * std::cos(a))),
                                     int(std::lround(d.distance * std::sin(a)))});
                       },
                       [&](const ColorMatrixFilter& c) { colorMatrix(bd, c); },
                   },
                   f);
    }
}

}  // namespace kalvo::platform
