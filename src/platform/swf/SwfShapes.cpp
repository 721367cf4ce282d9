// Shape definitions of movie files, drawn into a Graphics. A shape's edges name a fill on each
// side (fill 0 on the left, fill 1 on the right) and a line: the edges of each fill are turned
// to run with it on their right and chained into closed paths, then the lines are drawn on top.
#include <cmath>
#include <optional>
#include <unordered_map>

#include "platform/swf/SwfCharacters.h"
#include "platform/swf/SwfFile.h"

namespace kalvo::platform {

// Scale and skew are optional: a part whose flag is off keeps what a default Matrix holds. Each
// part has its own bit width. The record starts and ends on a byte boundary, so a caller can read
// whole bytes straight after it.
Matrix readSwfMatrix(SwfInput& in) {
    in.align();
    Matrix m;
    if (in.flag()) {
        const unsigned n = in.ub(5);
        m.a = in.fb(n);
        m.d = in.fb(n);
    }
    if (in.flag()) {
        const unsigned n = in.ub(5);
        m.b = in.fb(n);
        m.c = in.fb(n);
    }
    const unsigned n = in.ub(5);
    m.tx = in.sb(n) / 20.0;
    m.ty = in.sb(n) / 20.0;
    in.align();
    return m;
}

ColorTransform readSwfColorTransform(SwfInput& in, bool withAlpha) {
    in.align();
    ColorTransform ct;
    // The flag for the offsets comes first, yet the multipliers come first in the data. One width
    // n serves both groups.
    const bool hasAdd = in.flag();
    const bool hasMult = in.flag();
    const unsigned n = in.ub(4);
    if (hasMult) {
        // Multipliers are counted in 256ths, so 256 gives 1.0 and 128 gives 0.5, while the offsets
        // below stay whole numbers.
        ct.redMultiplier = in.sb(n) / 256.0;
        ct.greenMultiplier = in.sb(n) / 256.0;
        ct.blueMultiplier = in.sb(n) / 256.0;
        if (withAlpha) ct.alphaMultiplier = in.sb(n) / 256.0;
    }
    if (hasAdd) {
        ct.redOffset = in.sb(n);
        ct.greenOffset = in.sb(n);
        ct.blueOffset = in.sb(n);
        if (withAlpha) ct.alphaOffset = in.sb(n);
    }
    in.align();
    return ct;
}

namespace {

struct Colour {
    uint32_t rgb = 0;
    double alpha = 1;
};

Colour readColour(SwfInput& in, bool rgba) {
    // Declarators in one declaration are evaluated from left to right, so the bytes are taken as
    // red, green, blue. As arguments of one function call their order would not be fixed.
    const uint32_t r = in.u8(), g = in.u8(), b = in.u8();
    const double a = rgba ? in.u8() / 255.0 : 1.0;
    return {(r << 16) | (g << 8) | b, a};
}

// Coordinates stay in whole twips while edges are chained, so their ends meet exactly.
struct Edge {
    int64_t x0, y0, cx, cy, x1, y1;
    bool curve;
    Edge reversed() const { return {x1, y1, cx, cy, x0, y0, curve}; }
};

// One set of style arrays with the edges collected for them: fillEdges[i] belongs to fills[i] and
// lineEdges[i] to lines[i].
struct Styles {
    std::vector<std::optional<FillStyle>> fills;  // index 0 stands for "no fill"
    std::vector<LineStyle> lines;                 // index 0 stands for "no line"
    std::vector<std::vector<Edge>> fillEdges;
    std::vector<std::vector<Edge>> lineEdges;
};

class ShapeReader {
public:
    ShapeReader(uint16_t tagType, SwfInput& in, const SwfBitmapLookup& bitmaps, SwfBudget& budget)
        : in_(in),
          bitmaps_(bitmaps),
          budget_(budget),
          rgba_(tagType == SwfTagCode::DefineShape3),
          extendedCounts_(tagType != SwfTagCode::DefineShape) {}

    void read(Graphics& out) {
        Styles styles = readStyles();
        unsigned fillBits = in_.ub(4), lineBits = in_.ub(4);
        int64_t x = 0, y = 0;
        std::size_t fill0 = 0, fill1 = 0, line = 0;
        for (;;) {
            if (!in_.flag()) {
                // A record that is not an edge starts with five flags, and five zero bits end the
                // shape. The fields follow in the order tested below, so these tests cannot change
                // places.
                const uint32_t flags = in_.ub(5);
                if (flags == 0) break;
                if (flags & 0x01) {
                    const unsigned n = in_.ub(5);
                    x = in_.sb(n);
                    y = in_.sb(n);
                }
                if (flags & 0x02) fill0 = in_.ub(fillBits);
                if (flags & 0x04) fill1 = in_.ub(fillBits);
                if (flags & 0x08) line = in_.ub(lineBits);
                if (flags & 0x10) {
                    // New styles: what was drawn so far is complete, later indices name the new arrays.
                    draw(styles, out);
                    styles = readStyles();
                    fillBits = in_.ub(4);
                    lineBits = in_.ub(4);
                    fill0 = fill1 = line = 0;
                }
                continue;
            }
            Edge e{x, y, 0, 0, 0, 0, false};
            const bool straight = in_.flag();
            // The stored width is two less than the real one: 0 means 2 bits and 15 means 17.
            const unsigned n = in_.ub(4) + 2;
            if (straight) {
                int64_t dx = 0, dy = 0;
                // A first bit of 1 means that both steps follow. Otherwise a second bit tells a
                // vertical line (1) from a horizontal one (0), and a single step follows.
                if (in_.flag()) {
                    dx = in_.sb(n);
                    dy = in_.sb(n);
                } else if (in_.flag()) {
                    dy = in_.sb(n);
                } else {
                    dx = in_.sb(n);
                }
                e.x1 = x + dx;
                e.y1 = y + dy;
                e.cx = (x + e.x1) / 2;
                e.cy = (y + e.y1) / 2;
            } else {
                e.curve = true;
                // The control point is relative to the pen and the end is relative to the control
                // point. From (100, 100), steps of (20, 0) and (0, 20) give a control point at
                // (120, 100) and an end at (120, 120).
                e.cx = x + in_.sb(n);
                e.cy = y + in_.sb(n);
                e.x1 = e.cx + in_.sb(n);
                e.y1 = e.cy + in_.sb(n);
            }
            SwfBudget::take(budget_.edges, 1, "shape edges");
            x = e.x1;
            y = e.y1;
            // An edge between two fills goes into both lists, once in each direction. Index 0 and
            // indices beyond the arrays collect nothing.
            if (fill0 > 0 && fill0 < styles.fillEdges.size()) styles.fillEdges[fill0].push_back(e.reversed());
            if (fill1 > 0 && fill1 < styles.fillEdges.size()) styles.fillEdges[fill1].push_back(e);
            if (line > 0 && line < styles.lineEdges.size()) styles.lineEdges[line].push_back(e);
        }
        draw(styles, out);
    }

private:
    // A count byte of 255 announces a 16-bit count, except in DefineShape, where 255 is the count
    // itself.
    std::size_t readCount() {
        std::size_t n = in_.u8();
        if (n == 0xFF && extendedCounts_) n = in_.u16();
        return n;
    }

    Styles readStyles() {
        Styles s;
        const std::size_t fills = readCount();
        // Entry 0 is a blank, so the first style of the file gets index 1, which is how the edges
        // name it.
        s.fills.resize(1);
        for (std::size_t i = 0; i < fills; ++i) s.fills.push_back(readFill());
        const std::size_t lines = readCount();
        s.lines.resize(1);
        for (std::size_t i = 0; i < lines; ++i) {
            LineStyle style;
            style.thickness = in_.u16() / 20.0;
            const Colour c = readColour(in_, rgba_);
            style.color = c.rgb;
            style.alpha = c.alpha;
            s.lines.push_back(style);
        }
        s.fillEdges.resize(s.fills.size());
        s.lineEdges.resize(s.lines.size());
        return s;
    }

    // Returns nothing when the bitmap cannot be found. The caller still stores that empty entry,
    // since leaving it out would shift the indices of the fills after it. An unknown type throws:
    // its length is not known, so nothing after it could be read.
    std::optional<FillStyle> readFill() {
        const uint8_t type = in_.u8();
        if (type == 0x00) {
            const Colour c = readColour(in_, rgba_);
            return SolidFill{c.rgb, c.alpha};
        }
        if (type == 0x10 || type == 0x12 || type == 0x13) {
            GradientFill g;
            g.type = type == 0x10 ? GradientType::Linear : GradientType::Radial;
            g.matrix = readSwfMatrix(in_);
            const uint32_t spread = in_.ub(2);
            in_.ub(2);  // interpolation mode: drawn in RGB either way
            const unsigned stops = in_.ub(4);
            g.spread = spread == 1 ? SpreadMethod::Reflect : spread == 2 ? SpreadMethod::Repeat : SpreadMethod::Pad;
            for (unsigned i = 0; i < stops; ++i) {
                g.ratios.push_back(in_.u8());
                const Colour c = readColour(in_, rgba_);
                g.colors.push_back(c.rgb);
                g.alphas.push_back(c.alpha);
            }
            // The focal point comes after the stops and belongs to this type alone; a raw 128
            // gives 0.5.
            if (type == 0x13) g.focalPointRatio = in_.s16() / 256.0;
            return g;
        }
        if (type >= 0x40 && type <= 0x43) {
            const uint16_t bitmapId = in_.u16();
            Matrix m = readSwfMatrix(in_);
            BitmapDataPtr bitmap = bitmaps_ ? bitmaps_(bitmapId) : nullptr;
            if (!bitmap) return std::nullopt;
            // The matrix maps bitmap pixels to twips; the drawing is in pixels.
            m.a /= 20;
            // tx and ty are not divided here, since readSwfMatrix has already turned them into
            // pixels. A bitmap shown at its own size has a scale of 20 in the file and 1 here.
            m.b /= 20;
            m.c /= 20;
            m.d /= 20;
            return BitmapFill{std::move(bitmap), m, type == 0x40 || type == 0x42, type == 0x40 || type == 0x41};
        }
        throw SwfError("fill style of type " + std::to_string(type));
    }

    static void path(Graphics& g, const Edge& e, bool move) {
        if (move) g.moveTo(e.x0 / 20.0, e.y0 / 20.0);
        if (e.curve)
            g.curveTo(e.cx / 20.0, e.cy / 20.0, e.x1 / 20.0, e.y1 / 20.0);
        else
            g.lineTo(e.x1 / 20.0, e.y1 / 20.0);
    }

    // Chains the edges of one fill into paths: each path goes on from where the last edge ended
    // for as long as an unused edge starts there.
    static void fillPaths(Graphics& g, const std::vector<Edge>& edges) {
        // Packs a point into one key. The casts to 32 bits keep a negative y from spilling into
        // the x half: (1, -1) becomes 0x00000001FFFFFFFF.
        auto key = [](int64_t x, int64_t y) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(y); };
        std::unordered_map<uint64_t, std::vector<std::size_t>> starts;
        // Filled from the last edge to the first, so that back() of a bucket is the earliest edge
        // starting at that point.
        for (std::size_t i = edges.size(); i-- > 0;) starts[key(edges[i].x0, edges[i].y0)].push_back(i);
        std::vector<bool> used(edges.size(), false);
        for (std::size_t first = 0; first < edges.size(); ++first) {
            if (used[first]) continue;
            // Follows one path. With the edges (0,0)-(20,0), (20,20)-(0,0) and (20,0)-(20,20) it
            // draws the first, third and second after a single moveTo, then stops because the one
            // edge starting at (0,0) is used.
            std::size_t at = first;
            bool move = true;
            for (;;) {
                used[at] = true;
                path(g, edges[at], move);
                move = false;
                auto it = starts.find(key(edges[at].x1, edges[at].y1));
                std::optional<std::size_t> next;
                if (it != starts.end()) {
                    // An edge that opened a path was not taken from its bucket, so used entries at
                    // the back are dropped before one is picked.
                    auto& bucket = it->second;
                    while (!bucket.empty() && used[bucket.back()]) bucket.pop_back();
                    if (!bucket.empty()) {
                        next = bucket.back();
                        bucket.pop_back();
                    }
                }
                if (!next) break;
                at = *next;
            }
        }
    }

    void draw(const Styles& s, Graphics& g) {
        // Without this the fills would be outlined in whatever line style was set before.
        g.lineStyle();
        for (std::size_t i = 1; i < s.fills.size(); ++i) {
            if (!s.fills[i] || s.fillEdges[i].empty()) continue;
            std::visit(
                [&](const auto& fill) {
                    using T = std::decay_t<decltype(fill)>;
                    if constexpr (std::is_same_v<T, SolidFill>)
                        g.beginFill(fill.color, fill.alpha);
                    else if constexpr (std::is_same_v<T, GradientFill>)
                        g.beginGradientFill(fill.type, fill.colors, fill.alphas, fill.ratios, fill.matrix, fill.spread,
                                            fill.focalPointRatio);
                    else
                        g.beginBitmapFill(fill.bitmap, fill.matrix, fill.repeat, fill.smooth);
                },
                *s.fills[i]);
            fillPaths(g, s.fillEdges[i]);
            g.endFill();
        }
        for (std::size_t i = 1; i < s.lines.size(); ++i) {
            if (s.lineEdges[i].empty()) continue;
            const LineStyle& l = s.lines[i];
            g.lineStyle(l.thickness, l.color, l.alpha);
            // A moveTo is made where an edge does not start at the end of the last one, so
            // connected edges stay one stroke. The flag is needed because x and y begin at 0: a
            // line starting at the origin would otherwise pass for connected.
            bool first = true;
            int64_t x = 0, y = 0;
            for (const Edge& e : s.lineEdges[i]) {
                path(g, e, first || e.x0 != x || e.y0 != y);
                first = false;
                x = e.x1;
                y = e.y1;
            }
            g.lineStyle();
        }
    }

    SwfInput& in_;
    const SwfBitmapLookup& bitmaps_;
    SwfBudget& budget_;
    bool rgba_;
    bool extendedCounts_;
};

}  // namespace

SwfShape readSwfShape(uint16_t tagType, std::span<const uint8_t> body, const SwfBitmapLookup& bitmaps,
                      SwfBudget& budget) {
    SwfInput in(body);
    SwfShape shape;
    shape.id = in.u16();
    const unsigned n = in.ub(5);
    // The file gives both x limits before the y limits. With 0, 2000, 0 and 1000 the bounds are
    // 100 by 50 pixels at the origin.
    const int64_t xMin = in.sb(n), xMax = in.sb(n), yMin = in.sb(n), yMax = in.sb(n);
    shape.bounds = {xMin / 20.0, yMin / 20.0, (xMax - xMin) / 20.0, (yMax - yMin) / 20.0};
    in.align();
    ShapeReader(tagType, in, bitmaps, budget).read(shape.graphics);
    return shape;
}

}  // namespace kalvo::platform
