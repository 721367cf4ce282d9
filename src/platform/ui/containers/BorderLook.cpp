/*
 * Turns a component's styles into a BorderLook and paints such a look. The two FromStyles
 * functions only read styles and fill in the struct; drawBorderLook needs nothing but that struct
 * and a size, so a look can also be built or changed by hand before drawing. Background and border
 * are separate fills that meet at the border's inner edge.
 */
#include "platform/ui/containers/BorderLook.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/ui/UIComponent.h"
#include "platform/value/Object.h"

namespace kalvo::platform {

namespace {

// The two numbers of a two-entry list style, or nothing.
std::optional<std::pair<double, double>> pairStyle(const UIComponent& c, std::string_view name) {
    Value v = c.getStyle(name);
    auto* a = v.asPtr<Array>();
    // Both entries must be numbers; one bad entry discards the whole pair, and the caller takes
    // its fallback.
    if (!a || a->length() != 2 || !a->items()[0].isNumber() || !a->items()[1].isNumber()) return std::nullopt;
    return std::make_pair(a->items()[0].asNumber(), a->items()[1].asNumber());
}

void beginGradient(Graphics& g, const LinearGradient& lg, double w, double h) {
    // The gradient runs across the box in the rotated direction: at 0 degrees from the left
    // edge to the right one, at 90 from the top edge to the bottom one.
    const double r = lg.rotationDegrees * std::numbers::pi / 180.0;
    const double cs = std::cos(r), sn = std::sin(r);
    // Maps gradient coordinates from -819.2 to 819.2 onto the box around its centre. With w = 200
    // at 0 degrees, the ends land on x = -100 + 100 = 0 and 100 + 100 = 200.
    const Matrix m{cs * w / 1638.4, sn * h / 1638.4, -sn * w / 1638.4, cs * h / 1638.4, w / 2, h / 2};
    g.beginGradientFill(GradientType::Linear, {lg.startColor, lg.endColor}, {lg.startAlpha, lg.endAlpha}, {0, 255}, m);
}

void shape(Graphics& g, double x, double y, double w, double h, double radius) {
    if (radius > 0)
        g.drawRoundRect(x, y, w, h, radius * 2);
    else
        g.drawRect(x, y, w, h);
}

}  // namespace

std::optional<uint32_t> styleColor(const UIComponent& c, std::string_view name) {
    Value v = c.getStyle(name);
    if (!v.isNumber() || !std::isfinite(v.asNumber())) return std::nullopt;
    // Going through int64_t keeps small negative numbers defined, as a negative double cannot be
    // cast straight to an unsigned type: -1 gives 0xFFFFFF. The mask drops bits above the low 24.
    return static_cast<uint32_t>(static_cast<int64_t>(v.asNumber())) & 0xFFFFFFu;
}

BorderLook borderLookFromStyles(const UIComponent& c) {
    BorderLook look;
    look.backgroundColor = styleColor(c, "backgroundColor");
    look.backgroundAlpha = c.getStyleNumber("backgroundAlpha", 1);
    Value borderStyle = c.getStyle("borderStyle");
    bool bordered = borderStyle.isText() && borderStyle.asText() != Text("none");
    if (bordered) {
        look.borderWeight = std::max(0.0, c.getStyleNumber("borderThickness", 1));
        look.borderColor = styleColor(c, "borderColor").value_or(0);
    }
    // Read even without a border, since it also rounds the background. With 0.0 as the first
    // argument, std::max turns NaN as well as negative values into 0.
    look.cornerRadius = std::max(0.0, c.getStyleNumber("cornerRadius", 0));
    return look;
}

BorderLook buttonLookFromStyles(const UIComponent& c) {
    BorderLook look;
    auto colors = pairStyle(c, "fillColors");
    auto alphas = pairStyle(c, "fillAlphas");
    if (colors) {
        look.backgroundGradient = LinearGradient{static_cast<uint32_t>(colors->first) & 0xFFFFFFu,
                                                 static_cast<uint32_t>(colors->second) & 0xFFFFFFu,
                                                 alphas ? alphas->first : 1, alphas ? alphas->second : 1, 90};
    } else {
        look.backgroundColor = styleColor(c, "backgroundColor");
    }
    look.borderWeight = 1;
    look.borderColor = styleColor(c, "borderColor").value_or(0);
    look.cornerRadius = std::max(0.0, c.getStyleNumber("cornerRadius", 0));
    return look;
}

void drawBorderLook(Graphics& g, const BorderLook& look, double w, double h) {
    g.clear();
    // Written as a negation so that NaN sizes return too. The clear comes first, so a collapsed
    // box keeps no old drawing.
    if (!(w > 0) || !(h > 0)) return;
    const double r = look.cornerRadius;
    // Capped at half of each side so the inner shape never gets a negative size: weight 3 in a 10
    // x 4 box becomes 2, leaving an inner height of 0.
    const double bw = std::min({look.borderWeight, w / 2, h / 2});
    // The background lies inside the border, so translucent fills never mix with it.
    if (look.backgroundGradient) {
        beginGradient(g, *look.backgroundGradient, w, h);
        shape(g, bw, bw, w - 2 * bw, h - 2 * bw, std::max(0.0, r - bw));
        g.endFill();
    } else if (look.backgroundColor && look.backgroundAlpha > 0) {
        g.beginFill(*look.backgroundColor, look.backgroundAlpha);
        shape(g, bw, bw, w - 2 * bw, h - 2 * bw, std::max(0.0, r - bw));
        g.endFill();
    }
    if (bw > 0) {
        // A ring: the outer shape less the inner one (even-odd), exact to the pixel.
        if (look.borderGradient) {
            beginGradient(g, *look.borderGradient, w, h);
        } else {
            g.beginFill(look.borderColor, look.borderAlpha);
        }
        // Both shapes must stay within one fill, or the inner one would not cut a hole. Its radius
        // shrinks by the border width: radius 6 with width 2 gives 4, which keeps the ring even
        // around the corners.
        shape(g, 0, 0, w, h, r);
        shape(g, bw, bw, w - 2 * bw, h - 2 * bw, std::max(0.0, r - bw));
        g.endFill();
    }
}

}  // namespace kalvo::platform
