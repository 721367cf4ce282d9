#include "uikit/view/images/GreenChecker20x20.h"

#include <memory>

#include "platform/display/BitmapData.h"

namespace kalvo {

namespace {

constexpr uint32_t kBadge = 0xFF3FA535;
constexpr uint32_t kTick = 0xFFFFFFFF;

BitmapDataPtr checkerPicture() {
    constexpr int size = GreenChecker20x20::SIZE;
    auto data = std::make_shared<BitmapData>(size, size, true, 0x00000000);
    // The badge: every pixel whose centre lies inside the circle.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double dx = x + 0.5 - size / 2.0, dy = y + 0.5 - size / 2.0;
            if (dx * dx + dy * dy <= (size / 2.0) * (size / 2.0)) data->setPixel32(x, y, kBadge);
        }
    // The tick: a short stroke down to (8, 14), then a long one up to (15, 6), two pixels thick.
    for (double i = 0; i <= 4; ++i) data->fillRect(Rectangle{4 + i, 10 + i, 2, 2}, kTick);
    for (double i = 0; i <= 7; ++i) data->fillRect(Rectangle{8 + i, 14 - i, 2, 2}, kTick);
    return data;
}

}  // namespace

GreenChecker20x20::GreenChecker20x20() : Bitmap(checkerPicture()) {}

}  // namespace kalvo
