#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/display/BitmapData.h"

namespace kalvo::platform::testing {

// The bounds and count of the pixels of a picture that pass a test.
struct PixelBox {
    int count = 0;
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    void add(int x, int y) {
        ++count;
        left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
    }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    double middleX() const { return (left + right) / 2.0; }
};

// The pixels of the region [x0, x1) x [y0, y1) that pass (x1, y1 below 0: to the picture's edge).
template <class Pass>
PixelBox findPixels(const BitmapData& picture, Pass pass, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) {
    PixelBox box;
    if (x1 < 0 || x1 > picture.width()) x1 = picture.width();
    if (y1 < 0 || y1 > picture.height()) y1 = picture.height();
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (pass(picture.getPixel(x, y))) box.add(x, y);
    return box;
}

// Like findPixels, but only the largest group of passing pixels that touch each other (side or
// corner): one drawn thing, not a few stray pixels of a like tone elsewhere on the screen.
template <class Pass>
PixelBox findLargestRegion(const BitmapData& picture, Pass pass, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) {
    if (x1 < 0 || x1 > picture.width()) x1 = picture.width();
    if (y1 < 0 || y1 > picture.height()) y1 = picture.height();
    const int w = std::max(0, x1 - x0), h = std::max(0, y1 - y0);
    // 0: not passing, 1: passing and not yet in a group, 2: in a group.
    std::vector<unsigned char> state(std::size_t(w) * std::size_t(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (pass(picture.getPixel(x0 + x, y0 + y))) state[std::size_t(y) * w + x] = 1;
    PixelBox best;
    std::vector<std::pair<int, int>> todo;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (state[std::size_t(y) * w + x] != 1) continue;
            PixelBox box;
            state[std::size_t(y) * w + x] = 2;
            todo.assign(1, {x, y});
            while (!todo.empty()) {
                const auto [cx, cy] = todo.back();
                todo.pop_back();
                box.add(x0 + cx, y0 + cy);
                for (int ny = cy - 1; ny <= cy + 1; ++ny)
                    for (int nx = cx - 1; nx <= cx + 1; ++nx) {
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        auto& s = state[std::size_t(ny) * w + nx];
                        if (s != 1) continue;
                        s = 2;
                        todo.emplace_back(nx, ny);
                    }
            }
            if (box.count > best.count) best = box;
        }
    return best;
}

}  // namespace kalvo::platform::testing
