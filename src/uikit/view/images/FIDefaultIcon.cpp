#include "uikit/view/images/FIDefaultIcon.h"

#include <memory>

#include "platform/display/BitmapData.h"

namespace kalvo {

namespace {

// A grey tile with a lighter inner square: the shape of an item, without any detail.
BitmapDataPtr iconPicture() {
    constexpr int size = FIDefaultIcon::SIZE;
    auto data = std::make_shared<BitmapData>(size, size, true, 0x00000000);
    data->fillRect(Rectangle{2, 2, size - 4, size - 4}, 0xFF8A8F99);
    data->fillRect(Rectangle{8, 8, size - 16, size - 16}, 0xFFD5D9E0);
    return data;
}

}  // namespace

FIDefaultIcon::FIDefaultIcon() : Bitmap(iconPicture()) {}

}  // namespace kalvo
