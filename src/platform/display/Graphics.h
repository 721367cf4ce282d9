#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"

namespace kalvo::platform {

class BitmapData;

enum class GradientType { Linear, Radial };
enum class SpreadMethod { Pad, Reflect, Repeat };
enum class CapsStyle { Round, None, Square };
enum class JointStyle { Round, Bevel, Miter };

struct SolidFill {
    uint32_t color = 0;  // 0xRRGGBB
    double alpha = 1;
};

// Colours at ratios 0..255 along the gradient box's unit square (-819.2 .. 819.2), mapped by matrix.
struct GradientFill {
    GradientType type = GradientType::Linear;
    std::vector<uint32_t> colors;
    std::vector<double> alphas;
    std::vector<double> ratios;
    Matrix matrix;
    SpreadMethod spread = SpreadMethod::Pad;
    double focalPointRatio = 0;
};

struct BitmapFill {
    std::shared_ptr<BitmapData> bitmap;
    Matrix matrix;
    bool repeat = true;
    bool smooth = false;
};

using FillStyle = std::variant<SolidFill, GradientFill, BitmapFill>;

struct LineStyle {
    double thickness = 0;  // 0 is a hairline
    uint32_t color = 0;
    double alpha = 1;
    bool pixelHinting = false;
    CapsStyle caps = CapsStyle::Round;
    JointStyle joints = JointStyle::Round;
    double miterLimit = 3;
};

// One segment of a resolved path: a move, a line, or a quadratic curve through (cx, cy).
struct PathSegment {
    enum class Kind { Move, Line, Curve } kind = Kind::Move;
    double cx = 0, cy = 0, x = 0, y = 0;
};

struct StrokeRun {
    LineStyle style;
    std::vector<PathSegment> path;
};

// What a run of drawing commands resolves to: an optional fill of its subpaths (each closed
// back to its start, even-odd rule) and the strokes drawn over it, in drawing order.
struct GraphicsItem {
    std::optional<FillStyle> fill;
    std::vector<PathSegment> fillPath;
    std::vector<StrokeRun> strokes;
};

// The vector drawing of a Shape or Sprite as a recorded command list. Drawing with a fill
// collects the path until endFill (or the next begin*Fill, or the end of the list); lines are
// stroked with the line style that was current when each segment was drawn.
class Graphics {
public:
    void clear();
    void lineStyle(double thickness = NAN, uint32_t color = 0, double alpha = 1, bool pixelHinting = false,
                   CapsStyle caps = CapsStyle::Round, JointStyle joints = JointStyle::Round, double miterLimit = 3);
    void beginFill(uint32_t color, double alpha = 1);
    void beginGradientFill(GradientType type, std::vector<uint32_t> colors, std::vector<double> alphas,
                           std::vector<double> ratios, const Matrix& matrix = {},
                           SpreadMethod spread = SpreadMethod::Pad, double focalPointRatio = 0);
    void beginBitmapFill(std::shared_ptr<BitmapData> bitmap, const Matrix& matrix = {}, bool repeat = true,
                         bool smooth = false);
    void endFill();
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double controlX, double controlY, double anchorX, double anchorY);
    void drawRect(double x, double y, double width, double height);
    // ellipseHeight NaN: the same as ellipseWidth.
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                       double ellipseHeight = NAN);
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double width, double height);

    bool empty() const { return commands_.empty(); }
    std::size_t commandCount() const { return commands_.size(); }
    // Bumped on every change, so caches (bounds, renderer) know when to refresh.
    uint64_t version() const { return version_; }

    const std::vector<GraphicsItem>& items() const;
    // Fills and strokes (half the line width outside the path), in local coordinates.
    Rectangle bounds() const;
    // Inside a fill (even-odd) or on a stroke.
    bool hitTest(double x, double y) const;

private:
    struct LineStyleCmd {
        std::optional<LineStyle> style;  // empty: no line
    };
    struct BeginFillCmd {
        FillStyle fill;
    };
    struct EndFillCmd {};
    struct MoveCmd {
        double x, y;
    };
    struct LineCmd {
        double x, y;
    };
    struct CurveCmd {
        double cx, cy, x, y;
    };
    struct RoundRectCmd {
        double x, y, w, h, ew, eh;
    };
    struct EllipseCmd {
        double x, y, w, h;
    };
    using Command =
        std::variant<LineStyleCmd, BeginFillCmd, EndFillCmd, MoveCmd, LineCmd, CurveCmd, RoundRectCmd, EllipseCmd>;
    void push(Command c);
    void resolve() const;

    std::vector<Command> commands_;
    uint64_t version_ = 0;
    mutable bool resolved_ = true;
    mutable std::vector<GraphicsItem> items_;
    mutable Rectangle bounds_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::BitmapFill;
using platform::CapsStyle;
using platform::FillStyle;
using platform::GradientFill;
using platform::GradientType;
using platform::Graphics;
using platform::GraphicsItem;
using platform::JointStyle;
using platform::LineStyle;
using platform::PathSegment;
using platform::SolidFill;
using platform::SpreadMethod;
}  // namespace kalvo
