#include "platform/ui/skins/ProgrammaticSkin.h"

#include <cmath>

namespace kalvo::platform {

const ClassInfo& ProgrammaticSkin::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "ProgrammaticSkin", .base = &UIComponent::classInfoStatic()});
    return info;
}

void ProgrammaticSkin::measure() {
    setMeasuredWidth(measuredDefaultWidth());
    setMeasuredHeight(measuredDefaultHeight());
}

void ProgrammaticSkin::updateDisplayList(double w, double h) {
    graphics().clear();
    draw(w, h);
}

SkinFill ProgrammaticSkin::fillFromStyles(std::string_view colors, std::string_view alphas,
                                          std::string_view rotation) const {
    SkinFill fill;
    fill.colors = colorsOf(getStyle(colors));
    fill.alphas = numbersOf(getStyle(alphas));
    if (!rotation.empty()) {
        double r = getStyleNumber(rotation, 0);
        fill.rotationDegrees = std::isfinite(r) && std::floor(r) == r ? r : 0;
    }
    return fill;
}

CornerRadii ProgrammaticSkin::cornerRadiiFromStyle(std::string_view name) const {
    double r = getStyleNumber(name, 0);
    return CornerRadii::all(std::isfinite(r) ? std::max(0.0, r) : 0);
}

// --- BorderSkin

const ClassInfo& BorderSkin::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "BorderSkin", .base = &ProgrammaticSkin::classInfoStatic()});
    return info;
}

bool BorderSkin::borderShown() const {
    Value visible = getStyle("borderVisible");
    if (visible.isBool() && !visible.asBool()) return false;
    return getStyle("borderStyle").asText() != Text("none");
}

EdgeMetrics BorderSkin::borderMetrics() const {
    if (!borderShown()) return {};
    double t = getStyleNumber("borderThickness", 1);
    t = std::isfinite(t) ? std::max(0.0, t) : 0;
    return {t, t, t, t};
}

void BorderSkin::draw(double w, double h) {
    Graphics& g = graphics();
    CornerRadii radii = cornerRadiiFromStyle();
    SkinFill background =
        fillFromStyles("backgroundGradientColors", "backgroundGradientAlphas", "backgroundGradientRotation");
    if (!background.gradient()) background = fillFromStyles("backgroundColor", "backgroundAlpha");
    drawRoundRect(g, 0, 0, w, h, radii, background);

    EdgeMetrics m = borderMetrics();
    if (m.left <= 0) return;
    SkinFill border = fillFromStyles("borderGradientColors", "borderGradientAlphas", "borderGradientRotation");
    if (!border.gradient()) {
        border = fillFromStyles("borderColor", "borderAlpha");
        if (border.empty()) border = SkinFill::solid(0);
    }
    drawFrame(g, 0, 0, w, h, radii, m.left, border);
}

// --- ButtonSkin

const ClassInfo& ButtonSkin::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "ButtonSkin", .base = &ProgrammaticSkin::classInfoStatic()});
    return info;
}

EdgeMetrics ButtonSkin::borderMetrics() const {
    double t = getStyleNumber("borderThickness", 1);
    t = std::isfinite(t) ? std::max(0.0, t) : 0;
    return {t, t, t, t};
}

void ButtonSkin::draw(double w, double h) {
    std::string_view state = name().view();
    int pair = 0;
    if (state.starts_with("selected") || state == "downSkin")
        pair = 2;
    else if (state == "overSkin")
        pair = 1;
    else if (state == "disabledSkin")
        pair = 3;
    SkinFill all = fillFromStyles("fillColors", "fillAlphas");
    SkinFill face;
    std::size_t at =
        all.colors.size() >= static_cast<std::size_t>(2 * pair + 2) ? static_cast<std::size_t>(2 * pair) : 0;
    for (std::size_t i = at; i < std::min(all.colors.size(), at + 2); ++i) face.colors.push_back(all.colors[i]);
    face.alphas = all.alphas;
    face.rotationDegrees = 90;  // top to bottom
    CornerRadii radii = cornerRadiiFromStyle();
    drawRoundRect(graphics(), 0, 0, w, h, radii, face);
    EdgeMetrics m = borderMetrics();
    SkinFill border = fillFromStyles("borderColor", "borderAlpha");
    if (border.empty()) border = SkinFill::solid(0);
    drawFrame(graphics(), 0, 0, w, h, radii, m.left, border);
}

}  // namespace kalvo::platform
