#pragma once

#include <optional>

#include "platform/ui/containers/Canvas.h"

namespace kalvo::platform {

// A canvas with a background fill and a border stroke of its own, drawn the skins' way.
//
// Background: the backgroundFill when set, else "backgroundColor" (none when unset) at
// "backgroundAlpha". Border, unless "borderVisible" is false: the borderStroke when set, else
// "borderColor" (unset: black) at "borderAlpha", "borderWeight" pixels wide (unset: 1), drawn
// inside the box; "cornerRadius" rounds both. The content lies inside the border.
class BorderContainer : public Canvas {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::optional<SkinFill>& backgroundFill() const { return backgroundFill_; }
    void setBackgroundFill(std::optional<SkinFill> fill);
    const std::optional<SkinFill>& borderStroke() const { return borderStroke_; }
    void setBorderStroke(std::optional<SkinFill> stroke);

    EdgeMetrics borderMetrics() const override;

protected:
    void drawBackground(double w, double h) override;
    // It draws its own look: no border skin.
    std::shared_ptr<UIComponent> makeBorderSkin() override { return nullptr; }

private:
    double borderWeight() const;

    std::optional<SkinFill> backgroundFill_;
    std::optional<SkinFill> borderStroke_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::BorderContainer;
}  // namespace kalvo
