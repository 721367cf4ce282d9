/*
 * Builds the arrow once from two fills of the same path, the dark one first and a smaller yellow
 * one over it, and makes the shape the content of frame 1.
 */
#include "uikit/view/images/YellowArrow.h"

#include "platform/display/Shape.h"
#include "platform/ui/containers/ClassInfoFor.h"

namespace kalvo {

namespace {

// The outline of the arrow scaled toward its centre line by inset (0: the outer outline).
void arrowPath(Graphics& g, double inset) {
    const double half = YellowArrow::WIDTH / 2, shaft = YellowArrow::WIDTH / 6, head = YellowArrow::LENGTH * 0.45;
    // With inset 2 the tip moves from y = 0 to 4, the head's corners from x = 15 to 11 and the
    // shaft's sides from 5 to 3.
    g.moveTo(0, inset * 2);
    g.lineTo(half - inset * 2, head - inset);
    g.lineTo(shaft - inset, head - inset);
    g.lineTo(shaft - inset, YellowArrow::LENGTH - inset);
    g.lineTo(-shaft + inset, YellowArrow::LENGTH - inset);
    g.lineTo(-shaft + inset, head - inset);
    g.lineTo(-half + inset * 2, head - inset);
    g.lineTo(0, inset * 2);
}

}  // namespace

YellowArrow::YellowArrow() {
    auto shape = std::make_shared<platform::Shape>();
    Graphics& g = shape->graphics();
    g.beginFill(OUTLINE_COLOR);
    arrowPath(g, 0);
    g.endFill();
    g.beginFill(COLOR);
    arrowPath(g, 2);
    g.endFill();
    clip()->setFrameContent(1, {shape});
}

}  // namespace kalvo
