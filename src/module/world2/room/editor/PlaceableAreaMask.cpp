#include <algorithm>
#include <cmath>

#include "module/world2/room/editor/World2RoomEditorMediator.h"
#include "platform/display/BitmapData.h"

namespace kalvo {
namespace {

using Polygon = std::vector<std::pair<double, double>>;

// Samples per pixel along each axis. A pixel's coverage is the number of its 16 x 16 sample
// points (at the centres of a regular grid) that lie inside the polygon by the even-odd rule:
// exact and the same on every machine.
constexpr int kSamples = 16;
constexpr int kFull = kSamples * kSamples;

// Coverage counts (0 to 256) of the pixels of the window [x0, x1) x [y0, y1), row by row.
std::vector<uint16_t> coverage(const Polygon& polygon, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const int32_t width = x1 - x0;
    const int32_t height = y1 - y0;
    std::vector<uint16_t> counts(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    if (width <= 0 || height <= 0 || polygon.size() < 3) return counts;
    std::vector<double> crossings;
    std::vector<int32_t> full(static_cast<std::size_t>(width) + 1);
    const int64_t firstSample = static_cast<int64_t>(x0) * kSamples;
    const int64_t lastSample = static_cast<int64_t>(x1) * kSamples;
    for (int32_t py = y0; py < y1; ++py) {
        uint16_t* row = counts.data() + static_cast<std::size_t>(py - y0) * static_cast<std::size_t>(width);
        std::fill(full.begin(), full.end(), 0);
        for (int k = 0; k < kSamples; ++k) {
            const double y = py + (k + 0.5) / kSamples;
            crossings.clear();
            for (std::size_t i = 0; i < polygon.size(); ++i) {
                const auto& [ax, ay] = polygon[i];
                const auto& [bx, by] = polygon[(i + 1) % polygon.size()];
                if (ay == by) continue;
                // Half-open in y, so a vertex on the sample line counts once.
                if ((y >= ay && y < by) || (y >= by && y < ay))
                    crossings.push_back(ax + (y - ay) * (bx - ax) / (by - ay));
            }
            std::sort(crossings.begin(), crossings.end());
            for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
                // The samples s with centre (s + 0.5) / 16 in [left, right).
                int64_t from = static_cast<int64_t>(std::ceil(crossings[i] * kSamples - 0.5));
                int64_t to = static_cast<int64_t>(std::ceil(crossings[i + 1] * kSamples - 0.5));
                from = std::max(from, firstSample);
                to = std::min(to, lastSample);
                if (from >= to) continue;
                const int64_t firstPixel = from / kSamples;
                const int64_t lastPixel = (to - 1) / kSamples;
                if (firstPixel == lastPixel) {
                    row[firstPixel - x0] = static_cast<uint16_t>(row[firstPixel - x0] + (to - from));
                    continue;
                }
                row[firstPixel - x0] =
                    static_cast<uint16_t>(row[firstPixel - x0] + ((firstPixel + 1) * kSamples - from));
                row[lastPixel - x0] = static_cast<uint16_t>(row[lastPixel - x0] + (to - lastPixel * kSamples));
                ++full[static_cast<std::size_t>(firstPixel + 1 - x0)];
                --full[static_cast<std::size_t>(lastPixel - x0)];
            }
        }
        int32_t run = 0;
        for (int32_t px = 0; px < width; ++px) {
            run += full[static_cast<std::size_t>(px)];
            row[px] = static_cast<uint16_t>(row[px] + run * kSamples);
        }
    }
    return counts;
}

Polygon finitePoints(const Polygon& points) {
    Polygon kept;
    kept.reserve(points.size());
    for (const auto& p : points)
        if (std::isfinite(p.first) && std::isfinite(p.second)) kept.push_back(p);
    return kept;
}

int32_t paddedExtent(const Polygon& polygon, bool xAxis) {
    double largest = 0;
    for (const auto& [x, y] : polygon) largest = std::max(largest, xAxis ? x : y);
    // Beyond the limits anyway; kept from overflowing.
    largest = std::min(largest, 1e9);
    return static_cast<int32_t>(std::trunc(largest)) + PlaceableAreaMask::PADDING;
}

}  // namespace

PlaceableAreaMask PlaceableAreaMask::build(const Polygon& points) {
    const Polygon polygon = finitePoints(points);
    PlaceableAreaMask mask;
    mask.maxX_ = paddedExtent(polygon, true);
    mask.maxY_ = paddedExtent(polygon, false);
    if (mask.maxX_ > MAX_SIDE || mask.maxY_ > MAX_SIDE || static_cast<int64_t>(mask.maxX_) * mask.maxY_ > MAX_PIXELS)
        return mask;
    const auto counts = coverage(polygon, 0, 0, mask.maxX_, mask.maxY_);
    mask.alpha_.resize(counts.size());
    // The green channel of the polygon (green 1) painted over the margin (green 255), as alpha.
    for (std::size_t i = 0; i < counts.size(); ++i)
        mask.alpha_[i] = static_cast<uint8_t>((255 * kFull - 254 * counts[i] + kFull / 2) / kFull);
    return mask;
}

uint8_t PlaceableAreaMask::alphaAt(int32_t x, int32_t y) const {
    if (!valid() || x < 0 || y < 0 || x >= maxX_ || y >= maxY_) return 255;
    return alpha_[static_cast<std::size_t>(y) * static_cast<std::size_t>(maxX_) + static_cast<std::size_t>(x)];
}

bool PlaceableAreaMask::touchesForbidden(const Polygon& outline) const {
    if (!valid() || outline.size() < 3) return true;
    double left = outline[0].first, right = left, top = outline[0].second, bottom = top;
    for (const auto& [x, y] : outline) {
        if (!std::isfinite(x) || !std::isfinite(y)) return true;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    // Wholly above or left of the room's origin, or at or beyond the mask's far edges.
    if (right <= 0 || bottom <= 0 || left >= maxX_ || top >= maxY_) return true;
    // Only the pixels the outline's picture shares with the mask, both from (0, 0), are compared.
    const int32_t x0 = std::max<int32_t>(0, static_cast<int32_t>(std::floor(left)));
    const int32_t y0 = std::max<int32_t>(0, static_cast<int32_t>(std::floor(top)));
    const int32_t x1 = std::min<int32_t>(maxX_, static_cast<int32_t>(std::ceil(right)));
    const int32_t y1 = std::min<int32_t>(maxY_, static_cast<int32_t>(std::ceil(bottom)));
    const auto counts = coverage(outline, x0, y0, x1, y1);
    const int32_t width = x1 - x0;
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x)
            if (counts[static_cast<std::size_t>(y - y0) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x - x0)] > 0 &&
                forbidden(x, y))
                return true;
    return false;
}

std::shared_ptr<platform::BitmapData> PlaceableAreaMask::toBitmap() const {
    if (!valid()) return nullptr;
    auto picture = std::make_shared<platform::BitmapData>(maxX_, maxY_, true, 0);
    for (int32_t y = 0; y < maxY_; ++y)
        for (int32_t x = 0; x < maxX_; ++x) {
            const uint32_t a = alphaAt(x, y);
            picture->setPixel32(x, y, (a << 24) | (a << 8));
        }
    return picture;
}

}  // namespace kalvo
