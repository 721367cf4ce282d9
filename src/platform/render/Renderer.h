#pragma once

#include <memory>

#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace kalvo::platform {

class PangoTextLayout;
class Stage;

// Draws display trees with cairo into BitmapData pixels (premultiplied ARGB32). Text is laid
// out by a PangoTextLayout: the runtime's installed one when there is one, else its own.
// Untransformed bitmaps land on whole pixels and are sampled nearest unless smoothing is
// asked for (never with cairo's slowest filter).
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws source in its own space through matrix (its own transform and scroll rectangle
    // are not applied, as a drawing of an object into a bitmap expects; its children's are).
    // A focused text field shows its caret and selection.
    void draw(const DisplayObject& source, BitmapData& target, const Matrix& matrix = {},
              const ColorTransform* ct = nullptr, BlendMode blend = BlendMode::Normal,
              const Rectangle* clipRect = nullptr, bool smoothing = false);
    // The stage's colour, then its children, at the stage's size.
    void renderStage(Stage& stage, BitmapData& target);
    std::shared_ptr<BitmapData> snapshot(Stage& stage);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::Renderer;
}  // namespace kalvo
