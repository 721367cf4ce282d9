/*
 * Checks the geometry and colour arithmetic against results worked out by hand. The cases centre
 * on the order in which transforms combine and on degenerate input such as singular matrices and
 * empty rectangles. Results that pass through trigonometry are compared with a tolerance, the
 * others exactly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"

namespace kalvo::platform {
namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(MatrixTest, ConcatAppliesTheArgumentAfterAndInvertUndoes) {
    Matrix m;
    m.scale(2, 3);
    m.rotate(kPi / 2);
    m.translate(10, 20);
    Point p = m.transformPoint({1, 1});
    // (1,1) scaled (2,3), turned a quarter clockwise on screen (x,y) -> (-y,x), then moved.
    EXPECT_NEAR(p.x, 7, 1e-9);
    EXPECT_NEAR(p.y, 22, 1e-9);
    Point back = m.inverted().transformPoint(p);
    EXPECT_NEAR(back.x, 1, 1e-9);
    EXPECT_NEAR(back.y, 1, 1e-9);
    // No inverse exists. invert keeps the zero scale and negates the translation, so whichever
    // point goes in, -5,-6 comes out.
    Matrix singular{0, 0, 0, 0, 5, 6};
    singular.invert();
    EXPECT_EQ(singular.transformPoint({3, 4}), (Point{-5, -6}));
    // This matrix maps (x,y) to (-y,x). The far corner (10,20) lands on (-20,10), and the result
    // is the upright box around the turned corners.
    Rectangle r = Matrix{0, 1, -1, 0, 0, 0}.transformRect({0, 0, 10, 20});
    EXPECT_EQ(r, (Rectangle{-20, 0, 20, 10}));
}

TEST(MatrixTest, GradientBoxSpansItsBoxAtEveryQuarterTurn) {
    // The gradient's unit line runs from -819.2 to 819.2 on x; its ends land on the box's edges.
    struct Case {
        double rotation;
        Point start, end;
    } cases[] = {
        {0, {0, 300}, {800, 300}},
        {kPi / 2, {400, 0}, {400, 600}},
        {kPi, {800, 300}, {0, 300}},
        {-kPi / 2, {400, 600}, {400, 0}},
    };
    for (const Case& c : cases) {
        Matrix box;
        // The box is centred on 400,300. At a quarter turn the line spans the height, from y 0 to
        // 600, and not the width.
        box.createGradientBox(800, 600, c.rotation);
        Point s = box.transformPoint({-819.2, 0}), e = box.transformPoint({819.2, 0});
        EXPECT_NEAR(s.x, c.start.x, 1e-9) << c.rotation;
        EXPECT_NEAR(s.y, c.start.y, 1e-9) << c.rotation;
        EXPECT_NEAR(e.x, c.end.x, 1e-9) << c.rotation;
        EXPECT_NEAR(e.y, c.end.y, 1e-9) << c.rotation;
    }
}

TEST(RectangleTest, UnionAndIntersectionIgnoreEmptyBoxes) {
    struct Case {
        Rectangle a, b, unite, inter;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {0, 0, 15, 15}, {5, 5, 5, 5}},
        {{0, 0, 10, 10}, {}, {0, 0, 10, 10}, {}},
        {{}, {3, 3, 1, 1}, {3, 3, 1, 1}, {}},
        {{0, 0, 10, 10}, {10, 0, 5, 5}, {0, 0, 15, 10}, {}},  // touching edges do not intersect
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.unionWith(c.b), c.unite);
        EXPECT_EQ(c.a.intersection(c.b), c.inter);
    }
    EXPECT_TRUE((Rectangle{0, 0, 10, 10}).contains(0, 0));
    // The left and top edges belong to the rectangle, the right and bottom ones do not.
    EXPECT_FALSE((Rectangle{0, 0, 10, 10}).contains(10, 5));
}

TEST(ColorTransformTest, ConcatAppliesSecondAfterFirst) {
    ColorTransform first{0.5, 1, 1, 1, 100, 0, 0, 0};
    ColorTransform second{2, 1, 1, 0.5, 10, 0, 0, 0};
    ColorTransform c = first;
    // The combined red is multiplied by 0.5 * 2 = 1 and offset by 100 * 2 + 10 = 210. Clamping
    // happens once, at the end.
    c.concat(second);
    // red 100 -> 100*0.5+100 = 150 -> 150*2+10 = 310 -> clamped 255; with red 20: 110 -> 230.
    EXPECT_EQ(c.apply(0xFF140000), 0x80E60000u);
    EXPECT_EQ(c.apply(0xFF640000) >> 16 & 0xFF, 255u);
    ColorTransform tint;
    tint.setColor(0x123456);
    EXPECT_EQ(tint.color(), 0x123456u);
    // A set colour replaces the white input while the input's alpha of 0x80 passes through.
    EXPECT_EQ(tint.apply(0x80FFFFFF), 0x80123456u);
}

}  // namespace
}  // namespace kalvo::platform
