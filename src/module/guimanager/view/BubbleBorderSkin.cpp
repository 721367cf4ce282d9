/*
 * Draws a bubble's body and spike and reports the room they take. spikeSide decides from the
 * owner's styles where the spike goes, and both borderMetrics and draw ask it, so the content's
 * margins and the drawn shape agree. Change the spike's width or side through these shared values,
 * or content will run into the spike.
 */
#include "module/guimanager/view/BubbleBorderSkin.h"

#include <algorithm>

#include "platform/ui/skins/SkinRegistry.h"

namespace kalvo {

// Class info written by hand: it is named by its CLASS_NAME constant, which its code uses too.
const ClassInfo& BubbleBorderSkin::classInfoStatic() {
    // The static object is built once and keeps its address. Its name is the same constant that
    // registerSkin uses as the key.
    static const ClassInfo info({.qualifiedName = CLASS_NAME, .base = &ProgrammaticSkin::classInfoStatic()});
    return info;
}

void BubbleBorderSkin::registerSkin(platform::SkinRegistry& skins) {
    skins.registerSkin(Text(CLASS_NAME), [] { return std::make_shared<BubbleBorderSkin>(); });
}

int BubbleBorderSkin::spikeSide() const {
    const UIComponent* bubble = owner();
    // A skin without an owner has no styles to go by and gets no spike.
    if (!bubble || bubble->styleName().str() == "bubbleNoPointer") return 0;
    const Value align = getStyle("horizontalAlign");
    const std::string_view h = align.isText() ? align.asText().view() : std::string_view("left");
    // The side is opposite to the alignment: a bubble to the right of its owner points left. An
    // unset or other value, such as "center", gives 1.
    return h == "right" || h == "rightAligned" ? -1 : 1;
}

platform::EdgeMetrics BubbleBorderSkin::borderMetrics() const {
    // With a border of 1 and the spike on the left, the left metric is 16 and the others stay 1.
    platform::EdgeMetrics m = platform::borderSkinMetrics(*this);
    if (const int side = spikeSide(); side < 0)
        m.left += SPIKE_WIDTH;
    else if (side > 0)
        m.right += SPIKE_WIDTH;
    return m;
}

void BubbleBorderSkin::draw(double w, double h) {
    const int side = spikeSide();
    const double bodyX = side < 0 ? SPIKE_WIDTH : 0;
    // For w = 100 the body is 85 wide, starting at 15 with a left spike and at 0 with a right one.
    // A bubble narrower than the spike gets a body of width 0, not a negative one.
    const double bodyW = std::max(0.0, side == 0 ? w : w - SPIKE_WIDTH);
    platform::CornerRadii radii = platform::skinCornerRadii(*this);
    platform::SkinFill background = platform::skinFillFromStyles(*this, "backgroundColor", "backgroundAlpha");
    const platform::EdgeMetrics frame = platform::borderSkinMetrics(*this);
    platform::SkinFill border = platform::skinFillFromStyles(*this, "borderColor", "borderAlpha");
    // The spike below takes the border's first colour, so there has to be one.
    if (border.empty()) border = platform::SkinFill::solid(0);
    platform::drawRoundRect(graphics(), bodyX, 0, bodyW, h, radii, background);
    if (frame.left > 0) platform::drawFrame(graphics(), bodyX, 0, bodyW, h, radii, frame.left, border);
    if (side == 0 || h <= 0) return;

    const Value v = getStyle("verticalAlign");
    const std::string_view va = v.isText() ? v.asText().view() : std::string_view();
    double tipY = va == "topAligned" ? SPIKE_INSET : va == "bottomAligned" ? h - SPIKE_INSET : h / 2;
    // Keeps the whole spike within the height: at h = 16, "topAligned" asks for 12 and gets 10.
    // The inner max stops the upper limit from falling below the lower one, which std::clamp does
    // not allow; at h = 10 both are 6.
    tipY = std::clamp(tipY, SPIKE_HALF_HEIGHT, std::max(SPIKE_HALF_HEIGHT, h - SPIKE_HALF_HEIGHT));
    // The base lies on the inner edge of the frame, so the background triangle covers the border
    // line there and body and spike join. With w = 100, a border of 1 and a right spike, the base
    // is at 84 and the tip at 100.
    const double base = side < 0 ? bodyX + frame.left : bodyX + bodyW - frame.left;
    const double tip = side < 0 ? 0 : w;
    auto triangle = [&](uint32_t color, double alpha, double inset) {
        graphics().beginFill(color, alpha);
        graphics().moveTo(base, tipY - SPIKE_HALF_HEIGHT + inset);
        graphics().lineTo(tip - side * inset, tipY);
        graphics().lineTo(base, tipY + SPIKE_HALF_HEIGHT - inset);
        graphics().endFill();
    };
    // The order matters: the border triangle is painted at full size, then the background one,
    // smaller by the border's thickness, on top, which leaves a rim. Of a gradient, the first
    // colour is used.
    if (frame.left > 0) triangle(border.colors.front(), border.alphas.empty() ? 1 : border.alphas.front(), 0);
    if (!background.empty())
        triangle(background.colors.front(), background.alphas.empty() ? 1 : background.alphas.front(), frame.left);
}

}  // namespace kalvo
