#pragma once

#include "platform/display/Sprite.h"

namespace kalvo {

// The direction cursors of window resizing: 22 x 22 pictures of a black double arrow with a
// white rim, through the middle of the square, so they read on any background.
class ResizeCursor : public Sprite {
public:
    static constexpr double SIZE = 22;
    static constexpr uint32_t COLOR = 0x000000;
    static constexpr uint32_t RIM_COLOR = 0xFFFFFF;

protected:
    // Draws one double arrow from (x0, y0) to (x1, y1) in the square's coordinates.
    void drawArrow(double x0, double y0, double x1, double y1);
};

// North-south.
class IconResizeDirectionNS22x22 : public ResizeCursor {
public:
    IconResizeDirectionNS22x22();
};

// North-east to south-west.
class IconResizeDirectionNESW22x22 : public ResizeCursor {
public:
    IconResizeDirectionNESW22x22();
};

// West-east.
class IconResizeDirectionWE22x22 : public ResizeCursor {
public:
    IconResizeDirectionWE22x22();
};

// North-west to south-east.
class IconResizeDirectionNWSE22x22 : public ResizeCursor {
public:
    IconResizeDirectionNWSE22x22();
};

// Every direction: the move cursor.
class IconResizeDirectionAll22x22 : public ResizeCursor {
public:
    IconResizeDirectionAll22x22();
};

}  // namespace kalvo
