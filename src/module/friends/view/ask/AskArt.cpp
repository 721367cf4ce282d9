#include "module/friends/view/ask/AskArt.h"

#include <cmath>
#include <memory>

#include "platform/display/BitmapData.h"

namespace kalvo {

namespace {

constexpr uint32_t kOpaque = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// Each pixel whose centre lies in the ring between the radii gets the colour the angle picks.
template <class ColourAt>
BitmapDataPtr ring(int size, double inner, double outer, ColourAt colourAt) {
    auto data = std::make_shared<BitmapData>(size, size, true, 0x00000000);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double dx = x + 0.5 - size / 2.0, dy = y + 0.5 - size / 2.0;
            const double r = std::sqrt(dx * dx + dy * dy);
            if (r >= inner && r <= outer) data->setPixel32(x, y, colourAt(std::atan2(dy, dx)));
        }
    return data;
}

BitmapDataPtr buoyPicture() {
    // Four red quarters and four white ones around the hole.
    return ring(HelpBuoy::SIZE, 4.5, 10, [](double angle) {
        const int eighth = static_cast<int>(std::floor((angle + M_PI) / (M_PI / 4)));
        return eighth % 2 ? kWhite : (kOpaque | HelpBuoy::RED);
    });
}

BitmapDataPtr clockPicture() {
    auto data = ring(CooldownClock::SIZE, 0, 10, [](double) { return kOpaque | CooldownClock::FACE; });
    // The hands: up to twelve and across to three.
    data->fillRect(Rectangle{9, 3, 2, 8}, kWhite);
    data->fillRect(Rectangle{9, 9, 6, 2}, kWhite);
    return data;
}

}  // namespace

HelpBuoy::HelpBuoy() : Bitmap(buoyPicture()) {}

CooldownClock::CooldownClock() : Bitmap(clockPicture()) {}

}  // namespace kalvo
