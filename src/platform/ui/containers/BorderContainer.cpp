#include "platform/ui/containers/BorderContainer.h"

#include <algorithm>

#include "platform/ui/containers/ClassInfoFor.h"

namespace kalvo::platform {

const ClassInfo& BorderContainer::classInfoStatic() {
    static const ClassInfo info(componentClassInit<BorderContainer>("BorderContainer", Canvas::classInfoStatic()));
    return info;
}

void BorderContainer::setBackgroundFill(std::optional<LinearGradient> fill) {
    backgroundFill_ = fill;
    invalidateDisplayList();
}

void BorderContainer::setBorderStroke(std::optional<LinearGradient> stroke) {
    borderStroke_ = stroke;
    invalidateSize();
    invalidateDisplayList();
}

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

BorderLook BorderContainer::look() const {
    BorderLook look;
    look.backgroundGradient = backgroundFill_;
    look.backgroundColor = styleColor(*this, "backgroundColor");
    look.backgroundAlpha = getStyleNumber("backgroundAlpha", 1);
    look.borderWeight = borderWeight();
    look.borderGradient = borderStroke_;
    look.borderColor = styleColor(*this, "borderColor").value_or(0);
    look.borderAlpha = getStyleNumber("borderAlpha", 1);
    look.cornerRadius = std::max(0.0, getStyleNumber("cornerRadius", 0));
    return look;
}

void BorderContainer::drawBackground(double w, double h) {
    drawBorderLook(graphics(), look(), w, h);
}

}  // namespace kalvo::platform
