#pragma once

#include <memory>

#include "platform/ui/UIComponent.h"
#include "platform/ui/skins/SkinDrawing.h"

namespace kalvo::platform {

// A drawing made from styles: a component that draws its graphics at its laid-out size,
// reading the styles of the component it skins (its style source, set by setOwner) before
// its own. Its name ("upSkin", "border") tells the drawing which part it is. A style change
// of the owner redraws it.
class ProgrammaticSkin : public UIComponent, public IBorder {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The component whose styles the skin draws; held weakly.
    void setOwner(const std::shared_ptr<UIComponent>& owner) { setStyleSource(owner); }
    UIComponent* owner() const { return styleSource(); }

    // The insets the drawing takes from its box (none by default).
    EdgeMetrics borderMetrics() const override { return {}; }

    // The fill from a colours style and an alphas style (a number or an array), with the
    // rotation style in whole degrees (a fraction reads as 0).
    SkinFill fillFromStyles(std::string_view colors, std::string_view alphas, std::string_view rotation = {}) const;
    // The corner radius style ("cornerRadius") for all four corners.
    CornerRadii cornerRadiiFromStyle(std::string_view name = "cornerRadius") const;

protected:
    // The size the skin asks for when its owner gives none.
    virtual double measuredDefaultWidth() const { return 0; }
    virtual double measuredDefaultHeight() const { return 0; }
    void measure() override;
    void updateDisplayList(double w, double h) override;
    // Draws at the size (the graphics are cleared before).
    virtual void draw(double w, double h) = 0;
};

// The standard background and border of a container: "backgroundColor" (none when unset)
// with "backgroundAlpha", or a gradient from "backgroundGradientColors" and
// "backgroundGradientAlphas" turned by "backgroundGradientRotation"; a border of
// "borderThickness" (1) in "borderColor" (black when unset) with "borderAlpha", or a gradient
// from "borderGradientColors" turned by "borderGradientRotation"; corners of "cornerRadius".
// "borderStyle" "none" or "borderVisible" false leaves the border out (and its insets).
class BorderSkin : public ProgrammaticSkin {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    EdgeMetrics borderMetrics() const override;
    bool borderShown() const;

protected:
    void draw(double w, double h) override;
};

// A push button's face in its state, told by the skin's name: "upSkin", "overSkin",
// "downSkin", "disabledSkin" (and the "selected..." variants, drawn as down). "fillColors"
// holds colour pairs for up, over, down and disabled in that order; a state without its pair
// uses the first. "fillAlphas" applies to each pair. Border: "borderColor", "borderThickness";
// corners: "cornerRadius".
class ButtonSkin : public ProgrammaticSkin {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    EdgeMetrics borderMetrics() const override;

protected:
    double measuredDefaultWidth() const override { return 40; }
    double measuredDefaultHeight() const override { return 22; }
    void draw(double w, double h) override;
};

// The skins' drawings from the styles of any component, for parts that draw into their own
// graphics (a scroll bar's track and buttons, a header band, a close button).
SkinFill skinFillFromStyles(const UIComponent& c, std::string_view colors, std::string_view alphas,
                            std::string_view rotation = {});
CornerRadii skinCornerRadii(const UIComponent& c, std::string_view name = "cornerRadius");
// BorderSkin's insets and drawing with c's styles.
EdgeMetrics borderSkinMetrics(const UIComponent& c);
void drawBorderSkin(Graphics& g, const UIComponent& c, double w, double h);
// ButtonSkin's face for the state ("upSkin", "overSkin", ...) with c's styles.
void drawButtonSkin(Graphics& g, const UIComponent& c, std::string_view state, double w, double h);

}  // namespace kalvo::platform

namespace kalvo {
using platform::BorderSkin;
using platform::ButtonSkin;
using platform::ProgrammaticSkin;
}  // namespace kalvo
