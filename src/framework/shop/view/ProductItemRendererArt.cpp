/*
 * Each constructor draws its whole picture once as vector graphics, with sizes fixed at that
 * moment.
 */
#include "framework/shop/view/ProductItemRendererArt.h"

#include "platform/display/Graphics.h"

namespace kalvo {

BoughtCheckmark::BoughtCheckmark() {
    auto& g = graphics();
    g.beginFill(0xFFFFFF);
    g.drawCircle(SIZE / 2, SIZE / 2, SIZE / 2);
    g.endFill();
    g.lineStyle(3, COLOR);
    g.moveTo(5, 10);
    g.lineTo(9, 14);
    g.lineTo(15, 6);
}

WorldEditorAnchor::WorldEditorAnchor(double size) {
    auto& g = graphics();
    g.beginFill(0x333333, 0.8);
    g.drawRect(0, 0, size, size);
    g.endFill();
    // Size 16 gives a centre of 8 and an arm of 5.6, so the bars run from 2.4 to 13.6 and are 2
    // thick.
    const double c = size / 2, arm = size * 0.35;
    g.lineStyle(size / 8, 0xFFFFFF);
    g.moveTo(c - arm, c);
    g.lineTo(c + arm, c);
    g.moveTo(c, c - arm);
    g.lineTo(c, c + arm);
}

}  // namespace kalvo
