#include "uikit/view/images/UserroomDefaultPic120.h"

#include <memory>

#include "platform/display/BitmapData.h"

namespace kalvo {

namespace {

// Two walls over a floor, in the kit's muted blues: recognisable as a room at any size.
BitmapDataPtr roomPicture() {
    constexpr int w = UserroomDefaultPic120::WIDTH;
    constexpr int h = UserroomDefaultPic120::HEIGHT;
    auto data = std::make_shared<BitmapData>(w, h, false, 0xFFB9C6D6);
    data->fillRect(Rectangle{0, 0, w / 2, h * 2 / 3}, 0xFFDCE3EC);
    data->fillRect(Rectangle{w / 2, 0, w - w / 2, h * 2 / 3}, 0xFFCBD5E1);
    data->fillRect(Rectangle{0, h * 2 / 3, w, h - h * 2 / 3}, 0xFF8C9DB3);
    return data;
}

}  // namespace

UserroomDefaultPic120::UserroomDefaultPic120() : Bitmap(roomPicture()) {}

}  // namespace kalvo
