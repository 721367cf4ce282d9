/*
 * Builds small display trees, drawings and bitmaps in memory and checks their geometry, hit tests,
 * child order, events and pixels against values worked out by hand. The tree tests place filled
 * shapes inside sprites, mostly under a Stage, then ask for bounds or points in different
 * coordinate spaces. The container tests follow one child list through a series of changes, so
 * each expectation depends on the calls before it. The bitmap tests likewise reuse pixels written
 * by earlier steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/value/Error.h"

namespace kalvo::platform {
namespace {

// The offset goes into the drawing, not into the shape's own x and y, so it shows up in the
// shape's local bounds. There is no line style, hence no stroke to widen them.
std::shared_ptr<Shape> box(double x, double y, double w, double h) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(0xFF0000);
    s->graphics().drawRect(x, y, w, h);
    s->graphics().endFill();
    return s;
}

// Compares with a tolerance because a rotation goes through sine and cosine and rarely gives exact
// numbers.
void expectRect(const Rectangle& r, double x, double y, double w, double h) {
    EXPECT_NEAR(r.x, x, 1e-6);
    EXPECT_NEAR(r.y, y, 1e-6);
    EXPECT_NEAR(r.width, w, 1e-6);
    EXPECT_NEAR(r.height, h, 1e-6);
}

TEST(DisplayObjectTest, BoundsOfNestedTransformedAndMaskedObjects) {
    auto stage = std::make_shared<Stage>();
    auto outer = std::make_shared<Sprite>();
    auto inner = std::make_shared<Sprite>();
    stage->addChild(outer);
    outer->addChild(inner);
    outer->setX(100);
    outer->setScaleX(2);
    inner->setY(10);
    inner->setRotation(90);
    auto s = box(0, 0, 10, 20);
    inner->addChild(s);
    // A quarter turn maps (0..10, 0..20) to (-20..0, 0..10); then y+10, then x*2 + 100.
    expectRect(s->getBounds(stage.get()), 60, 10, 40, 10);
    expectRect(s->getBounds(inner.get()), 0, 0, 10, 20);  // inner's own space: before its turn
    expectRect(s->getBounds(outer.get()), -20, 10, 20, 10);
    expectRect(s->getBounds(s.get()), 0, 0, 10, 20);
    expectRect(stage->getBounds(s.get()), 0, 0, 10, 20);  // from the stage's view, in s's space
    // Width is measured in the parent's space: the 10 x 20 box lies on its side after inner's
    // quarter turn, so it is 20 wide, and outer's scale of 2 makes that 40 on the stage.
    EXPECT_NEAR(inner->width(), 20, 1e-6);
    EXPECT_NEAR(outer->width(), 40, 1e-6);
    // Inner's turn takes (10, 0) to (0, 10), its y makes that (0, 20), and outer maps x to 0 * 2 +
    // 100. The way back must undo these steps in reverse order.
    Point g = s->localToGlobal({10, 0});
    EXPECT_NEAR(g.x, 100, 1e-6);
    EXPECT_NEAR(g.y, 20, 1e-6);
    Point back = s->globalToLocal(g);
    EXPECT_NEAR(back.x, 10, 1e-6);
    EXPECT_NEAR(back.y, 0, 1e-6);

    // A mask clips the bounds to its own.
    auto m = box(0, 0, 70, 15);
    stage->addChild(m);
    outer->setMask(m);
    // Outer covers x 60 to 100 and y 10 to 20, the mask x 0 to 70 and y 0 to 15, so what they
    // share is 60 to 70 by 10 to 15.
    expectRect(outer->getBounds(stage.get()), 60, 10, 10, 5);
    EXPECT_FALSE(outer->hitTestPoint(80, 12, true));  // inside the shape, outside the mask
    EXPECT_TRUE(outer->hitTestPoint(65, 12, true));

    outer->setMask(nullptr);
    // The content is 20 wide before outer's own scale, so asking for a width of 20 brings scaleX
    // down from 2 to 1.
    outer->setWidth(20);
    EXPECT_NEAR(outer->scaleX(), 1, 1e-9);
}

TEST(DisplayObjectTest, ScrollRectShowsItsPartAtTheOrigin) {
    auto stage = std::make_shared<Stage>(200, 200);
    auto below = std::make_shared<Sprite>();
    below->setName("below");
    below->addChild(box(0, 0, 200, 200));
    auto view = std::make_shared<Sprite>();
    view->setName("view");
    view->addChild(box(0, 0, 100, 100));
    stage->addChild(below);
    stage->addChild(view);
    view->setX(50);
    view->setY(20);
    view->setScrollRect(Rectangle{30, 40, 20, 10});
    // Content (30, 40) sits at the origin; only 20 x 10 of it counts.
    expectRect(view->getBounds(stage.get()), 50, 20, 20, 10);
    // In its own space the view's bounds are the scroll rectangle itself, not a rectangle moved to
    // 0, 0.
    expectRect(view->getBounds(view.get()), 30, 40, 20, 10);
    EXPECT_NEAR(view->width(), 20, 1e-6);
    EXPECT_NEAR(view->height(), 10, 1e-6);
    // The scroll offset is part of the coordinate mapping: 30 - 30 + 50 = 50 and 40 - 40 + 20 =
    // 20.
    Point g = view->localToGlobal({30, 40});
    EXPECT_NEAR(g.x, 50, 1e-6);
    EXPECT_NEAR(g.y, 20, 1e-6);
    auto child = view->getChildAt(0);
    expectRect(child->getBounds(stage.get()), 20, -20, 100, 100);  // the child itself is not cut
    struct Hit {
        double x, y;
        const char* target;
    };
    // The visible part is x 50 to 70 and y 20 to 30, with the right and bottom edges left out: 69,
    // 29 hits, while x = 70 or y = 30 falls through to "below". The point 25, 5 lies on the
    // scrolled child but outside the window. Targets are the named sprites, not the shapes inside
    // them.
    for (const Hit& h : {Hit{55, 25, "view"}, Hit{69, 29, "view"}, Hit{70, 25, "below"}, Hit{55, 30, "below"},
                         Hit{45, 25, "below"}, Hit{25, 5, "below"}}) {
        EXPECT_EQ(stage->hitTarget(h.x, h.y)->name().str(), h.target) << h.x << "," << h.y;
        EXPECT_EQ(view->hitTestPoint(h.x, h.y, true), std::string(h.target) == "view") << h.x << "," << h.y;
        EXPECT_EQ(view->hitTestPoint(h.x, h.y), std::string(h.target) == "view") << h.x << "," << h.y;
    }
    // Without the rectangle the content is back at 50 to 150 by 20 to 120, so 140, 110 now hits
    // the view and 25, 5 still misses it.
    view->setScrollRect(std::nullopt);
    expectRect(view->getBounds(stage.get()), 50, 20, 100, 100);
    EXPECT_EQ(stage->hitTarget(25, 5)->name().str(), "below");
    EXPECT_EQ(stage->hitTarget(140, 110)->name().str(), "view");
}

// The circle becomes an ellipse with half axes 50 and 25, squashed first and then turned by 30
// degrees. The last argument of hitTestPoint chooses between the drawn shape (true) and the
// bounding box (false).
TEST(DisplayObjectTest, ShapeHitMissesCornerOfARotatedCircle) {
    auto c = std::make_shared<Shape>();
    c->graphics().beginFill(0x00FF00);
    c->graphics().drawCircle(0, 0, 50);
    c->setX(100);
    c->setY(100);
    c->setRotation(30);
    c->setScaleY(0.5);
    // A point near the corner of the bounding box: inside the bounds, outside the ellipse.
    Rectangle b = c->getBounds(nullptr);
    Point corner{b.right() - 3, b.bottom() - 3};
    EXPECT_TRUE(c->hitTestPoint(corner.x, corner.y, false));
    EXPECT_FALSE(c->hitTestPoint(corner.x, corner.y, true));
    EXPECT_TRUE(c->hitTestPoint(100, 100, true));
    // Along the rotated major axis, 45 units out: inside; 55 out: outside.
    const double a = 30 * 3.14159265358979 / 180;
    // The long half axis is 50, so 45 and 55 units along it lie on either side of the edge.
    EXPECT_TRUE(c->hitTestPoint(100 + 45 * std::cos(a), 100 + 45 * std::sin(a), true));
    EXPECT_FALSE(c->hitTestPoint(100 + 55 * std::cos(a), 100 + 55 * std::sin(a), true));
}

// A stroke of 4 adds 2 on every side. The path spans x 0 to 15 and y 0 to 20, so the bounds run
// from -2 to 17 and from -2 to 22. The control point at x = 20 must not count.
TEST(GraphicsTest, BoundsIncludeHalfTheStrokeAndFillsUseEvenOdd) {
    Graphics g;
    g.lineStyle(4, 0);
    g.moveTo(0, 0);
    g.lineTo(10, 0);
    g.curveTo(20, 10, 10, 20);  // the curve's extreme is x = 15
    expectRect(g.bounds(), -2, -2, 19, 24);
    Graphics holes;
    holes.beginFill(0);
    holes.drawRect(0, 0, 30, 30);
    // Drawn within the same fill as the first rectangle, so a point in both is enclosed twice, an
    // even number, and stays empty.
    holes.drawRect(10, 10, 10, 10);
    holes.endFill();
    EXPECT_TRUE(holes.hitTest(5, 5));
    EXPECT_FALSE(holes.hitTest(15, 15));  // inside both rectangles: a hole
    Graphics rounded;
    rounded.beginFill(0);
    // The fill is still open here, with no endFill, yet hit tests and bounds must already count
    // it. Rounding takes away the corners only: the middle of the top edge is still hit and the
    // bounds remain the full square.
    rounded.drawRoundRect(0, 0, 40, 40, 20);
    EXPECT_FALSE(rounded.hitTest(1, 1));  // cut corner
    EXPECT_TRUE(rounded.hitTest(20, 1));
    expectRect(rounded.bounds(), 0, 0, 40, 40);
}

TEST(DisplayObjectContainerTest, ChildOrderAndErrors) {
    auto a = std::make_shared<Sprite>(), b = std::make_shared<Sprite>(), c = std::make_shared<Sprite>();
    auto p = std::make_shared<Sprite>();
    a->setName("a");
    b->setName("b");
    c->setName("c");
    p->addChild(a);
    p->addChild(b);
    p->addChildAt(c, 0);
    // Reads the list from bottom to top as one string, so each step below shows the whole order.
    auto order = [&] {
        std::string s;
        for (const auto& ch : p->children()) s += ch->name().str();
        return s;
    };
    EXPECT_EQ(order(), "cab");
    p->swapChildren(c, b);
    EXPECT_EQ(order(), "bac");
    // The index is where the child ends up once it has been taken out: "bac" without b is "ac",
    // and b at 2 gives "acb".
    p->setChildIndex(b, 2);
    EXPECT_EQ(order(), "acb");
    p->addChild(a);  // re-adding moves it to the top
    EXPECT_EQ(order(), "cba");
    EXPECT_EQ(p->getChildByName("b"), b);
    EXPECT_TRUE(p->contains(p.get()));
    // Three children take the indices 0 to 2, so 3 is already out of range for reading.
    EXPECT_THROW(p->getChildAt(3), Error);
    EXPECT_THROW(p->addChildAt(std::make_shared<Shape>(), 5), Error);
    EXPECT_THROW(a->addChild(p), Error);  // a cycle
    EXPECT_THROW(p->addChild(p), Error);
    EXPECT_THROW(p->removeChild(std::make_shared<Shape>()), Error);
    // Moving a child to another parent takes it from the first.
    a->addChild(b);
    EXPECT_EQ(order(), "ca");
    EXPECT_EQ(b->parent(), a);
    // contains looks through the whole subtree: b is now a grandchild of p, by way of a.
    EXPECT_TRUE(p->contains(b.get()));
    // A child kept alive elsewhere outlives its parent without a parent.
    a.reset();
    // After the reset p's child list is what still holds a, so emptying it lets a go. b lives on
    // through the local pointer, and its raw parent pointer must be cleared too or it would
    // dangle.
    p->removeChildren();
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(b->parentRaw(), nullptr);
    EXPECT_EQ(b->root(), b.get());
}

// A container that keeps its own record of its children hears every outside child operation
// once, through its overridable forms, also when another parent takes a child from it.
class RecordingContainer : public Sprite {
public:
    // Each overridden form adds its own word and a space, so one string comparison checks both
    // which forms ran and in what order.
    std::string log;

protected:
    // Logs first and then calls Sprite's form, which does the real work. An override that left
    // that call out would refuse the operation, as the two swaps below do.
    DisplayObject& doAddChild(const DisplayObjectPtr& c) override {
        log += "add ";
        return Sprite::doAddChild(c);
    }
    DisplayObject& doAddChildAt(const DisplayObjectPtr& c, int i) override {
        log += "addAt ";
        return Sprite::doAddChildAt(c, i);
    }
    DisplayObjectPtr doRemoveChild(DisplayObject* c) override {
        log += "remove ";
        return Sprite::doRemoveChild(c);
    }
    DisplayObjectPtr doRemoveChildAt(int i) override {
        log += "removeAt ";
        return Sprite::doRemoveChildAt(i);
    }
    void doSetChildIndex(const DisplayObjectPtr& c, int i) override {
        log += "index ";
        Sprite::doSetChildIndex(c, i);
    }
    void doSwapChildren(const DisplayObjectPtr&, const DisplayObjectPtr&) override { log += "swap(refused) "; }
    void doSwapChildrenAt(int, int) override { log += "swapAt(refused) "; }
    // Hides its first child from index operations, as a container with a helper child would.
    int doNumChildren() const override { return Sprite::doNumChildren() - 1; }
    // Shifts only lookups: index 0 here is children()[1]. The forms that add, move or remove pass
    // their index on unshifted, so those still count the hidden child.
    const DisplayObjectPtr& doGetChildAt(int i) const override { return Sprite::doGetChildAt(i + 1); }
};

TEST(DisplayObjectContainerTest, ChildOperationsGoThroughTheirOverridableForms) {
    auto p = std::make_shared<RecordingContainer>();
    auto hidden = std::make_shared<Sprite>(), a = std::make_shared<Sprite>(), b = std::make_shared<Sprite>();
    p->addChild(hidden);
    p->addChild(a);
    p->addChildAt(b, 1);
    // The list is hidden, b, a before and after this call. Only "add" may be logged, with no
    // "remove" for the move inside the same parent.
    p->addChild(a);  // already a child: moved, as the operation that was called
    // Gives hidden, a, b, and since both swaps are refused this order is what the checks below
    // find.
    p->setChildIndex(a, 1);
    p->swapChildren(a, b);
    p->swapChildrenAt(1, 2);
    EXPECT_EQ(p->log, "add add addAt add index swap(refused) swapAt(refused) ");
    ASSERT_EQ(p->children().size(), 3u);
    EXPECT_EQ(p->children()[1], a);
    EXPECT_EQ(p->numChildren(), 2);
    EXPECT_EQ(p->getChildAt(0), a);
    // A call through the base type must still reach the override: index 1 is b, where the
    // unshifted list would give a.
    DisplayObjectContainer& base = *p;
    EXPECT_EQ(base.getChildAt(1), b);
    p->log.clear();
    auto other = std::make_shared<Sprite>();
    // Taking a away through another parent must be logged by p as "remove". After that p holds
    // hidden and b, so removeChildAt(1) takes b and removeChildren takes hidden.
    other->addChild(a);
    p->removeChildAt(1);
    p->removeChildren();
    EXPECT_EQ(p->log, "remove removeAt remove ");
    EXPECT_TRUE(p->children().empty());
}

TEST(DisplayObjectContainerTest, StageEventsAndRemovalDuringDispatch) {
    auto stage = std::make_shared<Stage>();
    auto parent = std::make_shared<Sprite>();
    auto child = std::make_shared<Sprite>();
    auto sibling = std::make_shared<Sprite>();
    parent->addChild(child);
    std::string log;
    std::vector<Subscription> subs;
    subs.push_back(parent->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { log += "P+"; }));
    // The stage must already be set when the listener runs, not only after addChild returns.
    subs.push_back(child->addEventListener(Event::ADDED_TO_STAGE, [&](Event& e) {
        log += "C+";
        EXPECT_NE(static_cast<DisplayObject*>(e.currentTarget())->stage(), nullptr);
    }));
    subs.push_back(stage->addEventListener(
        Event::ADDED, [&](Event& e) { log += "added(" + std::string(e.target() == parent.get() ? "P" : "?") + ")"; }));
    // The expected order is ADDED first, bubbling up from the parent to the stage, then
    // ADDED_TO_STAGE for the parent before its child.
    stage->addChild(parent);
    EXPECT_EQ(log, "added(P)P+C+");
    // A listener that removes another child while a click walks the tree.
    parent->addChild(sibling);
    // Adding the sibling also bubbles ADDED up to the stage listener, so the log is emptied before
    // the next part.
    log.clear();
    subs.push_back(child->addEventListener("ping", [&](Event&) {
        parent->removeChild(sibling);
        parent->removeChild(child);  // the target itself: the walk still reaches its old parents
        log += "c";
    }));
    subs.push_back(parent->addEventListener("ping", [&](Event&) { log += "p"; }));
    subs.push_back(stage->addEventListener("ping", [&](Event&) { log += "s"; }));
    // The second argument makes the event bubble. The child is detached by its own listener, so
    // "cps" appears only if the path was fixed before the first listener ran.
    child->dispatchEvent(std::make_shared<Event>("ping", true));
    EXPECT_EQ(log, "cps");
    EXPECT_EQ(parent->numChildren(), 0);
    EXPECT_EQ(child->stage(), nullptr);
}

TEST(BitmapDataTest, SizeLimits) {
    struct Case {
        int w, h;
        bool ok;
    };
    // Two limits apply. A side may be 8191 but not 8192, and the area is bounded as well: 8191 x
    // 2048 = 16775168 passes, while 4096 x 4096 = 16777216 is refused although both sides are
    // allowed. Zero and negative sides are errors.
    const Case cases[] = {{1, 1, true},        {8191, 2048, true}, {8192, 1, false}, {1, 8192, false},
                          {4096, 4096, false}, {0, 5, false},      {-1, 5, false},   {4096, 4095, true}};
    for (const auto& c : cases) {
        if (c.ok) {
            EXPECT_NO_THROW(BitmapData(c.w, c.h)) << c.w << "x" << c.h;
        } else {
            EXPECT_THROW(BitmapData(c.w, c.h), Error) << c.w << "x" << c.h;
        }
    }
}

TEST(BitmapDataTest, PixelsCopiesChannelsAndColourBounds) {
    BitmapData bd(8, 8, true, 0);
    bd.setPixel32(1, 1, 0x80FF0000);
    EXPECT_EQ(bd.getPixel32(1, 1), 0x80FF0000u);
    EXPECT_EQ(bd.getPixel32(-1, 0), 0u);  // outside: nothing, no crash
    // Reaches past the right edge and is cut there, filling x 2 to 7 in rows 3 and 4.
    bd.fillRect({2, 3, 100, 2}, 0xFF00FF00);
    // With a mask on alpha, colour 0 and false, this finds the box around all pixels whose alpha
    // is not 0: the single one at 1, 1 and the filled rows, so x 1 to 7 and y 1 to 4.
    EXPECT_EQ(bd.getColorBoundsRect(0xFF000000, 0, false), (Rectangle{1, 1, 7, 4}));
    BitmapData opaque(4, 4, false, 0x00123456);
    EXPECT_EQ(opaque.getPixel32(0, 0), 0xFF123456u);  // an opaque bitmap keeps alpha
    // The half transparent red keeps its full colour and only its alpha becomes 0xFF. Target 1, 2
    // comes from source 2, 3, the first green pixel.
    opaque.copyPixels(bd, {1, 1, 3, 3}, {0, 0});
    EXPECT_EQ(opaque.getPixel32(0, 0), 0xFFFF0000u);
    EXPECT_EQ(opaque.getPixel32(1, 2), 0xFF00FF00u);
    opaque.copyChannel(bd, {2, 3, 1, 1}, {3, 3}, 2, 4);  // green into blue
    EXPECT_EQ(opaque.getPixel32(3, 3), 0xFF1234FFu);
    // Halves the colours and leaves alpha alone: 0x12 becomes 0x09, 0x34 becomes 0x1A, and 0xFF
    // becomes 127.5, which rounds up to 0x80.
    ColorTransform half{0.5, 0.5, 0.5, 1, 0, 0, 0, 0};
    opaque.colorTransform({3, 3, 1, 1}, half);
    EXPECT_EQ(opaque.getPixel32(3, 3), 0xFF091A80u);
    // Copying within one bitmap onto an overlapping region reads before writing.
    BitmapData strip(4, 1, true, 0);
    for (int x = 0; x < 4; ++x) strip.setPixel32(x, 0, 0xFF000000u | uint32_t(x + 1));
    // Moves pixels 1, 2, 3 one place to the right. Writing from left to right without a copy would
    // spread the first pixel over the whole strip.
    strip.copyPixels(strip, {0, 0, 3, 1}, {1, 0});
    EXPECT_EQ(strip.getPixels({0, 0, 4, 1}), (std::vector<uint32_t>{0xFF000001, 0xFF000001, 0xFF000002, 0xFF000003}));
    // The rectangle covers four pixels but the vector has two, which must be an Error rather than
    // a partial write.
    EXPECT_THROW(strip.setPixels({0, 0, 4, 1}, {1, 2}), Error);
}

}  // namespace
}  // namespace kalvo::platform
