/*
 * Gives each component in the layer its size and never touches its position; children that are not
 * components are skipped.
 */
#include "module/world2/room/view/World2RoomLayer.h"

#include <cmath>

namespace kalvo {

void World2RoomLayer::updateDisplayList(double w, double h) {
    for (int i = 0; i < numChildren(); ++i) {
        auto* c = dynamic_cast<UIComponent*>(getChildAt(i).get());
        if (!c) continue;
        // NaN means no percentage is set. At 50 percent in a layer 800 wide a component gets 400.
        const double cw = std::isnan(c->percentWidth()) ? c->getExplicitOrMeasuredWidth() : w * c->percentWidth() / 100;
        const double ch =
            std::isnan(c->percentHeight()) ? c->getExplicitOrMeasuredHeight() : h * c->percentHeight() / 100;
        c->setActualSize(cw, ch);
    }
}

}  // namespace kalvo
