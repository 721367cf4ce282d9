#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/ui/containers/BorderContainer.h"
#include "platform/ui/skins/ProgrammaticSkin.h"
#include "platform/value/Value.h"

namespace kalvo {
namespace platform {
class SkinRegistry;
}

namespace uikit {

// The kit's bordered panel: its background and border become two-colour linear gradients when
// the styles "backgroundColorStart"/"backgroundColorEnd" and "borderColorStart"/"borderColorEnd"
// are both set and non-zero; otherwise the plain border styles apply. "borderStyle" "none"
// hides the border. Its first child is a layer for background pictures.
class Canvas : public platform::BorderContainer {
public:
    Canvas();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Value data;
    Text label;
    // Stored only: the drawing uses the style "cornerRadius".
    double cornerRadius = 0;

    const std::shared_ptr<UIComponent>& backgroundAsset() const { return backgroundAsset_; }
    // Replaces the reference only; the new element is not placed.
    void setBackgroundAsset(std::shared_ptr<UIComponent> asset) { backgroundAsset_ = std::move(asset); }
    // Adds a new instance of the registered class to the background layer; false (nothing
    // added) when the name is not registered or the instance is not display art of type.
    bool addBackgroundAsset(std::string_view className, const ClassInfo& type);

    // The gradients the styles give now; none when the two colours are not both set and non-zero.
    std::optional<SkinFill> backgroundGradient() const;
    std::optional<SkinFill> borderGradient() const;

    void styleChanged(const Text& name) override;

protected:
    void createChildren() override;
    void commitProperties() override;
    void updateDisplayList(double w, double h) override;

private:
    // The fills and plain border styles from the kit's style names.
    void applyStyles();
    void setInlineIfChanged(const Text& name, const Value& v);
    std::shared_ptr<UIComponent> backgroundAsset_;
    bool ownBackgroundFill_ = false;
};

// A rotation style in whole degrees: unset, or a value that is not a whole number, reads as 0.
double wholeDegrees(const Value& v);

}  // namespace uikit

// A plain canvas with the style name "kalvoGradient" whose gradient styles redraw it; its
// look is the border skin the style sheet gives that name (KalvoGradientSkin).
class GradientCanvas : public platform::Canvas {
public:
    GradientCanvas();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void styleChanged(const Text& name) override;
    // Whether a change of the style redraws the canvas.
    static bool isGradientStyle(std::string_view name);
};

// The border skin of "kalvoGradient": a background from "backgroundColorStart" to
// "backgroundColorEnd" turned by "gradientRotation", corners of "cornerRadius", and a stroke of
// "strokeWeight": the outer line in "strokeColor", a highlight line inside it in
// "canvasStrokeColor" (either colour unset leaves its line out).
class KalvoGradientSkin : public platform::ProgrammaticSkin {
public:
    static constexpr std::string_view CLASS_NAME = "KalvoGradientSkin";
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    EdgeMetrics borderMetrics() const override;

protected:
    void draw(double w, double h) override;
};

// A window frame: a header band over a body inside two borders, drawn from its fields, with
// insets left 2, top headerHeight + 2, right 2, bottom 2.
class StandardWindowSkin : public uikit::Canvas {
public:
    static constexpr double FRAME = 2;
    static constexpr double DEFAULT_BORDER_ALPHA = 0.25;

    StandardWindowSkin();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    double aWidth = 0, aHeight = 0;
    double headerHeight = 26;
    double headerAlpha = 0.7;
    double bodyAlpha = 1;
    double innerBorderAlpha = 1;
    double outerBorderAlpha = 0.15;
    int32_t bodyFillColor = 0x010A14;

    EdgeMetrics borderMetrics() const override;
    void styleChanged(const Text& name) override;

protected:
    void measure() override;
    void drawBackground(double w, double h) override;

private:
    void takeNumber(std::string_view name, double& field) const;
};

// Registers the kit's skins by the class names styles give.
void registerKitSkins(platform::SkinRegistry& skins);

}  // namespace kalvo
