#include "framework/games/view/GamesSiegerPokal.h"

#include <memory>

#include "platform/display/BitmapData.h"

namespace kalvo {

namespace {

BitmapDataPtr cupPicture() {
    constexpr int w = GamesSiegerPokal::WIDTH, h = GamesSiegerPokal::HEIGHT;
    auto data = std::make_shared<BitmapData>(w, h, true, 0x00000000);
    // The bowl narrows row by row from its rim down to the stem.
    for (int y = 4; y < 36; ++y) {
        const double half = 20 - (y - 4) * 0.4;
        data->fillRect(Rectangle{w / 2.0 - half, static_cast<double>(y), 2 * half, 1}, GamesSiegerPokal::GOLD);
    }
    // The handles, the stem and the foot.
    data->fillRect(Rectangle{4, 8, 6, 16}, GamesSiegerPokal::GOLD);
    data->fillRect(Rectangle{w - 10.0, 8, 6, 16}, GamesSiegerPokal::GOLD);
    data->fillRect(Rectangle{w / 2.0 - 4, 36, 8, 18}, GamesSiegerPokal::GOLD);
    data->fillRect(Rectangle{w / 2.0 - 18, 54, 36, 6}, GamesSiegerPokal::GOLD);
    data->fillRect(Rectangle{w / 2.0 - 22, 60, 44, 10}, GamesSiegerPokal::FOOT);
    return data;
}

}  // namespace

GamesSiegerPokal::GamesSiegerPokal() : Bitmap(cupPicture()) {}

}  // namespace kalvo
