#pragma once

#include <vector>

#include "platform/display/DisplayObject.h"

namespace kalvo::platform {

class UIComponent;

// The content's preferred and smallest size (without padding or borders).
struct ContentSize {
    double width = 0, height = 0, minWidth = 0, minHeight = 0;
};

enum class BoxDirection { Vertical, Horizontal };

// How a box places its children: along the direction, gap apart, inside the padding; the
// leftover room on the main axis and on the cross axis is split by the alignments (0: start,
// 0.5: middle, 1: end). Percent sizes share the room the fixed children leave, in proportion,
// within each child's minimum and maximum; percents that add up to less than 100 leave room.
struct BoxSettings {
    BoxDirection direction = BoxDirection::Vertical;
    double gap = 0;
    double paddingLeft = 0, paddingTop = 0, paddingRight = 0, paddingBottom = 0;
    double horizontalAlign = 0, verticalAlign = 0;
};

// The children a container lays out: visible-or-not components that take part in layout.
std::vector<UIComponent*> layoutChildren(const std::vector<DisplayObjectPtr>& children);

ContentSize measureBox(const std::vector<UIComponent*>& children, const BoxSettings& s);
void layoutBox(const std::vector<UIComponent*>& children, const BoxSettings& s, double width, double height);

// Absolute placement with the constraint styles "left", "right", "top", "bottom",
// "horizontalCenter" and "verticalCenter" (offsets in the view), percent sizes of the view
// (less the constraints on that axis), explicit, measured, minimum and maximum sizes.
// Without constraints: children keep their x and y.
ContentSize measureCanvas(const std::vector<UIComponent*>& children, bool constraints = true);
void layoutCanvas(const std::vector<UIComponent*>& children, double width, double height, bool constraints = true);

// Converts an alignment style ("left"/"top", "center"/"middle", "right"/"bottom") to 0, 0.5, 1.
double alignmentOf(const UIComponent& c, std::string_view style);

}  // namespace kalvo::platform
