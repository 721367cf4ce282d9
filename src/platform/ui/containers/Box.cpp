/*
 * Stacks children along one direction by handing them to measureBox and layoutBox. Both passes
 * build their settings afresh from the styles through boxSettings(), so measuring and placing
 * follow the same rules and no cached copy can go stale.
 */
#include "platform/ui/containers/Box.h"

#include "platform/ui/containers/ClassInfoFor.h"

namespace kalvo::platform {

BoxSettings boxSettingsFromStyles(const Container& c, BoxDirection direction) {
    BoxSettings s;
    s.direction = direction;
    // Only the gap along the stacking direction is read; a vertical box ignores "horizontalGap".
    s.gap = c.paddingStyle(direction == BoxDirection::Vertical ? "verticalGap" : "horizontalGap");
    s.paddingLeft = c.paddingStyle("paddingLeft");
    s.paddingTop = c.paddingStyle("paddingTop");
    s.paddingRight = c.paddingStyle("paddingRight");
    s.paddingBottom = c.paddingStyle("paddingBottom");
    s.horizontalAlign = alignmentOf(c, "horizontalAlign");
    s.verticalAlign = alignmentOf(c, "verticalAlign");
    return s;
}

void Box::setDirection(BoxDirection d) {
    if (d == direction_) return;
    direction_ = d;
    // Direction changes the measured size as well as the positions.
    invalidateSize();
    invalidateDisplayList();
}

BoxSettings Box::boxSettings() const {
    return boxSettingsFromStyles(*this, direction_);
}

ContentSize Box::measureContent() {
    return measureBox(contentLayoutChildren(), boxSettings());
}

void Box::layoutContent(double w, double h) {
    layoutBox(contentLayoutChildren(), boxSettings(), w, h);
}

}  // namespace kalvo::platform
