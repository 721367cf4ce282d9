/*
 * Draws two 24 by 24 icons in their constructors, each a rounded coloured square with lighter
 * shapes on top, where later fills cover earlier ones.
 */
#include "module/tasks/TaskTabIds.h"

namespace kalvo {

namespace {

constexpr double kSize = 24;

}  // namespace

IconTasks24x24::IconTasks24x24() {
    auto& g = graphics();
    g.beginFill(0xF5A623);
    g.drawRoundRect(0, 0, kSize, kSize, 6);
    g.endFill();
    // Three ticked lines.
    for (int row = 0; row < 3; ++row) {
        // The rows start at 5, 11 and 17, so the last one ends at 20.
        const double y = 5 + row * 6;
        g.beginFill(0xFFFFFF);
        g.drawRect(4, y, 3, 3);
        g.drawRect(9, y, 11, 3);
        g.endFill();
    }
}

IconBadges24x24::IconBadges24x24() {
    auto& g = graphics();
    g.beginFill(0x1ABC9C);
    g.drawRoundRect(0, 0, kSize, kSize, 6);
    g.endFill();
    // The ribbon, then the medal on it.
    g.beginFill(0xFFFFFF);
    g.drawRect(9, 3, 6, 8);
    g.endFill();
    g.beginFill(0xFFDD44);
    // The circle spans 8 to 20 vertically and covers the ribbon's lower end, which reaches 11.
    g.drawCircle(kSize / 2, 14, 6);
    g.endFill();
}

}  // namespace kalvo
