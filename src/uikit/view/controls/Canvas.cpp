/*
 * Turns style values into fills, strokes and insets for the kit's panels and skins. In Canvas, a
 * style change invalidates the properties, and applyStyles then converts the styles into the fill,
 * stroke and inline border styles that the base container uses; it runs in both the commit and the
 * layout pass. KalvoGradientSkin instead reads its styles each time it draws, while
 * StandardWindowSkin copies them into fields in styleChanged and draws from those.
 * registerKitSkins makes both skins available by name.
 */
#include "uikit/view/controls/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/containers/ClassInfoFor.h"
#include "platform/ui/skins/SkinRegistry.h"
#include "platform/value/Runtime.h"

namespace kalvo {

namespace {

// A colour style that is set and not 0 (black counts as unset here).
std::optional<uint32_t> nonZeroColor(const UIComponent& c, std::string_view name) {
    const Value v = c.getStyle(name);
    if (!v.isNumber()) return std::nullopt;
    // Goes through int64_t because converting a negative double straight to an unsigned type is
    // undefined; -1 becomes 0xFFFFFF. The mask drops everything above 24 bits, so 0xFF000000 also
    // ends as 0 and counts as unset.
    const auto color = static_cast<uint32_t>(static_cast<int64_t>(v.asNumber())) & 0xFFFFFFu;
    if (color == 0) return std::nullopt;
    return color;
}

// An opacity style where unset or 0 reads as 1.
double alphaOrOne(const UIComponent& c, std::string_view name) {
    const double a = c.getStyleNumber(name, 1);
    return (std::isfinite(a) && a != 0) ? a : 1;
}

std::optional<SkinFill> twoColorGradient(const UIComponent& c, std::string_view start, std::string_view end,
                                         std::vector<double> alphas, std::string_view rotation) {
    const auto from = nonZeroColor(c, start), to = nonZeroColor(c, end);
    // One colour alone gives no gradient, so the caller falls back to its plain styles.
    if (!from || !to) return std::nullopt;
    return SkinFill{{*from, *to}, std::move(alphas), uikit::wholeDegrees(c.getStyle(rotation))};
}

// Two absent fills are equal, and an absent one differs from one that is present. Colours,
// opacities and rotation must all match exactly.
bool sameFill(const std::optional<SkinFill>& a, const std::optional<SkinFill>& b) {
    if (a.has_value() != b.has_value()) return false;
    if (!a) return true;
    return a->colors == b->colors && a->alphas == b->alphas && a->rotationDegrees == b->rotationDegrees;
}

}  // namespace

namespace uikit {

double wholeDegrees(const Value& v) {
    if (!v.isNumber()) return 0;
    const double d = v.asNumber();
    // 90 stays 90 and -45 stays -45, while 45.5, NaN and infinity give 0.
    return (std::isfinite(d) && d == std::trunc(d)) ? d : 0;
}

// The layer exists from construction, so pictures can be added to it before createChildren places
// it.
Canvas::Canvas() : backgroundAsset_(std::make_shared<UIComponent>()) {}

void Canvas::createChildren() {
    BorderContainer::createChildren();
    // The parent check leaves a layer that is already placed where it is. Index 0 keeps it beneath
    // the other children.
    if (backgroundAsset_ && !backgroundAsset_->parent()) addChildAt(backgroundAsset_, 0);
}

bool Canvas::addBackgroundAsset(std::string_view className, const ClassInfo& type) {
    const ClassInfo* info = Runtime::current().classes().findClass(className);
    // The type is checked on the class information before an instance is made, so a class of the
    // wrong type is never constructed.
    if (!info || !info->factory() || !info->isSubclassOf(type) || !backgroundAsset_) return false;
    auto asset = std::dynamic_pointer_cast<DisplayObject>(info->factory()());
    if (!asset) return false;
    backgroundAsset_->addChild(asset);
    return true;
}

std::optional<SkinFill> Canvas::backgroundGradient() const {
    return twoColorGradient(*this, "backgroundColorStart", "backgroundColorEnd",
                            {alphaOrOne(*this, "alphaStart"), alphaOrOne(*this, "alphaEnd")}, "gradientRotation");
}

std::optional<SkinFill> Canvas::borderGradient() const {
    return twoColorGradient(*this, "borderColorStart", "borderColorEnd", {1, 1}, "borderGradientRotation");
}

void Canvas::setInlineIfChanged(const Text& name, const Value& v) {
    // Compares with the inline value, not the resolved one. Since applyStyles runs in both passes,
    // writing an equal value again would ask for more work each time.
    if (strictEquals(inlineStyle(name), v)) return;
    // Undefined removes the inline value, so that what the style sheet gives shows through again.
    if (v.isUndefined())
        clearStyle(name);
    else
        setStyle(name, v);
}

void Canvas::styleChanged(const Text& name) {
    BorderContainer::styleChanged(name);
    invalidateProperties();
}

void Canvas::commitProperties() {
    BorderContainer::commitProperties();
    applyStyles();
}

void Canvas::updateDisplayList(double w, double h) {
    // Must come before the base layout, so that it works with the fill and stroke of the current
    // styles.
    applyStyles();
    BorderContainer::updateDisplayList(w, h);
    const Value style = getStyle("borderStyle");
    // Only the text "none" hides the border; an unset style or a value that is not text leaves it
    // visible.
    setInlineIfChanged(Text("borderVisible"), Value(!(style.isText() && style.asText() == Text("none"))));
}

void Canvas::applyStyles() {
    // Only changed values are set: each setter asks for another layout.
    if (auto fill = backgroundGradient()) {
        if (!sameFill(backgroundFill(), fill)) setBackgroundFill(fill);
        // Marks the background as coming from the styles. Without the mark, the branch below could
        // not tell it from a fill set directly through setBackgroundFill, which is left alone when
        // no gradient styles are set.
        ownBackgroundFill_ = true;
    } else if (ownBackgroundFill_) {
        // The gradient this canvas set is gone with its styles.
        setBackgroundFill(std::nullopt);
        ownBackgroundFill_ = false;
    }
    if (auto stroke = borderGradient()) {
        if (!sameFill(borderStroke(), stroke)) setBorderStroke(stroke);
        const Value thickness = getStyle("borderThickness");
        // With a gradient border, a missing thickness means weight 0. Without one (below), it
        // clears the inline weight instead.
        setInlineIfChanged(Text("borderWeight"), thickness.isNumber() ? thickness : Value(0));
    } else {
        // The stroke has no ownership mark like the background's: without gradient styles any
        // stroke is removed, including one set from outside.
        if (borderStroke()) setBorderStroke(std::nullopt);
        const Value thickness = getStyle("borderThickness");
        setInlineIfChanged(Text("borderWeight"), thickness.isNumber() ? thickness : Value());
    }
}

}  // namespace uikit

// --- GradientCanvas

GradientCanvas::GradientCanvas() {
    setStyleName(Text("kalvoGradient"));
}

bool GradientCanvas::isGradientStyle(std::string_view name) {
    static constexpr std::string_view names[] = {"backgroundColorStart", "backgroundColorEnd", "gradientRotation",
                                                 "cornerRadius",         "strokeWeight",       "strokeColor",
                                                 "canvasStrokeColor"};
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

void GradientCanvas::styleChanged(const Text& name) {
    Canvas::styleChanged(name);
    // The names are matched exactly, so an empty name or "styleName" gets only the base handling.
    if (!isGradientStyle(name.str())) return;
    invalidateDisplayList();
    // The skin is a separate object with its own drawing, so it has to be invalidated as well as
    // the canvas; there may be none.
    if (auto* skin = borderSkin()) skin->invalidateDisplayList();
}

// --- KalvoGradientSkin

EdgeMetrics KalvoGradientSkin::borderMetrics() const {
    const double weight = getStyleNumber("strokeWeight", 0);
    // Negative or non-finite weights become 0, which also makes draw leave out both lines.
    const double w = std::isfinite(weight) ? std::max(0.0, weight) : 0;
    return {w, w, w, w};
}

void KalvoGradientSkin::draw(double w, double h) {
    Graphics& g = graphics();
    const CornerRadii radii = cornerRadiiFromStyle();
    std::optional<SkinFill> fill =
        twoColorGradient(*this, "backgroundColorStart", "backgroundColorEnd", {1, 1}, "gradientRotation");
    if (fill) drawRoundRect(g, 0, 0, w, h, radii, *fill);
    const double weight = borderMetrics().left;
    if (weight <= 0) return;
    const Value outer = getStyle("strokeColor"), inner = getStyle("canvasStrokeColor");
    if (outer.isNumber())
        drawFrame(g, 0, 0, w, h, radii, weight, SkinFill::solid(static_cast<uint32_t>(outer.asNumber())));
    if (inner.isNumber()) {
        auto less = [weight](double v) { return std::max(0.0, v - weight); };
        drawFrame(g, weight, weight, w - 2 * weight, h - 2 * weight,
                  {less(radii.topLeft), less(radii.topRight), less(radii.bottomRight), less(radii.bottomLeft)}, weight,
                  SkinFill::solid(static_cast<uint32_t>(inner.asNumber())));
    }
}

// --- StandardWindowSkin

StandardWindowSkin::StandardWindowSkin() {
    setStyleName(Text("blackBackgroundWithWhiteBorderS"));
}

EdgeMetrics StandardWindowSkin::borderMetrics() const {
    // In the order left, top, right, bottom. The default header height of 26 gives a top inset of
    // 28.
    return {FRAME, headerHeight + FRAME, FRAME, FRAME};
}

void StandardWindowSkin::takeNumber(std::string_view name, double& field) const {
    const Value v = getStyle(name);
    // A style that is unset or not a number leaves the field at its former value.
    if (v.isNumber()) field = v.asNumber();
}

void StandardWindowSkin::styleChanged(const Text& name) {
    uikit::Canvas::styleChanged(name);
    const std::string_view n = name.view();
    // An empty name or a new style name can change several styles at once, so every field is read
    // again.
    const bool all = name.empty() || n == "styleName";
    bool redraw = all;
    struct Field {
        std::string_view style;
        double StandardWindowSkin::*field;
    };
    for (const Field& f :
         {Field{"headerHeight", &StandardWindowSkin::headerHeight},
          Field{"headerAlpha", &StandardWindowSkin::headerAlpha}, Field{"bodyAlpha", &StandardWindowSkin::bodyAlpha},
          Field{"innerBorderAlpha", &StandardWindowSkin::innerBorderAlpha},
          Field{"outerBorderAlpha", &StandardWindowSkin::outerBorderAlpha}}) {
        if (!all && n != f.style) continue;
        takeNumber(f.style, this->*f.field);
        redraw = true;
    }
    if (all || n == "bodyFillColor") {
        const Value v = getStyle("bodyFillColor");
        // Unlike the number fields, a missing colour does not keep the former value but becomes 0,
        // black.
        bodyFillColor = v.isNumber() ? static_cast<int32_t>(static_cast<int64_t>(v.asNumber())) : 0;
        redraw = true;
    }
    if (!redraw) return;
    // The header height is part of borderMetrics, so a change can move the content as well as the
    // drawing.
    invalidateSize();
    invalidateDisplayList();
}

void StandardWindowSkin::measure() {
    // A fixed minimal size: the children do not count, so the real size has to come from the owner
    // or the layout.
    setMeasuredWidth(16);
    setMeasuredHeight(1);
    setMeasuredMinWidth(16);
    setMeasuredMinHeight(1);
}

void StandardWindowSkin::drawBackground(double w, double h) {
    aWidth = w;
    aHeight = h;
    Graphics& g = graphics();
    // Cleared before the size check, so a window shrunk to nothing keeps no old drawing.
    g.clear();
    if (w <= 0 || h <= 0) return;
    const Value borderColor = getStyle("borderColor");
    const uint32_t line = borderColor.isNumber() ? static_cast<uint32_t>(borderColor.asNumber()) : 0xFFFFFF;
    const double borderAlpha = getStyleNumber("borderAlpha", DEFAULT_BORDER_ALPHA);
    const Value headerColor = getStyle("backgroundColor");
    const uint32_t header = headerColor.isNumber() ? static_cast<uint32_t>(headerColor.asNumber()) : 0;
    const auto body = static_cast<uint32_t>(bodyFillColor) & 0xFFFFFFu;
    const CornerRadii square{};
    // Outer line at the edge, inner line inside it; the header band and the body fill the rest.
    drawFrame(g, 0, 0, w, h, square, 1, SkinFill::solid(line, outerBorderAlpha));
    // Here the style's opacity is multiplied with the field: by default 1 * 0.25 = 0.25. The outer
    // line uses its field alone.
    drawFrame(g, 1, 1, w - 2, h - 2, square, 1, SkinFill::solid(line, innerBorderAlpha * borderAlpha));
    // The band is cut at the bottom border when the window is low. With a header of 26, a height
    // of 100 gives bandBottom 28 and a body 70 high; a height of 20 gives 18, a band 16 high and a
    // body of height 0.
    const double bandBottom = std::min(h - FRAME, FRAME + headerHeight);
    drawRoundRect(g, FRAME, FRAME, w - 2 * FRAME, bandBottom - FRAME, square, SkinFill::solid(header, headerAlpha));
    drawRoundRect(g, FRAME, bandBottom, w - 2 * FRAME, h - FRAME - bandBottom, square,
                  SkinFill::solid(body, bodyAlpha));
}

void registerKitSkins(platform::SkinRegistry& skins) {
    // Each call of a factory makes a new skin, so components do not share one. The registered name
    // must equal the class name that styles give.
    skins.registerSkin(Text(KalvoGradientSkin::CLASS_NAME), [] { return std::make_shared<KalvoGradientSkin>(); });
    skins.registerSkin(Text("StandardWindowSkin"), [] { return std::make_shared<StandardWindowSkin>(); });
}

}  // namespace kalvo
