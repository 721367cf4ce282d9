/*
 * Cuts the centred square out of a picture and resamples it to several edge lengths.
 * cropImageToSquares fixes the square and the step between target pixels; average then works in
 * coordinates relative to that square, and left and top shift them into the source.
 */
#include "uikit/view/images/ImageCropper.h"

#include <algorithm>
#include <cmath>

namespace kalvo {

namespace {

// The premultiplied channels of the source over the square [x0, x1) x [y0, y1), each pixel
// weighted by the part of it that lies inside.
uint32_t average(const BitmapData& source, int left, int top, double x0, double y0, double x1, double y1) {
    double sum[4] = {0, 0, 0, 0};
    double weight = 0;
    const uint32_t* pixels = source.data();
    const int width = source.width();
    for (int y = static_cast<int>(std::floor(y0)); y < static_cast<int>(std::ceil(y1)); ++y) {
        const double wy = std::min(y1, y + 1.0) - std::max(y0, double(y));
        for (int x = static_cast<int>(std::floor(x0)); x < static_cast<int>(std::ceil(x1)); ++x) {
            // The overlap in x times the overlap in y, at most 1 for a whole pixel.
            const double w = wy * (std::min(x1, x + 1.0) - std::max(x0, double(x)));
            if (w <= 0) continue;
            const uint32_t p = pixels[(top + y) * width + left + x];
            for (int c = 0; c < 4; ++c) sum[c] += w * ((p >> (8 * c)) & 0xFF);
            weight += w;
        }
    }
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
        // Dividing by the summed weight also makes enlarging work, where a target pixel covers
        // less than one source pixel.
        const double v = weight > 0 ? sum[c] / weight : 0;
        out |= static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L)) << (8 * c);
    }
    return out;
}

}  // namespace

std::vector<std::shared_ptr<BitmapData>> ImageCropper::cropImageToSquares(const BitmapData& picture,
                                                                          const std::vector<int>& sizes) {
    std::vector<std::shared_ptr<BitmapData>> out;
    const int side = std::min(picture.width(), picture.height());
    if (side <= 0) return out;
    // An odd surplus loses its extra pixel on the right or at the bottom: 101 x 60 drops 20
    // columns on the left and 21 on the right.
    const int left = (picture.width() - side) / 2;
    const int top = (picture.height() - side) / 2;
    for (int size : sizes) {
        // A skipped length leaves no gap, so {40, 0, 20} gives two squares and the second is 20
        // wide.
        if (size < 1) continue;
        auto square = std::make_shared<BitmapData>(size, size, picture.transparent(), 0);
        // Source pixels per target pixel. From 60 to 40 it is 1.5, so target column 1 covers 1.5
        // to 3: half of source column 1 and the whole of column 2.
        const double step = double(side) / size;
        uint32_t* target = square->data();
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                target[y * size + x] = average(picture, left, top, x * step, y * step, (x + 1) * step, (y + 1) * step);
        // Comes after the last write through the raw pointer.
        square->touch();
        out.push_back(std::move(square));
    }
    return out;
}

}  // namespace kalvo
