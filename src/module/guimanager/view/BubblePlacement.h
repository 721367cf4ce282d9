#pragma once

#include <string_view>

#include "platform/geom/Rectangle.h"
#include "platform/ui/UIComponent.h"

namespace kalvo {

// The alignment styles bubbles place themselves by: "horizontalAlign" ("left" when unset),
// "verticalAlign" ("top" when unset) and the offsets, as whole pixels (fraction cut; with
// scaled, each offset is multiplied by the bubble's scale before the cut).
struct BubbleAlignment {
    Text horizontal;
    Text vertical;
    double dx = 0;
    double dy = 0;
    static BubbleAlignment of(const UIComponent& bubble, bool scaled = false);
};

// Inside the room view, a bubble's scale becomes 1 / the room's zoom, so the bubble keeps its
// screen size; elsewhere nothing changes.
void undoRoomZoom(UIComponent& bubble);

// x by the horizontal alignment, beside the owner's bounds r, for a bubble w wide; x for an
// alignment that is none of the five.
double horizontalPosition(std::string_view align, const platform::Rectangle& r, double dx, double w, double x);
// y by the vertical alignment for a bubble h high; y for an alignment that is none of the five.
double verticalPosition(std::string_view align, const platform::Rectangle& r, double dy, double h, double y);
// y by the vertical alignment around the middle of a screen screenHeight high.
double centeredVerticalPosition(std::string_view align, double screenHeight, double h, double y);

}  // namespace kalvo
