#pragma once

#include <optional>

#include "platform/ui/containers/Canvas.h"

namespace kalvo::platform {

// A canvas with a background fill and a border stroke of its own.
//
// Background: the backgroundFill gradient when set, else "backgroundColor" (none when unset)
// at "backgroundAlpha". Border, unless "borderVisible" is false: the borderStroke gradient when
// set, else "borderColor" (unset: black) at "borderAlpha", "borderWeight" pixels wide (unset:
// 1), drawn inside the box; "cornerRadius" rounds both. The content lies inside the border.
class BorderContainer : public Canvas {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::optional<LinearGradient>& backgroundFill() const { return backgroundFill_; }
    void setBackgroundFill(std::optional<LinearGradient> fill);
    const std::optional<LinearGradient>& borderStroke() const { return borderStroke_; }
    void setBorderStroke(std::optional<LinearGradient> stroke);

    EdgeMetrics borderMetrics() const override;
    // What the next drawing draws.
    BorderLook look() const;

protected:
    void drawBackground(double w, double h) override;

private:
    double borderWeight() const;

    std::optional<LinearGradient> backgroundFill_;
    std::optional<LinearGradient> borderStroke_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::BorderContainer;
}  // namespace kalvo
