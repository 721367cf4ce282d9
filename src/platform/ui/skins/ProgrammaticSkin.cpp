/*
 * Reads styles into fills, radii and insets and draws backgrounds, borders and button faces from
 * them. The work is in free functions that accept any component; the skin classes call them with
 * themselves, and updateDisplayList clears the graphics before handing the size to draw. For the
 * border skin, borderSkinMetrics gives both the insets and the thickness of the drawn frame, so
 * layout and drawing agree.
 */
#include "platform/ui/skins/ProgrammaticSkin.h"

#include <cmath>

namespace kalvo::platform {

void ProgrammaticSkin::measure() {
    setMeasuredWidth(measuredDefaultWidth());
    setMeasuredHeight(measuredDefaultHeight());
}

void ProgrammaticSkin::updateDisplayList(double w, double h) {
    // Without this, each redraw would add its shapes on top of the previous ones.
    graphics().clear();
    draw(w, h);
}

SkinFill skinFillFromStyles(const UIComponent& c, std::string_view colors, std::string_view alphas,
                            std::string_view rotation) {
    SkinFill fill;
    fill.colors = colorsOf(c.getStyle(colors));
    fill.alphas = numbersOf(c.getStyle(alphas));
    if (!rotation.empty()) {
        double r = c.getStyleNumber(rotation, 0);
        // Infinity equals its own floor, so the finite check has to come first to turn it into 0.
        fill.rotationDegrees = std::isfinite(r) && std::floor(r) == r ? r : 0;
    }
    return fill;
}

CornerRadii skinCornerRadii(const UIComponent& c, std::string_view name) {
    double r = c.getStyleNumber(name, 0);
    // A negative or non-finite radius becomes 0, which draws square corners.
    return CornerRadii::all(std::isfinite(r) ? std::max(0.0, r) : 0);
}

SkinFill ProgrammaticSkin::fillFromStyles(std::string_view colors, std::string_view alphas,
                                          std::string_view rotation) const {
    return skinFillFromStyles(*this, colors, alphas, rotation);
}

CornerRadii ProgrammaticSkin::cornerRadiiFromStyle(std::string_view name) const {
    return skinCornerRadii(*this, name);
}

// --- BorderSkin

namespace {

bool borderShownBy(const UIComponent& c) {
    Value visible = c.getStyle("borderVisible");
    // Only a boolean false hides the border here; an unset or non-boolean value leaves the
    // decision to borderStyle.
    if (visible.isBool() && !visible.asBool()) return false;
    return c.getStyle("borderStyle").asText() != Text("none");
}

double thicknessOf(const UIComponent& c) {
    double t = c.getStyleNumber("borderThickness", 1);
    return std::isfinite(t) ? std::max(0.0, t) : 0;
}

}  // namespace

EdgeMetrics borderSkinMetrics(const UIComponent& c) {
    if (!borderShownBy(c)) return {};
    double t = thicknessOf(c);
    return {t, t, t, t};
}

void drawBorderSkin(Graphics& g, const UIComponent& c, double w, double h) {
    CornerRadii radii = skinCornerRadii(c);
    SkinFill background =
        skinFillFromStyles(c, "backgroundGradientColors", "backgroundGradientAlphas", "backgroundGradientRotation");
    // One gradient colour is not enough for a gradient, so the whole fill, alphas and rotation
    // included, is replaced by the plain one. If that has no colour either, no background is
    // drawn.
    if (!background.gradient()) background = skinFillFromStyles(c, "backgroundColor", "backgroundAlpha");
    drawRoundRect(g, 0, 0, w, h, radii, background);

    EdgeMetrics m = borderSkinMetrics(c);
    // The four insets are equal, so the left one stands for all; it is 0 both for a hidden border
    // and for a thickness of 0.
    if (m.left <= 0) return;
    SkinFill border = skinFillFromStyles(c, "borderGradientColors", "borderGradientAlphas", "borderGradientRotation");
    if (!border.gradient()) {
        border = skinFillFromStyles(c, "borderColor", "borderAlpha");
        // An empty fill would draw nothing, so an unset colour becomes opaque black.
        if (border.empty()) border = SkinFill::solid(0);
    }
    drawFrame(g, 0, 0, w, h, radii, m.left, border);
}

bool BorderSkin::borderShown() const {
    return borderShownBy(*this);
}

EdgeMetrics BorderSkin::borderMetrics() const {
    return borderSkinMetrics(*this);
}

void BorderSkin::draw(double w, double h) {
    drawBorderSkin(graphics(), *this, w, h);
}

// --- ButtonSkin

EdgeMetrics ButtonSkin::borderMetrics() const {
    // Only the thickness counts for a button, in the insets as in the drawing; borderVisible and
    // borderStyle are not read.
    double t = thicknessOf(*this);
    return {t, t, t, t};
}

void ButtonSkin::draw(double w, double h) {
    drawButtonSkin(graphics(), *this, name().view(), w, h);
}

void drawButtonSkin(Graphics& g, const UIComponent& c, std::string_view state, double w, double h) {
    // The index of the colour pair: 0 up, 1 over, 2 down, 3 disabled. The "selected" prefix is
    // tested first, so every selected variant is drawn as down, and a name not listed here is
    // drawn as up.
    int pair = 0;
    if (state.starts_with("selected") || state == "downSkin")
        pair = 2;
    else if (state == "overSkin")
        pair = 1;
    else if (state == "disabledSkin")
        pair = 3;
    SkinFill all = skinFillFromStyles(c, "fillColors", "fillAlphas");
    SkinFill face;
    // Pair p needs 2p + 2 colours. With four colours, "overSkin" takes entries 2 and 3, while
    // "disabledSkin" would need eight and falls back to entry 0. A single colour gives a
    // one-colour face, because the loop stops at the end of the list.
    std::size_t at =
        all.colors.size() >= static_cast<std::size_t>(2 * pair + 2) ? static_cast<std::size_t>(2 * pair) : 0;
    for (std::size_t i = at; i < std::min(all.colors.size(), at + 2); ++i) face.colors.push_back(all.colors[i]);
    // Alphas are matched to the face's own colours from index 0, so the first two serve whichever
    // pair was chosen.
    face.alphas = all.alphas;
    face.rotationDegrees = 90;  // top to bottom
    CornerRadii radii = skinCornerRadii(c);
    drawRoundRect(g, 0, 0, w, h, radii, face);
    SkinFill border = skinFillFromStyles(c, "borderColor", "borderAlpha");
    if (border.empty()) border = SkinFill::solid(0);
    drawFrame(g, 0, 0, w, h, radii, thicknessOf(c), border);
}

}  // namespace kalvo::platform
