/*
 * Draws a display tree straight into a bitmap's pixels with cairo, and its text with Pango.
 * Renderer::draw sets up the context, the clip and globalToDevice and starts at drawContent;
 * drawSelf paints an object and sends its children through drawNode, which leads back to
 * drawContent. Objects with filters, a mask, a blend mode or caching are painted on an offscreen
 * layer that is then composited; others go directly to the current context. globalToDevice,
 * antialias and smoothAll are shared by the whole recursion, so one Renderer must not run two
 * draws at once.
 */
#include "platform/render/Renderer.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <variant>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/render/FilterEngine.h"
#include "platform/text/PangoTextLayout.h"

namespace kalvo::platform {

namespace {

// Merges the call operators of several lambdas into one object, so that std::visit picks the
// lambda whose parameter matches the fill held.
template <class... F>
struct Overload : F... {
    using F::operator()...;
};
// Lets Overload{...} deduce its lambda types, which C++17 does not do for an aggregate by itself.
template <class... F>
Overload(F...) -> Overload<F...>;

// Replaces the context's matrix instead of multiplying into it, so m must already map the object
// all the way to the pixels of cr's surface.
void setMatrix(cairo_t* cr, const Matrix& m) {
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
    cairo_set_matrix(cr, &cm);
}

// Owns a cairo surface for the duration of a draw.
struct Surface {
    cairo_surface_t* s = nullptr;
    Surface() = default;
    explicit Surface(cairo_surface_t* surface) : s(surface) {}
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    // Lets a vector of surfaces grow: the moved-from object is left null, so each surface is
    // released once.
    Surface(Surface&& o) noexcept : s(std::exchange(o.s, nullptr)) {}
    ~Surface() {
        if (s) cairo_surface_destroy(s);
    }
};

// Ends the drawing context with its scope. cairo_create takes its own reference to the surface,
// apart from the one a Surface holds.
struct Context {
    cairo_t* cr;
    explicit Context(cairo_surface_t* s) : cr(cairo_create(s)) {}
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    ~Context() { cairo_destroy(cr); }
};

// Shares the bitmap's pixels without a copy, so the bitmap must stay alive while cairo draws with
// the surface. It relies on each pixel being a premultiplied 32-bit ARGB value in native byte
// order, as CAIRO_FORMAT_ARGB32 expects. On failure cairo returns a surface in an error state, not
// null.
Surface wrap(BitmapData& bd) {
    return Surface(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(bd.data()), CAIRO_FORMAT_ARGB32,
                                                       bd.width(), bd.height(), bd.stride()));
}

// cairo wants a mutable pointer to read pixels; it never writes a source surface.
Surface wrapSource(const BitmapData& bd) {
    return wrap(const_cast<BitmapData&>(bd));
}

cairo_operator_t operatorFor(BlendMode m) {
    switch (m) {
        case BlendMode::Multiply:
            return CAIRO_OPERATOR_MULTIPLY;
        case BlendMode::Screen:
            return CAIRO_OPERATOR_SCREEN;
        case BlendMode::Lighten:
            return CAIRO_OPERATOR_LIGHTEN;
        case BlendMode::Darken:
            return CAIRO_OPERATOR_DARKEN;
        case BlendMode::Difference:
            return CAIRO_OPERATOR_DIFFERENCE;
        case BlendMode::Add:
            return CAIRO_OPERATOR_ADD;
        case BlendMode::Overlay:
            return CAIRO_OPERATOR_OVERLAY;
        case BlendMode::Erase:
            // Only the source's alpha counts here: where it is 0.25, the target keeps 75 per cent
            // of its colour and alpha.
            return CAIRO_OPERATOR_DEST_OUT;
        // Normal and any mode not listed above are drawn as plain source-over.
        default:
            return CAIRO_OPERATOR_OVER;
    }
}

// Packs colour and alpha into one ARGB value so that the transform sees both. The top byte of rgb
// is masked off, so opacity comes from alpha alone: 0xFF8000 with alpha 1 enters as 0xFFFF8000.
// cairo takes the result unmultiplied, as fractions from 0 to 1.
void setColor(cairo_t* cr, uint32_t rgb, double alpha, const ColorTransform& ct) {
    uint32_t c = ct.apply((uint32_t(ColorTransform::clampChannel(alpha * 255)) << 24) | (rgb & 0xFFFFFF));
    cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                          (c >> 24) / 255.0);
}

// Replaces cr's current path, in the coordinates of the matrix set at the time. Fills ask for
// closed subpaths; strokes do not, so an open line gets no extra edge back to its start.
void buildPath(cairo_t* cr, const std::vector<PathSegment>& path, bool closeSubpaths) {
    cairo_new_path(cr);
    // The end of the previous segment, which a curve needs as its start point.
    double px = 0, py = 0;
    bool open = false;
    for (const auto& s : path) {
        switch (s.kind) {
            case PathSegment::Kind::Move:
                // A new Move ends the subpath before it; the last one has no Move after it and is
                // closed after the loop.
                if (open && closeSubpaths) cairo_close_path(cr);
                cairo_move_to(cr, s.x, s.y);
                open = true;
                break;
            case PathSegment::Kind::Line:
                cairo_line_to(cr, s.x, s.y);
                break;
            // From (0, 0) with control (30, 60) to (60, 0), the two cubic controls come out as
            // (20, 40) and (40, 40).
            case PathSegment::Kind::Curve:
                // A quadratic as the cubic with the same shape.
                cairo_curve_to(cr, px + 2.0 / 3 * (s.cx - px), py + 2.0 / 3 * (s.cy - py), s.x + 2.0 / 3 * (s.cx - s.x),
                               s.y + 2.0 / 3 * (s.cy - s.y), s.x, s.y);
                break;
        }
        px = s.x;
        py = s.y;
    }
    if (open && closeSubpaths) cairo_close_path(cr);
}

}  // namespace

// Holds the state of a draw and the recursive drawing methods, keeping cairo and Pango types
// inside this source.
struct Renderer::Impl {
    std::unique_ptr<PangoTextLayout> ownText;
    Matrix globalToDevice;  // for masks, which live elsewhere in the tree
    // Edges of vector shapes: smoothed, except at the stage's low quality.
    cairo_antialias_t antialias = CAIRO_ANTIALIAS_DEFAULT;
    // A draw asked to smooth samples every scaled or turned bitmap smoothly.
    bool smoothAll = false;

    // Prefers the runtime's TextMeasurer when it is a PangoTextLayout, so that drawing and
    // measuring share one layout object. Without a runtime, or with another kind of measurer, it
    // creates its own on first use and keeps it.
    PangoTextLayout& text() {
        if (Runtime* rt = Runtime::currentOrNull())
            if (auto* m = dynamic_cast<PangoTextLayout*>(rt->instance<TextMeasurer>())) return *m;
        if (!ownText) ownText = std::make_unique<PangoTextLayout>();
        return *ownText;
    }

    // A copy of a bitmap through a colour transform (one that changes more than alpha).
    static std::shared_ptr<BitmapData> tinted(const BitmapData& bd, const ColorTransform& ct) {
        auto copy = bd.clone();
        copy->colorTransform(copy->rect(), ct);
        return copy;
    }

    // Makes the fill cr's source; the caller does the painting. Bitmap fills add their surface and
    // pixels to keep and keepData, because cairo still reads them when the caller fills the path.
    void setFill(cairo_t* cr, const FillStyle& fill, const ColorTransform& ct, std::vector<Surface>& keep,
                 std::vector<std::shared_ptr<BitmapData>>& keepData) {
        std::visit(
            Overload{
                [&](const SolidFill& f) { setColor(cr, f.color, f.alpha, ct); },
                [&](const GradientFill& g) {
                    // The gradient is laid out in its own space: a linear one runs from -819.2 to
                    // 819.2 along x, and a radial one ends at a circle of radius 819.2. The focal
                    // point slides along x, so a ratio of 0.5 puts it at 409.6.
                    cairo_pattern_t* p =
                        g.type == GradientType::Linear
                            ? cairo_pattern_create_linear(-819.2, 0, 819.2, 0)
                            : cairo_pattern_create_radial(g.focalPointRatio * 819.2, 0, 0, 0, 0, 819.2);
                    // alphas and ratios are read by the index of colors, so they must be at least
                    // as long. Ratios run from 0 to 255: 51 becomes the offset 0.2.
                    for (std::size_t i = 0; i < g.colors.size(); ++i) {
                        uint32_t c = ct.apply(
                            (uint32_t(ColorTransform::clampChannel(std::clamp(g.alphas[i], 0.0, 1.0) * 255)) << 24) |
                            (g.colors[i] & 0xFFFFFF));
                        cairo_pattern_add_color_stop_rgba(p, std::clamp(g.ratios[i], 0.0, 255.0) / 255.0,
                                                          ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                                                          (c & 0xFF) / 255.0, (c >> 24) / 255.0);
                    }
                    // A cairo pattern matrix maps user space to pattern space, the opposite way to
                    // g.matrix. If g.matrix scales by 2, the point at x = 100 must read the
                    // gradient at 50.
                    Matrix inv = g.matrix.inverted();
                    cairo_matrix_t cm;
                    cairo_matrix_init(&cm, inv.a, inv.b, inv.c, inv.d, inv.tx, inv.ty);
                    cairo_pattern_set_matrix(p, &cm);
                    cairo_pattern_set_extend(p, g.spread == SpreadMethod::Reflect  ? CAIRO_EXTEND_REFLECT
                                                : g.spread == SpreadMethod::Repeat ? CAIRO_EXTEND_REPEAT
                                                                                   : CAIRO_EXTEND_PAD);
                    cairo_set_source(cr, p);
                    // cairo_set_source took a reference of its own, so this gives up only the one
                    // from creation.
                    cairo_pattern_destroy(p);
                },
                [&](const BitmapFill& b) {
                    if (!b.bitmap) {
                        // A transparent source replaces whatever the previous item left set, so
                        // the fill adds nothing.
                        cairo_set_source_rgba(cr, 0, 0, 0, 0);
                        return;
                    }
                    std::shared_ptr<BitmapData> src = b.bitmap;
                    if (!ct.isIdentity()) src = tinted(*src, ct);
                    // A tinted copy has no other owner; without this it would be gone before the
                    // path is filled.
                    keepData.push_back(src);
                    keep.push_back(wrapSource(*src));
                    cairo_pattern_t* p = cairo_pattern_create_for_surface(keep.back().s);
                    Matrix inv = b.matrix.inverted();
                    cairo_matrix_t cm;
                    cairo_matrix_init(&cm, inv.a, inv.b, inv.c, inv.d, inv.tx, inv.ty);
                    cairo_pattern_set_matrix(p, &cm);
                    cairo_pattern_set_extend(p, b.repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
                    cairo_pattern_set_filter(p, b.smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
                    cairo_set_source(cr, p);
                    cairo_pattern_destroy(p);
                },
            },
            fill);
    }

    // Paints the items in list order, each with its fill first and its strokes on top.
    void drawGraphics(cairo_t* cr, const Graphics& g, const Matrix& m, const ColorTransform& ct) {
        std::vector<Surface> keep;
        std::vector<std::shared_ptr<BitmapData>> keepData;
        for (const auto& item : g.items()) {
            setMatrix(cr, m);
            if (item.fill && !item.fillPath.empty()) {
                buildPath(cr, item.fillPath, true);
                setFill(cr, *item.fill, ct, keep, keepData);
                // With even-odd, a square drawn inside another square of the same fill path leaves
                // a hole, whichever way the two are drawn.
                cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
                cairo_fill(cr);
            }
            for (const auto& run : item.strokes) {
                // Set again for each run, since a hairline before it leaves the identity matrix
                // behind.
                setMatrix(cr, m);
                buildPath(cr, run.path, false);
                const LineStyle& s = run.style;
                cairo_set_line_cap(cr, s.caps == CapsStyle::None     ? CAIRO_LINE_CAP_BUTT
                                       : s.caps == CapsStyle::Square ? CAIRO_LINE_CAP_SQUARE
                                                                     : CAIRO_LINE_CAP_ROUND);
                cairo_set_line_join(cr, s.joints == JointStyle::Bevel   ? CAIRO_LINE_JOIN_BEVEL
                                        : s.joints == JointStyle::Miter ? CAIRO_LINE_JOIN_MITER
                                                                        : CAIRO_LINE_JOIN_ROUND);
                cairo_set_miter_limit(cr, std::max(1.0, s.miterLimit));
                setColor(cr, s.color, s.alpha, ct);
                if (s.thickness <= 0) {
                    // A hairline is one device pixel whatever the scale.
                    cairo_identity_matrix(cr);
                    // The path was fixed in device space when it was built, so the identity matrix
                    // now affects only the pen width.
                    cairo_set_line_width(cr, 1);
                } else {
                    cairo_set_line_width(cr, s.thickness);
                }
                cairo_stroke(cr);
            }
        }
        cairo_new_path(cr);
    }

    // Takes m by value because an unscaled picture has its position rounded.
    void drawBitmap(cairo_t* cr, const Bitmap& b, Matrix m, const ColorTransform& ct) {
        const auto& bd = b.bitmapData();
        if (!bd) return;
        std::shared_ptr<BitmapData> src = bd;
        double alpha = 1;
        if (ct.onlyAlpha()) {
            // A change of alpha alone can be applied while painting, which saves the copy that
            // tinted makes.
            alpha = std::clamp(ct.alphaMultiplier, 0.0, 1.0);
        } else {
            src = tinted(*bd, ct);
        }
        if (alpha <= 0) return;
        // Without scaling or turning, the picture is moved to whole pixels, 10.4 becoming 10, and
        // nearest sampling then copies its pixels one to one.
        const bool plain = m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1;
        if (plain) {
            m.tx = std::round(m.tx);
            m.ty = std::round(m.ty);
        }
        setMatrix(cr, m);
        Surface s = wrapSource(*src);
        // A picture cairo cannot wrap draws nothing: cairo would keep the failed source for good.
        if (cairo_surface_status(s.s) != CAIRO_STATUS_SUCCESS || cairo_status(cr) != CAIRO_STATUS_SUCCESS) return;
        cairo_set_source_surface(cr, s.s, 0, 0);
        // The filter belongs to the pattern that cairo_set_source_surface has just created, so it
        // can only be set after that call.
        cairo_pattern_set_filter(cairo_get_source(cr),
                                 plain || !(b.smoothing() || smoothAll) ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
        cairo_rectangle(cr, 0, 0, bd->width(), bd->height());
        if (alpha >= 1) {
            cairo_fill(cr);
        } else {
            cairo_clip(cr);
            cairo_paint_with_alpha(cr, alpha);
            cairo_reset_clip(cr);
        }
        cairo_new_path(cr);
    }

    // Paints from back to front: background, text, inverted selection, caret, then border. Text,
    // selection and caret are clipped to the field.
    void drawText(cairo_t* cr, const TextField& t, const Matrix& m, const ColorTransform& ct) {
        setMatrix(cr, m);
        const double w = t.fieldWidth(), h = t.fieldHeight();
        if (t.background()) {
            cairo_rectangle(cr, 0, 0, w, h);
            setColor(cr, t.backgroundColor(), 1, ct);
            cairo_fill(cr);
        }
        cairo_save(cr);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_clip(cr);
        if (!t.displayedText().empty()) {
            PangoTextLayout& pango = text();
            pango.followContext(cr);
            PangoLayout* layout = pango.layout(t, ct);
            const Point origin = t.textOrigin();
            cairo_move_to(cr, origin.x, origin.y);
            pango_cairo_show_layout(cr, layout);
        }
        // The selection shows inverted, as the text and its background both turn.
        const auto boxes = t.selectionBoxes();
        if (!boxes.empty()) {
            cairo_new_path(cr);
            for (const Rectangle& b : boxes) cairo_rectangle(cr, b.x, b.y, b.width, b.height);
            // The difference from white is 1 minus what is there, so black text turns white and a
            // white background black.
            cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_fill(cr);
            // Back to the normal operator, or the caret below would be mixed by difference too.
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        }
        if (auto caret = t.shownCaret()) {
            // One whole pixel wide, in the text's colour.
            cairo_rectangle(cr, std::floor(caret->x), caret->y, 1, caret->height);
            setColor(cr, t.textColor(), 1, ct);
            cairo_fill(cr);
        }
        cairo_restore(cr);
        if (t.border()) {
            setMatrix(cr, m);
            // Half a unit inwards, a line one unit wide lies wholly inside the field: at width 100
            // its sides are centred on 0.5 and 99.5. The max keeps fields under one unit from a
            // negative size.
            cairo_rectangle(cr, 0.5, 0.5, std::max(0.0, w - 1), std::max(0.0, h - 1));
            setColor(cr, t.borderColor(), 1, ct);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }
        cairo_new_path(cr);
    }

    // Paints the object's own content, then its children over it in list order. The container test
    // stands apart from the chain above it, so an object can do both. Filters, mask, blend mode
    // and visibility of o itself are left to the callers.
    void drawSelf(cairo_t* cr, const DisplayObject& o, const Matrix& m, const ColorTransform& ct) {
        if (const auto* s = dynamic_cast<const Shape*>(&o)) {
            drawGraphics(cr, s->graphics(), m, ct);
        } else if (const auto* sp = dynamic_cast<const Sprite*>(&o)) {
            if (!sp->graphics().empty()) drawGraphics(cr, sp->graphics(), m, ct);
        } else if (const auto* b = dynamic_cast<const Bitmap*>(&o)) {
            drawBitmap(cr, *b, m, ct);
        } else if (const auto* t = dynamic_cast<const TextField*>(&o)) {
            drawText(cr, *t, m, ct);
        }
        if (const auto* c = dynamic_cast<const DisplayObjectContainer*>(&o))
            for (const auto& child : c->children()) drawNode(cr, *child, m, ct);
    }

    // Draws o whose own transform is already in m (and colour in ct).
    void drawContent(cairo_t* cr, const DisplayObject& o, const Matrix& given, const ColorTransform& ct,
                     BlendMode blend) {
        // A cached object is one picture, placed on whole device pixels wherever it moves.
        Matrix m = given;
        if (o.cacheAsBitmap()) {
            m.tx = std::round(m.tx);
            m.ty = std::round(m.ty);
        }
        // These all need the object and its children as one finished picture. The layer is local
        // to this call, so a cached object is painted again on each draw.
        const bool layer = !o.filters().empty() || o.mask() || blend != BlendMode::Normal || o.cacheAsBitmap();
        if (!layer) {
            drawSelf(cr, o, m, ct);
            return;
        }
        // Offscreen: the object's device box grown by what the filters spread.
        Rectangle box = o.boundsThrough(m, globalToDevice);
        double pad = FilterEngine::padding(o.filters());
        box.inflate(pad, pad);
        double cx1, cy1, cx2, cy2;
        cairo_matrix_t saved;
        cairo_get_matrix(cr, &saved);
        // cairo reports clip extents in user space; under the identity matrix they come out in
        // device pixels, like box.
        cairo_identity_matrix(cr);
        cairo_clip_extents(cr, &cx1, &cy1, &cx2, &cy2);
        cairo_set_matrix(cr, &saved);
        // Filters read beyond the visible part: keep their spread around it.
        Rectangle visible = box.intersection({cx1 - pad, cy1 - pad, cx2 - cx1 + 2 * pad, cy2 - cy1 + 2 * pad});
        // Rounded outwards so that partly covered edge pixels are kept: 10.3 to 20.6 becomes 10 to
        // 21.
        int x0 = int(std::floor(visible.x)), y0 = int(std::floor(visible.y));
        int x1 = int(std::ceil(visible.right())), y1 = int(std::ceil(visible.bottom()));
        // Draws nothing when no part is visible or when the layer would be longer than a bitmap's
        // side may be.
        if (x1 <= x0 || y1 <= y0 || x1 - x0 > BitmapData::kMaxSide || y1 - y0 > BitmapData::kMaxSide) return;
        BitmapData layerData(x1 - x0, y1 - y0, true, 0);
        Matrix shifted = m;
        // Moves the layer's corner to pixel (0, 0): with x0 = 40, a point at device x 45 lands at
        // 5.
        shifted.translate(-x0, -y0);
        {
            Surface s = wrap(layerData);
            Context lc(s.s);
            Matrix savedG = globalToDevice;
            // Masks met further down the tree are placed through globalToDevice, so it has to
            // shift with the layer; the old value is put back once the layer is done.
            globalToDevice.translate(-x0, -y0);
            drawSelf(lc.cr, o, shifted, ct);
            // Finishes cairo's pending drawing, because the filters work on the pixels directly.
            cairo_surface_flush(s.s);
            FilterEngine::apply(o.filters(), layerData);
            if (o.mask()) {
                BitmapData maskData(x1 - x0, y1 - y0, true, 0);
                Surface ms = wrap(maskData);
                Context mc(ms.s);
                const DisplayObject& mask = *o.mask();
                // The mask is placed by its own position in the tree, not by that of the object it
                // masks. drawSelf is called because drawNode skips masks; the mask's own colour
                // transform is not applied.
                drawSelf(mc.cr, mask, mask.concatenatedMatrix().then(globalToDevice), {});
                cairo_surface_flush(ms.s);
                // Keep the layer only where the mask covers.
                cairo_set_operator(lc.cr, CAIRO_OPERATOR_DEST_IN);
                cairo_identity_matrix(lc.cr);
                cairo_set_source_surface(lc.cr, ms.s, 0, 0);
                // Covers the whole layer: mask alpha 0 clears a pixel, 0.5 halves it and 1 leaves
                // it as it was.
                cairo_paint(lc.cr);
                cairo_surface_flush(s.s);
            }
            globalToDevice = savedG;
        }
        Surface s = wrap(layerData);
        // Saved so that the matrix and the blend operator do not carry over to the next object.
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_set_operator(cr, operatorFor(blend));
        // x0 and y0 are whole device pixels, so under the identity matrix the layer is placed
        // without resampling. cr's own clip still applies.
        cairo_set_source_surface(cr, s.s, x0, y0);
        cairo_paint(cr);
        cairo_restore(cr);
    }

    // Draws a child found in the tree. parent maps the parent's space to the pixels of cr's
    // surface, and parentCt is the colour change gathered so far. Masks are passed over here, as
    // they show only through the objects they mask.
    void drawNode(cairo_t* cr, const DisplayObject& o, const Matrix& parent, const ColorTransform& parentCt) {
        if (!o.visible() || o.isMask()) return;
        ColorTransform ct = parentCt.concatInner(o.colorTransform());
        // The offset is checked as well, since a multiplier of 0 with a positive offset can still
        // be visible.
        if (ct.alphaMultiplier <= 0 && ct.alphaOffset <= 0) return;
        // The child's own matrix applies first, then the parent's.
        const Matrix m = o.displayMatrix().then(parent);
        const auto& scroll = o.scrollRect();
        if (!scroll) {
            drawContent(cr, o, m, ct, o.blendMode());
            return;
        }
        // An empty scroll rectangle shows nothing of the object or its children.
        if (scroll->isEmpty()) return;
        cairo_save(cr);
        // The scroll rectangle is in the object's own coordinates, so the matrix is set before it.
        // cairo fixes the clip in device space, so later matrix changes do not move it, and the
        // restore keeps it from siblings.
        setMatrix(cr, m);
        cairo_rectangle(cr, scroll->x, scroll->y, scroll->width, scroll->height);
        cairo_clip(cr);
        drawContent(cr, o, m, ct, o.blendMode());
        cairo_restore(cr);
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, as unique_ptr needs in order to delete it.
Renderer::~Renderer() = default;

// Starts at drawContent, not drawNode, so the source's own matrix, colour transform, visibility
// and scroll rectangle are not applied; matrix, ct and blend take their place. Its filters and
// mask still count.
void Renderer::draw(const DisplayObject& source, BitmapData& target, const Matrix& matrix, const ColorTransform* ct,
                    BlendMode blend, const Rectangle* clipRect, bool smoothing) {
    Surface s = wrap(target);
    // Puts the old smoothAll back on leaving, also when drawing throws.
    struct Restore {
        Impl& impl;
        bool was;
        ~Restore() { impl.smoothAll = was; }
    } restore{*impl_, impl_->smoothAll};
    impl_->smoothAll = smoothing;
    {
        // The inner block ends the context before the target's pixels are changed directly below.
        Context c(s.s);
        cairo_set_antialias(c.cr, impl_->antialias);
        // No matrix has been set yet, so the clip rectangle is in target pixels.
        if (clipRect) {
            cairo_rectangle(c.cr, clipRect->x, clipRect->y, clipRect->width, clipRect->height);
            cairo_clip(c.cr);
        }
        // Masks elsewhere in the tree are placed relative to the source's own space.
        impl_->globalToDevice = source.concatenatedMatrix().inverted().then(matrix);
        ColorTransform base = ct ? *ct : ColorTransform{};
        impl_->drawContent(c.cr, source, matrix, base, blend);
        cairo_surface_flush(s.s);
    }
    // Only an erasing blend can take alpha from an opaque bitmap: give it back.
    if (!target.transparent() && blend != BlendMode::Normal) {
        uint32_t* p = target.data();
        // Unmultiplying first recovers the colour: 0x80800000, red at half alpha, becomes full
        // red, 0xFFFF0000.
        for (std::size_t i = 0; i < std::size_t(target.width()) * std::size_t(target.height()); ++i)
            p[i] = BitmapData::premultiply(BitmapData::unpremultiply(p[i]) | 0xFF000000u);
    }
    target.touch();
}

void Renderer::renderStage(Stage& stage, BitmapData& target) {
    // Covers the whole target, so nothing of an earlier frame is left; the stage colour is made
    // opaque.
    target.fillRect(target.rect(), 0xFF000000u | stage.color());
    impl_->antialias = stage.quality() == StageQuality::Low ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_DEFAULT;
    struct Restore {
        Impl& impl;
        // Later calls to draw on this renderer start from the default smoothing again, whatever
        // the stage's quality was.
        ~Restore() { impl.antialias = CAIRO_ANTIALIAS_DEFAULT; }
    } restore{*impl_};
    draw(stage, target);
}

std::shared_ptr<BitmapData> Renderer::snapshot(Stage& stage) {
    // At least one pixel each way, so a stage without a size still gives a bitmap.
    auto bd = std::make_shared<BitmapData>(std::max(1, stage.stageWidth()), std::max(1, stage.stageHeight()), false,
                                           0xFF000000u | stage.color());
    renderStage(stage, *bd);
    return bd;
}

// The bitmap's drawing goes through a renderer of its own: a draw is rare next to a frame.
void BitmapData::draw(const DisplayObject& source, const Matrix& matrix, const ColorTransform* ct, BlendMode blend,
                      const Rectangle* clipRect, bool smoothing) {
    // With its own globalToDevice and smoothAll, this renderer leaves the state of any other one
    // that is drawing untouched.
    Renderer r;
    r.draw(source, *this, matrix, ct, blend, clipRect, smoothing);
}

}  // namespace kalvo::platform
