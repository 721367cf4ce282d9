#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/TextMeasurer.h"
#include "platform/geom/ColorTransform.h"
#include "platform/value/Runtime.h"

typedef struct _PangoLayout PangoLayout;
typedef struct _PangoContext PangoContext;
typedef struct _PangoFontMap PangoFontMap;
typedef struct _cairo cairo_t;

namespace kalvo::platform {

class TextField;

// Lays out text fields with pango: the one place text metrics come from, for measuring and
// for drawing alike. Hinting is off, so sizes scale linearly and metrics stay stable.
// Fonts: "_sans", "_serif" and "_typewriter" name the DejaVu families; others go to fontconfig.
class PangoTextLayout : public TextMeasurer {
public:
    PangoTextLayout();
    ~PangoTextLayout() override;
    PangoTextLayout(const PangoTextLayout&) = delete;
    PangoTextLayout& operator=(const PangoTextLayout&) = delete;

    // Makes this runtime's text fields measure with pango.
    static PangoTextLayout& install(Runtime& rt);

    TextLayoutMetrics measure(const TextField& field) override;
    int indexAtPoint(const TextField& field, double x, double y) override;
    Rectangle caretRect(const TextField& field, int index) override;
    int caretIndexAt(const TextField& field, double x, double y) override;

    struct LayoutDeleter {
        void operator()(PangoLayout* l) const;
    };
    using LayoutPtr = std::unique_ptr<PangoLayout, LayoutDeleter>;
    // A layout of the field's text with colours through ct; origin at the text's top left
    // (inside the gutter). The field keeps it, so it lives until the field's layout changes
    // or the field is laid out with other colours.
    PangoLayout* layout(const TextField& field, const ColorTransform& ct = {}) const;
    // Makes the layouts follow cr's transform and surface before they are drawn through it.
    // The context changes only when these differ from the last ones: any change lays out
    // every kept layout again.
    void followContext(cairo_t* cr);

private:
    struct Laid;
    struct Followed;
    // The field's kept layout made with this context (any colours when ct is null), else a
    // new one, which the field keeps.
    const Laid& laidOut(const TextField& field, const ColorTransform* ct) const;
    LayoutPtr build(const TextField& field, const std::string& utf8, const std::vector<int>& byteAt,
                    const ColorTransform& ct) const;

    PangoFontMap* fontMap_;
    PangoContext* context_;
    std::unique_ptr<Followed> followed_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::PangoTextLayout;
}  // namespace kalvo
