/*
 * Converts style values to numbers and colours, and draws filled rounded rectangles and frames
 * with them. Both drawing functions work in the same order: beginSkinFill opens the fill,
 * roundRectPath adds one or two outlines, and endFill closes it. When beginSkinFill returns false
 * no fill was opened, so they return without adding a path or ending a fill.
 */
#include "platform/ui/skins/SkinDrawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/geom/Matrix.h"
#include "platform/value/Object.h"

namespace kalvo::platform {

std::vector<double> numbersOf(const Value& v) {
    std::vector<double> out;
    if (v.isNumber()) {
        out.push_back(v.asNumber());
    } else if (auto array = v.as<Array>()) {
        // Skipped entries leave no gap, so the numbers after one move up an index; this matters
        // where alphas are matched to colours by position.
        for (const Value& item : array->items())
            if (item.isNumber()) out.push_back(item.asNumber());
    }
    return out;
}

std::vector<uint32_t> colorsOf(const Value& v) {
    std::vector<uint32_t> out;
    // Fractions are cut off and only the low 24 bits are kept. The step through a signed integer
    // lets negative numbers wrap, so -1 becomes 0xFFFFFF.
    for (double d : numbersOf(v))
        if (std::isfinite(d)) out.push_back(static_cast<uint32_t>(static_cast<int64_t>(d)) & 0xFFFFFF);
    return out;
}

bool beginSkinFill(Graphics& g, const SkinFill& fill, double x, double y, double w, double h) {
    if (fill.empty()) return false;
    auto alpha = [&](std::size_t i) { return i < fill.alphas.size() ? std::clamp(fill.alphas[i], 0.0, 1.0) : 1.0; };
    if (!fill.gradient()) {
        g.beginFill(fill.colors.front(), alpha(0));
        return true;
    }
    std::vector<double> alphas, ratios;
    const std::size_t n = fill.colors.size();
    for (std::size_t i = 0; i < n; ++i) {
        alphas.push_back(alpha(i));
        // Spreads the stops evenly from 0 to 255: three colours get 0, 127.5 and 255. The divisor
        // is at least 1, since a gradient has two or more colours.
        ratios.push_back(255.0 * static_cast<double>(i) / static_cast<double>(n - 1));
    }
    // The gradient runs from edge to edge of the box along its direction, whatever the angle.
    const double angle = fill.rotationDegrees * std::numbers::pi / 180.0;
    const double cs = std::cos(angle), sn = std::sin(angle);
    // The length of the box along the gradient's direction: a 100 by 20 box gives 100 at 0 degrees
    // and 20 at 90. The tiny minimum keeps the matrix from shrinking to zero for a box without
    // size.
    const double length = std::max(std::abs(w * cs) + std::abs(h * sn), 1e-6) / 1638.4;
    // Scales and turns the gradient, then moves its origin to the centre of the box, so it turns
    // about that centre.
    Matrix m{length * cs, length * sn, -length * sn, length * cs, x + w / 2, y + h / 2};
    g.beginGradientFill(GradientType::Linear, fill.colors, std::move(alphas), std::move(ratios), m);
    return true;
}

void roundRectPath(Graphics& g, double x, double y, double w, double h, const CornerRadii& r) {
    // The lower bound of 0 keeps the range for clamp valid even when a side is negative.
    const double most = std::max(0.0, std::min(w, h) / 2);
    auto fit = [most](double v) { return std::clamp(v, 0.0, most); };
    const double tl = fit(r.topLeft), tr = fit(r.topRight), br = fit(r.bottomRight), bl = fit(r.bottomLeft);
    if (tl == 0 && tr == 0 && br == 0 && bl == 0) {
        g.drawRect(x, y, w, h);
        return;
    }
    // Each corner a quarter circle from angle a0 around (cx, cy), as two quadratic curves of
    // 45 degrees whose control points lie where the tangents at their ends meet.
    auto corner = [&g](double cx, double cy, double rad, double a0) {
        // The tangents meet on the middle angle, 22.5 degrees from either end, at rad / cos(22.5
        // degrees): about 10.82 for a radius of 10.
        const double control = rad / std::cos(std::numbers::pi / 8);
        for (int step = 0; step < 2; ++step) {
            double a = a0 + step * std::numbers::pi / 4;
            double mid = a + std::numbers::pi / 8;
            double b = a + std::numbers::pi / 4;
            g.curveTo(cx + control * std::cos(mid), cy + control * std::sin(mid), cx + rad * std::cos(b),
                      cy + rad * std::sin(b));
        }
    };
    const double right = x + w, bottom = y + h;
    // Runs clockwise from the end of the top left corner. Each line stops where the next arc
    // begins, so the start angles must match: -90 degrees is the top of the top right circle.
    g.moveTo(x + tl, y);
    g.lineTo(right - tr, y);
    if (tr > 0) corner(right - tr, y + tr, tr, -std::numbers::pi / 2);
    g.lineTo(right, bottom - br);
    if (br > 0) corner(right - br, bottom - br, br, 0);
    g.lineTo(x + bl, bottom);
    if (bl > 0) corner(x + bl, bottom - bl, bl, std::numbers::pi / 2);
    g.lineTo(x, y + tl);
    if (tl > 0) corner(x + tl, y + tl, tl, std::numbers::pi);
    g.lineTo(x + tl, y);
}

void drawRoundRect(Graphics& g, double x, double y, double w, double h, const CornerRadii& r, const SkinFill& fill) {
    if (w <= 0 || h <= 0) return;
    if (!beginSkinFill(g, fill, x, y, w, h)) return;
    roundRectPath(g, x, y, w, h, r);
    g.endFill();
}

void drawFrame(Graphics& g, double x, double y, double w, double h, const CornerRadii& r, double thickness,
               const SkinFill& fill) {
    if (w <= 0 || h <= 0 || thickness <= 0) return;
    if (!beginSkinFill(g, fill, x, y, w, h)) return;
    roundRectPath(g, x, y, w, h, r);
    // Two opposite sides can't take more than the shorter side of the box. In a 100 by 20 box a
    // thickness of 15 becomes 10, which leaves no inner rectangle, and the whole box is filled.
    double t = std::min(thickness, std::min(w, h) / 2);
    if (w - 2 * t > 0 && h - 2 * t > 0) {
        // Taking the thickness off the radius keeps the band equally wide round the corner: 8 with
        // a thickness of 3 gives 5 inside. A radius no larger than the thickness gives a square
        // inner corner.
        auto less = [t](double v) { return std::max(0.0, v - t); };
        // Both outlines run the same way round within one fill, so the inside stays open only
        // because an area covered twice counts as outside (the even-odd rule).
        roundRectPath(g, x + t, y + t, w - 2 * t, h - 2 * t,
                      {less(r.topLeft), less(r.topRight), less(r.bottomRight), less(r.bottomLeft)});
    }
    g.endFill();
}

}  // namespace kalvo::platform
