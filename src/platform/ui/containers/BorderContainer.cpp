/*
 * Draws a container's background and border from explicit fills or, where none is set, from
 * styles. borderWeight() feeds both the insets in borderMetrics() and the drawn frame, so the
 * content area and the visible border agree.
 */
#include "platform/ui/containers/BorderContainer.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/containers/ClassInfoFor.h"
#include "platform/ui/skins/ProgrammaticSkin.h"

namespace kalvo::platform {

void BorderContainer::setBackgroundFill(std::optional<SkinFill> fill) {
    backgroundFill_ = std::move(fill);
    invalidateDisplayList();
}

void BorderContainer::setBorderStroke(std::optional<SkinFill> stroke) {
    borderStroke_ = std::move(stroke);
    invalidateSize();
    invalidateDisplayList();
}

// Only a boolean false hides the border; an unset or non-boolean style leaves it on. Negative, NaN
// and infinite weights become 0.
double BorderContainer::borderWeight() const {
    Value visible = getStyle("borderVisible");
    if (visible.isBool() && !visible.asBool()) return 0;
    const double w = getStyleNumber("borderWeight", 1);
    return std::isfinite(w) ? std::max(0.0, w) : 0;
}

EdgeMetrics BorderContainer::borderMetrics() const {
    const double w = borderWeight();
    return {w, w, w, w};
}

void BorderContainer::drawBackground(double w, double h) {
    Graphics& g = graphics();
    g.clear();
    const CornerRadii radii = skinCornerRadii(*this);
    drawRoundRect(g, 0, 0, w, h, radii,
                  backgroundFill_ ? *backgroundFill_ : skinFillFromStyles(*this, "backgroundColor", "backgroundAlpha"));
    SkinFill border = borderStroke_ ? *borderStroke_ : skinFillFromStyles(*this, "borderColor", "borderAlpha");
    // Also reached when an explicit stroke is set but empty: the border then turns black rather
    // than vanishing.
    if (border.empty()) border = SkinFill::solid(0);
    drawFrame(g, 0, 0, w, h, radii, borderWeight(), border);
}

}  // namespace kalvo::platform
