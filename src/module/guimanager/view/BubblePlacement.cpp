/*
 * Computes where a bubble goes from its alignment styles. BubbleAlignment::of reads the styles,
 * and the position functions turn them into coordinates without touching the bubble, so the caller
 * has to apply the result. Only undoRoomZoom changes the component it is given.
 */
#include "module/guimanager/view/BubblePlacement.h"

#include <cmath>

#include "platform/display/Stage.h"
#include "uikit/bubbles/IWorld2RoomContainer.h"

namespace kalvo {

namespace {

Text textStyle(const UIComponent& c, std::string_view name, const char* fallback) {
    const Value v = c.getStyle(name);
    return v.isText() ? v.asText() : Text(fallback);
}

double wholeOffset(const UIComponent& c, std::string_view name, double scale) {
    const double v = c.getStyleNumber(name, 0) * scale;
    // The cut goes toward zero: an offset of -5 at scale 1.5 is -7.5 and becomes -7. NaN or
    // infinity counts as no offset.
    return std::isfinite(v) ? std::trunc(v) : 0;
}

}  // namespace

BubbleAlignment BubbleAlignment::of(const UIComponent& bubble, bool scaled) {
    return {textStyle(bubble, "horizontalAlign", "left"), textStyle(bubble, "verticalAlign", "top"),
            wholeOffset(bubble, "horizontalOffset", scaled ? bubble.scaleX() : 1),
            wholeOffset(bubble, "verticalOffset", scaled ? bubble.scaleY() : 1)};
}

void undoRoomZoom(UIComponent& bubble) {
    // Climbs from the parent to the nearest room container and stops there, or at the stage. A
    // room zoom of 2 gives the bubble a scale of 0.5; an axis with scale 0 is left alone, as it
    // cannot be inverted.
    for (DisplayObjectContainer* p = bubble.parentRaw(); p && !dynamic_cast<platform::Stage*>(p); p = p->parentRaw()) {
        if (!dynamic_cast<IWorld2RoomContainer*>(p)) continue;
        if (p->scaleX() != 0) bubble.setScaleX(1 / p->scaleX());
        if (p->scaleY() != 0) bubble.setScaleY(1 / p->scaleY());
        return;
    }
}

double horizontalPosition(std::string_view align, const platform::Rectangle& r, double dx, double w, double x) {
    // For an owner from x 100 to 140 and a bubble 30 wide without offset, "left" gives 100,
    // "leftAligned" 70, "right" 140 and "rightAligned" 110.
    if (align == "left") return r.x + dx;
    if (align == "leftAligned") return r.x + dx - w;
    if (align == "right") return r.right() + dx;
    if (align == "rightAligned") return r.right() + dx - w;
    if (align == "center") return r.right() - r.width / 2 + dx;
    return x;
}

double verticalPosition(std::string_view align, const platform::Rectangle& r, double dy, double h, double y) {
    // For an owner from y 200 to 250 and a bubble 20 high without offset, "topAligned" gives 200,
    // "top" 180, "middle" 215, "bottom" 250 and "bottomAligned" 230.
    if (align == "topAligned") return r.y + dy;
    if (align == "top") return r.y + dy - h;
    if (align == "middle") return (r.y + r.bottom()) / 2 + dy - h / 2;
    if (align == "bottom") return r.bottom() + dy;
    if (align == "bottomAligned") return r.bottom() + dy - h;
    return y;
}

double centeredVerticalPosition(std::string_view align, double screenHeight, double h, double y) {
    // Owner and offsets play no part here. On a screen 600 high, a bubble of 100 starts at 300
    // here, at 250 for "middle" and at 200 for "top", where it ends at the middle.
    if (align == "bottom" || align == "topAligned") return screenHeight / 2;
    if (align == "middle") return (screenHeight - h) / 2;
    if (align == "top" || align == "bottomAligned") return screenHeight / 2 - h;
    return y;
}

}  // namespace kalvo
