/*
 * Drawing calls are only recorded: each one pushes a command, which bumps the version and marks
 * the resolved result as stale. The first read after a change replays the whole list through a
 * Resolver, which turns shapes into moves, lines and quadratic curves and groups them into items.
 * The items and their bounding rectangle are cached in mutable members, so even const readers
 * write state. hitTest works from that cache but flattens the curves again on every call.
 */
#include "platform/display/Graphics.h"

#include <algorithm>

namespace kalvo::platform {

namespace {
constexpr double kPi = 3.14159265358979323846;
// Chords per curve in flatten. They affect hit testing only, since bounds use the curves' exact
// extremes.
constexpr int kCurveSteps = 16;

// Merges several lambdas into one callable, so std::visit picks the handler by command type and a
// command without a handler fails to compile.
template <class... F>
struct Overload : F... {
    using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

// Starts inverted (l > r), so the first add sets all four sides, and rect() can tell that nothing
// was added and return an empty rectangle.
struct Extent {
    double l = INFINITY, t = INFINITY, r = -INFINITY, b = -INFINITY;
    void add(double x, double y, double pad) {
        l = std::min(l, x - pad);
        t = std::min(t, y - pad);
        r = std::max(r, x + pad);
        b = std::max(b, y + pad);
    }
    Rectangle rect() const { return l > r ? Rectangle{} : Rectangle{l, t, r - l, b - t}; }
};

// Visits the points that bound a path: anchors and the curves' extremes.
template <class F>
void forEachExtremePoint(const std::vector<PathSegment>& path, F&& visit) {
    double px = 0, py = 0;
    for (const auto& s : path) {
        if (s.kind == PathSegment::Kind::Curve) {
            for (int axis = 0; axis < 2; ++axis) {
                double p0 = axis ? py : px, c = axis ? s.cy : s.cx, p1 = axis ? s.y : s.x;
                // The curve turns on this axis where its derivative is zero, at t = (p0 - c) / (p0
                // - 2c + p1). For 0, 10, 0 that is -10 / -20 = 0.5, where the curve reaches 5, not
                // the control point's 10. A zero denominator means there is no single turning
                // point.
                double den = p0 - 2 * c + p1;
                if (den == 0) continue;
                double t = (p0 - c) / den;
                // Turning points outside the open interval are not on the drawn piece, and the
                // ends are visited as anchors anyway.
                if (t <= 0 || t >= 1) continue;
                double u = 1 - t;
                visit(u * u * px + 2 * u * t * s.cx + t * t * s.x, u * u * py + 2 * u * t * s.cy + t * t * s.y);
            }
        }
        visit(s.x, s.y);
        px = s.x;
        py = s.y;
    }
}

// Closed polygons of a path, curves flattened.
std::vector<std::vector<Point>> flatten(const std::vector<PathSegment>& path) {
    std::vector<std::vector<Point>> out;
    Point pen;
    for (const auto& s : path) {
        if (s.kind == PathSegment::Kind::Move || out.empty()) {
            out.emplace_back();
            // A path that opens without a move starts at the pen, which is the origin here.
            if (s.kind != PathSegment::Kind::Move) out.back().push_back(pen);
        }
        if (s.kind == PathSegment::Kind::Curve) {
            for (int i = 1; i <= kCurveSteps; ++i) {
                double t = double(i) / kCurveSteps, u = 1 - t;
                out.back().push_back(
                    {u * u * pen.x + 2 * u * t * s.cx + t * t * s.x, u * u * pen.y + 2 * u * t * s.cy + t * t * s.y});
            }
        } else {
            out.back().push_back({s.x, s.y});
        }
        pen = {s.x, s.y};
    }
    // The edge back to the start is not stored: insideEvenOdd supplies it, while the stroke test
    // leaves the path open.
    return out;
}

bool insideEvenOdd(const std::vector<std::vector<Point>>& polys, double x, double y) {
    // One flag runs across all polygons, so a subpath inside another cuts a hole.
    bool in = false;
    for (const auto& poly : polys) {
        std::size_t n = poly.size();
        // j starts at the last point, which closes the polygon. An empty polygon skips the loop,
        // so the wrapped n - 1 is never used as an index.
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            const Point& a = poly[i];
            const Point& b = poly[j];
            // Counts edges crossed to the right of the point. Comparing with > on both ends counts
            // a shared vertex once and rules out horizontal edges, so the division never sees b.y
            // == a.y. In a square from 0 to 10, the point (5, 5) crosses only the edge at x = 10
            // and is inside.
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
        }
    }
    return in;
}

double distanceToSegment(const Point& p, const Point& a, const Point& b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double len2 = dx * dx + dy * dy;
    // Clamping keeps the nearest point between the two ends; a zero-length segment is measured as
    // a point.
    double t = len2 == 0 ? 0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Resolves the command list into items, as the drawing rules say.
class Resolver {
public:
    std::vector<GraphicsItem> items;

    void lineStyle(const std::optional<LineStyle>& s) {
        // There is no flush here, so a fill can go on across style changes; only a new stroke run
        // begins.
        line_ = s;
        newRun_ = true;
    }
    void beginFill(const FillStyle& f) {
        // Closes the item in progress, so its strokes end up below the new fill.
        flush();
        current_.fill = f;
        // The flush emptied the strokes, so the next segment has to open a run before
        // strokes.back() is used.
        newRun_ = true;
    }
    void endFill() {
        flush();
        newRun_ = true;
    }
    void moveTo(double x, double y) {
        pen_ = {x, y};
        if (current_.fill) current_.fillPath.push_back({PathSegment::Kind::Move, 0, 0, x, y});
        // With a run pending there is nothing to append to; segment() will start that run from the
        // pen instead.
        if (line_ && !newRun_) current_.strokes.back().path.push_back({PathSegment::Kind::Move, 0, 0, x, y});
    }
    void segment(PathSegment s) {
        // A fill begun without a moveTo starts where the pen already is.
        if (current_.fill && current_.fillPath.empty())
            current_.fillPath.push_back({PathSegment::Kind::Move, 0, 0, pen_.x, pen_.y});
        if (current_.fill) current_.fillPath.push_back(s);
        if (line_) {
            if (newRun_) {
                current_.strokes.push_back({*line_, {{PathSegment::Kind::Move, 0, 0, pen_.x, pen_.y}}});
                newRun_ = false;
            }
            current_.strokes.back().path.push_back(s);
        }
        pen_ = {s.x, s.y};
    }
    void lineTo(double x, double y) { segment({PathSegment::Kind::Line, 0, 0, x, y}); }
    void curveTo(double cx, double cy, double x, double y) { segment({PathSegment::Kind::Curve, cx, cy, x, y}); }
    // Quadratic pieces of at most 45 degrees along an elliptical arc.
    void arc(double cx, double cy, double rx, double ry, double from, double to) {
        // A full turn gives 8 pieces and a quarter turn 2. Subtracting 1e-9 keeps rounding from
        // adding an extra piece.
        int pieces = std::max(1, int(std::ceil(std::abs(to - from) / (kPi / 4) - 1e-9)));
        double step = (to - from) / pieces;
        // Pushes the control point out to where the tangents at both ends meet: for a 45 degree
        // piece, 1 / cos(22.5°), about 1.082 radii.
        double k = 1 / std::cos(step / 2);
        for (int i = 0; i < pieces; ++i) {
            double a0 = from + step * i, a1 = a0 + step, mid = (a0 + a1) / 2;
            curveTo(cx + rx * k * std::cos(mid), cy + ry * k * std::sin(mid), cx + rx * std::cos(a1),
                    cy + ry * std::sin(a1));
        }
    }
    void flush() {
        // Items with neither fill nor strokes are dropped.
        if (current_.fill || !current_.strokes.empty()) items.push_back(std::move(current_));
        current_ = {};
    }

private:
    GraphicsItem current_;
    std::optional<LineStyle> line_;
    bool newRun_ = true;
    Point pen_;
};
}  // namespace

// Additions to the list must come through here: without the version bump and the cleared flag,
// readers would keep the old items and bounds.
void Graphics::push(Command c) {
    commands_.push_back(std::move(c));
    ++version_;
    resolved_ = false;
}

void Graphics::clear() {
    commands_.clear();
    ++version_;
    resolved_ = false;
}

void Graphics::lineStyle(double thickness, uint32_t color, double alpha, bool pixelHinting, CapsStyle caps,
                         JointStyle joints, double miterLimit) {
    // NaN, the default thickness, records an empty style, which turns the line off.
    if (std::isnan(thickness)) {
        push(LineStyleCmd{});
        return;
    }
    // The mask drops any bits above the 24-bit colour.
    push(LineStyleCmd{LineStyle{std::clamp(thickness, 0.0, 255.0), color & 0xFFFFFF, std::clamp(alpha, 0.0, 1.0),
                                pixelHinting, caps, joints, miterLimit}});
}

void Graphics::beginFill(uint32_t color, double alpha) {
    push(BeginFillCmd{SolidFill{color & 0xFFFFFF, std::clamp(alpha, 0.0, 1.0)}});
}

void Graphics::beginGradientFill(GradientType type, std::vector<uint32_t> colors, std::vector<double> alphas,
                                 std::vector<double> ratios, const Matrix& matrix, SpreadMethod spread,
                                 double focalPointRatio) {
    // Stops must pair up; extra entries of the longer lists are ignored.
    std::size_t n = std::min({colors.size(), alphas.size(), ratios.size()});
    colors.resize(n);
    alphas.resize(n);
    ratios.resize(n);
    push(BeginFillCmd{GradientFill{type, std::move(colors), std::move(alphas), std::move(ratios), matrix, spread,
                                   std::clamp(focalPointRatio, -1.0, 1.0)}});
}

void Graphics::beginBitmapFill(std::shared_ptr<BitmapData> bitmap, const Matrix& matrix, bool repeat, bool smooth) {
    push(BeginFillCmd{BitmapFill{std::move(bitmap), matrix, repeat, smooth}});
}

void Graphics::endFill() {
    push(EndFillCmd{});
}
void Graphics::moveTo(double x, double y) {
    push(MoveCmd{x, y});
}
void Graphics::lineTo(double x, double y) {
    push(LineCmd{x, y});
}
void Graphics::curveTo(double cx, double cy, double x, double y) {
    push(CurveCmd{cx, cy, x, y});
}
void Graphics::drawRect(double x, double y, double w, double h) {
    push(RoundRectCmd{x, y, w, h, 0, 0});
}
void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, double eh) {
    push(RoundRectCmd{x, y, w, h, ew, std::isnan(eh) ? ew : eh});
}
void Graphics::drawCircle(double x, double y, double r) {
    push(EllipseCmd{x - r, y - r, 2 * r, 2 * r});
}
void Graphics::drawEllipse(double x, double y, double w, double h) {
    push(EllipseCmd{x, y, w, h});
}

void Graphics::resolve() const {
    if (resolved_) return;
    Resolver r;
    for (const auto& cmd : commands_) {
        std::visit(Overload{
                       [&](const LineStyleCmd& c) { r.lineStyle(c.style); },
                       [&](const BeginFillCmd& c) { r.beginFill(c.fill); },
                       [&](const EndFillCmd&) { r.endFill(); },
                       [&](const MoveCmd& c) { r.moveTo(c.x, c.y); },
                       [&](const LineCmd& c) { r.lineTo(c.x, c.y); },
                       [&](const CurveCmd& c) { r.curveTo(c.cx, c.cy, c.x, c.y); },
                       [&](const RoundRectCmd& c) {
                           // ew and eh are whole ellipse sizes, so they are halved, then limited
                           // to half the side: for w = 100, ew = 300 gives 150, cut to 50. abs()
                           // keeps the upper limit from going below zero when a size is negative.
                           double rx = std::clamp(c.ew / 2, 0.0, std::abs(c.w) / 2);
                           double ry = std::clamp(c.eh / 2, 0.0, std::abs(c.h) / 2);
                           double x0 = c.x, y0 = c.y, x1 = c.x + c.w, y1 = c.y + c.h;
                           // drawRect always takes this path, as it passes zero corner sizes.
                           if (rx <= 0 || ry <= 0) {
                               r.moveTo(x0, y0);
                               r.lineTo(x1, y0);
                               r.lineTo(x1, y1);
                               r.lineTo(x0, y1);
                               r.lineTo(x0, y0);
                               return;
                           }
                           // arc() does not draw a line to its own start, so each lineTo must end
                           // exactly where the next arc begins.
                           r.moveTo(x1, y1 - ry);
                           r.arc(x1 - rx, y1 - ry, rx, ry, 0, kPi / 2);
                           r.lineTo(x0 + rx, y1);
                           r.arc(x0 + rx, y1 - ry, rx, ry, kPi / 2, kPi);
                           r.lineTo(x0, y0 + ry);
                           r.arc(x0 + rx, y0 + ry, rx, ry, kPi, 1.5 * kPi);
                           r.lineTo(x1 - rx, y0);
                           r.arc(x1 - rx, y0 + ry, rx, ry, 1.5 * kPi, 2 * kPi);
                           r.lineTo(x1, y1 - ry);
                       },
                       [&](const EllipseCmd& c) {
                           double rx = c.w / 2, ry = c.h / 2, cx = c.x + rx, cy = c.y + ry;
                           r.moveTo(cx + rx, cy);
                           r.arc(cx, cy, rx, ry, 0, 2 * kPi);
                       },
                   },
                   cmd);
    }
    // A fill still open at the end of the list, or strokes without a fill, would be lost without
    // this.
    r.flush();
    items_ = std::move(r.items);
    Extent e;
    for (const auto& item : items_) {
        if (item.fill) forEachExtremePoint(item.fillPath, [&](double x, double y) { e.add(x, y, 0); });
        for (const auto& run : item.strokes) {
            // A stroke extends half its width to each side: thickness 10 adds 5 around the path.
            double pad = run.style.thickness / 2;
            forEachExtremePoint(run.path, [&](double x, double y) { e.add(x, y, pad); });
        }
    }
    bounds_ = e.rect();
    resolved_ = true;
}

// The reference is to the cache, whose contents are replaced by the first read after a change.
const std::vector<GraphicsItem>& Graphics::items() const {
    resolve();
    return items_;
}

Rectangle Graphics::bounds() const {
    resolve();
    return bounds_;
}

bool Graphics::hitTest(double x, double y) const {
    resolve();
    // A cheap rejection before any flattening. The equality tests let points on the right and
    // bottom edges go on to the exact tests.
    if (!bounds_.contains(x, y) && !(x == bounds_.right() || y == bounds_.bottom())) return false;
    for (const auto& item : items_) {
        if (item.fill && insideEvenOdd(flatten(item.fillPath), x, y)) return true;
        for (const auto& run : item.strokes) {
            // Strokes thinner than 1 are tested as if 1 wide, so a hairline gets a half width of
            // 0.5.
            double half = std::max(run.style.thickness, 1.0) / 2;
            for (const auto& poly : flatten(run.path))
                for (std::size_t i = 1; i < poly.size(); ++i)
                    if (distanceToSegment({x, y}, poly[i - 1], poly[i]) <= half) return true;
        }
    }
    return false;
}

}  // namespace kalvo::platform
