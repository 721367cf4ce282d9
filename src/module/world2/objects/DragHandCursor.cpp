/*
 * Each call draws a new shape.
 */
#include "module/world2/objects/RoomDisplayInterfaces.h"
#include "platform/display/Shape.h"

namespace kalvo {

platform::DisplayObjectPtr dragHandCursor() {
    auto hand = std::make_shared<platform::Shape>();
    auto& g = hand->graphics();
    g.lineStyle(1, 0x000000);
    g.beginFill(0xFFFFFF);
    // The fingers start at x 2, 6, 10 and 14 and end at 18, the palm's right edge.
    for (int i = 0; i < 4; ++i) g.drawRoundRect(2 + i * 4, 0, 4, 9, 4);
    g.drawRoundRect(2, 6, 16, 10, 6);
    g.drawRoundRect(-2, 7, 6, 4, 4);
    g.endFill();
    return hand;
}

}  // namespace kalvo
