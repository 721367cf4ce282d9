/*
 * Drives KalvoWindow with a simulated pointer and checks its cursors, its moves and resizes, the
 * limits on its position and the storing of its layout. The first fixture shows a window at a
 * known place, so pointer positions on the stage can be worked out from the window's origin; the
 * second builds on it and opens the local stores before each test. A window carries state from one
 * pointer step to the next, such as the direction under the pointer, its cursor ID and the grab
 * point of a move. The steps within a test therefore build on each other and cannot be reordered
 * freely.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <optional>
#include <typeinfo>

#include "core/features/FeatureHost.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/managers/CursorManager.h"
#include "support/client/LogTestSupport.h"
#include "support/ui/KalvoWindowFixture.h"
#include "uikit/view/controls/MinimizedItem.h"
#include "uikit/view/images/ResizeCursors.h"

namespace kalvo {
namespace {

using Dir = KalvoWindow;
using testing::UITestStage;

// A 300 x 200 window at (100, 100) with a title; resizable and movable.
class KalvoWindowPointerTest : public testing::WindowTest {
protected:
    // A limit left at NaN is no limit. The arguments are the two widths first and then the two
    // heights, so window(300, 300) fixes the width and leaves the height free.
    KalvoWindowPtr window(double minW = NaN, double maxW = NaN, double minH = NaN, double maxH = NaN) {
        auto w = std::make_shared<KalvoWindow>();
        w->setTitle(Text("T"));
        w->setMinWidth(minW);
        w->setMaxWidth(maxW);
        w->setMinHeight(minH);
        w->setMaxHeight(maxH);
        return show(100, 100, 300, 200, w);
    }
    platform::CursorManager& cursors() { return sm->cursorManager(); }
    // The picture of the cursor that shows, or null.
    DisplayObject* shownCursor() { return cursors().currentCursor().get(); }
    static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
};

TEST_F(KalvoWindowPointerTest, CursorByDistanceFromTheEdges) {
    struct Case {
        double x, y;  // in the window
        int direction;
        // A pointer is enough here, because type_info objects live as long as the program; null
        // stands for no cursor.
        const std::type_info* picture;
        // Where the picture's top left corner lies relative to the pointer.
        double dx, dy;
    };
    // An edge counts when the pointer is less than 10 px from it, and two edges together make a
    // corner. (295, 195) is 300 - 295 = 5 from the right and 200 - 195 = 5 from the bottom, which
    // gives SE; (150, 195) is near the bottom only, which gives S. The edge goes before the
    // header: (150, 3) resizes to the north, while (150, 15) offers a move.
    const Case cases[] = {
        {9, 5, Dir::cursorSizeNW, &typeid(IconResizeDirectionNWSE22x22), -11, -11},
        {10, 100, Dir::cursorSizeNone, nullptr, 0, 0},  // exactly 10 px is not on the edge
        {150, 100, Dir::cursorSizeNone, nullptr, 0, 0},
        {5, 100, Dir::cursorSizeW, &typeid(IconResizeDirectionWE22x22), -10, -11},
        {295, 100, Dir::cursorSizeE, &typeid(IconResizeDirectionWE22x22), -10, -11},
        {150, 195, Dir::cursorSizeS, &typeid(IconResizeDirectionNS22x22), -10, -10},
        {150, 3, Dir::cursorSizeN, &typeid(IconResizeDirectionNS22x22), -10, -10},
        {295, 195, Dir::cursorSizeSE, &typeid(IconResizeDirectionNWSE22x22), -11, -11},
        {5, 195, Dir::cursorSizeSW, &typeid(IconResizeDirectionNESW22x22), -11, -10},
        {295, 4, Dir::cursorSizeNE, &typeid(IconResizeDirectionNESW22x22), -11, -10},
        {150, 15, Dir::cursorSizeAll, &typeid(IconResizeDirectionAll22x22), -10, -10},  // header
    };
    auto w = window();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        // Starting each row outside the window, which ends at y 300, keeps a cursor from the row
        // before from passing for this row's.
        ui.moveTo(400, 500);  // off the window first
        ui.moveTo(100 + c.x, 100 + c.y);
        EXPECT_EQ(w->prevCursor, c.direction);
        if (!c.picture) {
            EXPECT_EQ(shownCursor(), nullptr);
            EXPECT_EQ(w->currentCursorID, platform::CursorManager::NO_CURSOR);
            continue;
        }
        ASSERT_NE(shownCursor(), nullptr);
        // typeid of the dereferenced object gives the picture's real class, not DisplayObject.
        EXPECT_EQ(typeid(*shownCursor()), *c.picture);
        EXPECT_EQ(cursors().currentCursorID(), w->currentCursorID);
        EXPECT_EQ(cursors().currentCursorXOffset(), c.dx);
        EXPECT_EQ(cursors().currentCursorYOffset(), c.dy);
    }

    // Drawn on the cursor layer: the arrow crosses its square's middle, at the pointer; the
    // square's corners show what is beneath.
    ui.moveTo(250, 200);
    // The middle of the window has no cursor, so the two pixels read next are those without an
    // arrow over them.
    EXPECT_EQ(sm->cursorChildren()->numChildren(), 0);
    // (109, 105) is (9, 5) in the window, the NW corner zone. With an offset of -11 each way the
    // picture starts at (98, 94), so its middle falls on the pointer and its point (18, 8) on
    // (116, 102). That second point lies off the arrow and must look the same before and after.
    const uint32_t beneath = ui.pixel(109, 105), corner = ui.pixel(109 - 11 + 18, 105 - 11 + 8);
    EXPECT_EQ(beneath, UITestStage::kHeaderColor);
    ui.moveTo(109, 105);
    EXPECT_EQ(sm->cursorChildren()->numChildren(), 1);
    EXPECT_EQ(ui.pixel(109 - 11 + 11, 105 - 11 + 11), ResizeCursor::COLOR);
    EXPECT_EQ(ui.pixel(109 - 11 + 18, 105 - 11 + 8), corner);

    // Priority 2: above a low-priority cursor, below a high one.
    const int low = cursors().setCursor(Dir::sizeAllCursorSymbol, platform::CursorManagerPriority::LOW);
    ui.moveTo(105, 150);
    // The window's cursor replaces the LOW one although that was set earlier and is still there.
    EXPECT_EQ(cursors().currentCursorID(), w->currentCursorID);
    const int high = cursors().setCursor(Dir::sizeAllCursorSymbol, platform::CursorManagerPriority::HIGH);
    EXPECT_EQ(cursors().currentCursorID(), high);
    // Both are taken away so that the steps below see only the window's own cursor.
    cursors().removeCursor(low);
    cursors().removeCursor(high);

    // The header's buttons keep their own pointer.
    w->setShowCloseButton(true);
    // The new button has to be laid out before its position can be read.
    ui.runFrames(1);
    ui.moveTo(105, 150);
    // 3 px in from the button's top right corner, close enough to the window's corner that the NE
    // cursor would show if the button did not go first.
    platform::Point onClose = w->closeButton()->localToGlobal({w->closeButton()->width() - 3, 3});
    ui.moveTo(onClose.x, onClose.y);
    EXPECT_EQ(shownCursor(), nullptr) << "no NE cursor over the close button";

    // Leaving the window removes the cursor.
    ui.moveTo(105, 150);
    ASSERT_NE(shownCursor(), nullptr);
    // 50 px left of the window.
    ui.moveTo(50, 150);
    EXPECT_EQ(shownCursor(), nullptr);
}

// A component whose class name merely ends like the minimised-window entry's.
class LooksLikeMinimizedItem : public Canvas {
public:
    static const ClassInfo& classInfoStatic() {
        static const ClassInfo info(
            {.qualifiedName = "test::LooksLikeMinimizedItem", .base = &Canvas::classInfoStatic()});
        return info;
    }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

TEST_F(KalvoWindowPointerTest, AMinimisedEntryAtTheEdgeKeepsItsOwnPointer) {
    auto w = window();
    // Lets the positions given by move below stand, instead of a layout that arranges the
    // children.
    w->setLayout(PanelLayout::Absolute);
    auto entry = std::make_shared<MinimizedItem>();
    auto lookalike = std::make_shared<LooksLikeMinimizedItem>();
    // Gives it an area, so that the point (3, 10) used below lies on it.
    lookalike->setWidth(40);
    lookalike->setHeight(22);
    w->addChild(entry);
    w->addChild(lookalike);
    ui.runFrames(1);
    // Both at the content's left edge, inside the window's grab zone.
    entry->move(0, 40);
    lookalike->move(0, 100);
    ui.runFrames(1);
    const platform::Point onEntry = entry->localToGlobal({3, 10});
    const platform::Point onLookalike = lookalike->localToGlobal({3, 10});
    // Makes sure the point is within the window's left grab zone. Otherwise the missing cursor
    // would prove nothing about the entry.
    ASSERT_LT(onEntry.x - 100, Dir::latitude);
    ui.moveTo(250, 200);
    ui.moveTo(onEntry.x, onEntry.y);
    EXPECT_EQ(shownCursor(), nullptr) << "the entry is recognised by its type";
    // Passing through the middle clears the state, so the direction read next belongs to the
    // lookalike.
    ui.moveTo(250, 200);
    ui.moveTo(onLookalike.x, onLookalike.y);
    EXPECT_EQ(w->prevCursor, Dir::cursorSizeW) << "a name is no type";
}

TEST_F(KalvoWindowPointerTest, EqualMinimumAndMaximumWidthOffersOnlyCorners) {
    auto w = window(300, 300);
    // With the width fixed at 300 the left and right edges have nothing to change and offer no
    // cursor. The bottom edge stays in use, and so do the corners, since the height can still
    // change through them.
    for (auto [x, y, direction] : {std::tuple{5.0, 100.0, Dir::cursorSizeNone},
                                   {295.0, 100.0, Dir::cursorSizeNone},
                                   {5.0, 5.0, Dir::cursorSizeNW},
                                   {295.0, 195.0, Dir::cursorSizeSE},
                                   {150.0, 195.0, Dir::cursorSizeS}}) {
        ui.moveTo(400, 500);
        ui.moveTo(100 + x, 100 + y);
        EXPECT_EQ(w->prevCursor, direction) << x << "," << y;
    }
    // Through a corner only the height changes.
    ui.drag(395, 295, 455, 335);
    // The drag went 60 right and 40 down: the width ignores its part and the height becomes 200 +
    // 40.
    EXPECT_EQ(w->width(), 300);
    EXPECT_EQ(w->height(), 240);
}

TEST_F(KalvoWindowPointerTest, AHeaderDragMovesTheWindowAndAPressBringsItToFront) {
    auto w = window();
    // Without the GUI manager a press only resizes: through the right edge.
    ui.drag(398, 200, 418, 200);
    // The press at x 398 was 2 px inside the right edge, and the 20 px of the drag were added to
    // the width.
    EXPECT_EQ(w->width(), 320);

    auto gui = startGuiManager();
    // 15 px below the window's top: past the 10 px edge zone but still in the header, so this
    // starts a move and not a resize.
    ui.press(250, 115);
    ASSERT_EQ(gui->broughtToFront.size(), 1u);
    EXPECT_EQ(gui->broughtToFront[0], w);
    EXPECT_TRUE(w->isDragging());
    EXPECT_TRUE(w->isTitleBar);
    ui.moveTo(300, 215);
    // The pointer went 50 right and 100 down from the press, and the window went with it from
    // (100, 100).
    EXPECT_EQ(w->x(), 150);
    EXPECT_EQ(w->y(), 200);
    // regX is a number only while a move is going on; NaN is the mark for no move, as the check
    // after the release shows.
    EXPECT_FALSE(std::isnan(w->regX()));
    ui.moveTo(310, 225);
    ui.release(310, 225);
    // Still measured from the press: 60 and 110 in all, not 10 and 10 added to a rounded place.
    EXPECT_EQ(w->x(), 160);
    EXPECT_EQ(w->y(), 210);
    EXPECT_FALSE(w->isDragging());
    EXPECT_TRUE(std::isnan(w->regX()));
    EXPECT_EQ(shownCursor(), nullptr) << "the release removes the cursor";
    ui.moveTo(100, 100);
    EXPECT_EQ(w->x(), 160) << "no move after the release";

    // A move reaches no other control.
    auto other = show(500, 400, 200, 150);
    int otherMoves = 0;
    auto sub = other->addEventListener(Text(platform::MouseEvent::MOUSE_MOVE), [&](platform::Event&) { ++otherMoves; });
    // The window is now at (160, 210), so this is again 15 px down in its header. The pointer ends
    // over the other window, whose listener must stay silent for as long as the move lasts.
    ui.press(300, 225);
    ui.moveTo(560, 450);
    ui.release(560, 450);
    EXPECT_EQ(otherMoves, 0);
    // One entry for each of the two presses since the GUI manager was started; moving and
    // releasing add none.
    EXPECT_EQ(gui->broughtToFront.size(), 2u);

    // A window that is not movable stays.
    w->setIsMoveable(false);
    const double x0 = w->x();
    // The same grip in the header as before, so only the switched-off flag can hold the window
    // back.
    ui.drag(w->x() + 150, w->y() + 15, w->x() + 100, w->y() + 60);
    EXPECT_EQ(w->x(), x0);
}

TEST_F(KalvoWindowPointerTest, ResizingByEachEdgeKeepsTheLimits) {
    // Limits 200..400 wide, 150..300 high; the window starts 300 x 200 at (100, 100).
    struct Step {
        double x, y;
        // Width, height and position expected after the step.
        double width, height, left, top;
    };
    struct Case {
        const char* what;
        double pressX, pressY;
        // All steps of a case belong to one press, and the expected values follow from the
        // distance to the press point, not from the step before.
        std::vector<Step> steps;
    };
    // At the right edge a width outside the limits is refused: 300 - 198 = 102 is below 200, so
    // 280 from the step before stays, and at 498 the width would be 400, so 399 stays. The left
    // edge clamps instead: 300 + 150 = 450 becomes 400, and x becomes 0 so that the right side
    // remains at 400. The bottom edge snaps as well, from 52 to 150, and the top edge holds 302 to
    // 300 with the bottom side kept at 300.
    const Case cases[] = {
        {"right edge, too fast below the minimum: the last width in range stays",
         398,
         200,
         {{378, 200, 280, 200, 100, 100}, {200, 200, 280, 200, 100, 100}}},
        {"right edge stays below the maximum",
         398,
         200,
         {{497, 200, 399, 200, 100, 100}, {498, 200, 399, 200, 100, 100}}},
        {"bottom edge below the minimum snaps to it",
         250,
         298,
         {{250, 268, 300, 170, 100, 100}, {250, 150, 300, 150, 100, 100}}},
        {"left edge: back at its start restores position and width",
         102,
         200,
         {{52, 200, 350, 200, 50, 100}, {102, 200, 300, 200, 100, 100}}},
        {"left edge can reach the maximum", 102, 200, {{-48, 200, 400, 200, 0, 100}}},
        {"top edge through the header", 250, 102, {{250, 82, 300, 220, 100, 80}, {250, 0, 300, 300, 100, 0}}},
        {"bottom-left corner", 103, 297, {{83, 317, 320, 220, 80, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new window, so no size or position carries over.
        auto w = window(200, 400, 150, 300);
        ui.press(c.pressX, c.pressY);
        EXPECT_TRUE(w->isResizing());
        for (const Step& s : c.steps) {
            ui.moveTo(s.x, s.y);
            EXPECT_EQ(w->width(), s.width) << s.x << "," << s.y;
            EXPECT_EQ(w->height(), s.height);
            EXPECT_EQ(w->x(), s.left);
            EXPECT_EQ(w->y(), s.top);
        }
        EXPECT_NE(shownCursor(), nullptr) << "the direction cursor stays while resizing";
        // Released where the last step ended, so the release itself adds no distance.
        ui.release(c.steps.back().x, c.steps.back().y);
        EXPECT_FALSE(w->isResizing());
        EXPECT_EQ(shownCursor(), nullptr);
        // While resizing, the top may go above the line at 30, as the top edge case does with y 0.
        // The release then brings the window back under it.
        EXPECT_GE(w->y(), 30) << "fixed at the end";
        // Taken away so that it does not catch the pointer of the next case.
        layer->removeChild(w);
    }
}

TEST_F(KalvoWindowPointerTest, ThePositionFixKeepsTheWindowInItsLayer) {
    struct Case {
        const char* what;
        bool mobile, dragOut;
        double height;
        double x, y;  // placed directly
        double fixedX, fixedY;
    };
    // The layer is 800 x 600. The top line is at 30, or 38 in mobile style, and 55 or 69 px stay
    // free at the bottom, so y ends at 600 - 200 - 55 = 345. With drag out allowed the height no
    // longer counts: only 10 px have to remain above the free strip, which gives 535, and 20 px at
    // the sides, which gives 20 - 300 = -280 and 800 - 20 = 780. A window too tall for both limits
    // follows the top one.
    const Case cases[] = {
        {"top", false, false, 200, 200, 5, 200, 30},
        {"top, mobile", true, false, 200, 200, 5, 200, 38},
        {"bottom", false, false, 200, 200, 590, 200, 600 - 200 - 55},
        {"bottom, mobile", true, false, 200, 200, 590, 200, 600 - 200 - 69},
        {"bottom, drag out", false, true, 200, 200, 590, 200, 600 - 10 - 55},
        {"bottom, drag out, mobile", true, true, 200, 200, 590, 200, 600 - 10 - 69},
        {"left", false, false, 200, -250, 100, 0, 100},
        {"left, drag out", false, true, 200, -250, 100, -250, 100},
        {"left, drag out, beyond", false, true, 200, -295, 100, -280, 100},
        {"right", false, false, 200, 700, 100, 800 - 300, 100},
        {"right, drag out", false, true, 200, 785, 100, 780, 100},
        {"too tall", false, false, 700, 100, 100, 100, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = window();
        w->setUseMobileStyle(c.mobile);
        w->isDragOutAllowed = c.dragOut;
        w->setHeight(c.height);
        // Naming the base class runs its move and passes by any override in the window, so a
        // position outside the limits gets in for fixPosition to correct.
        w->UIComponent::move(c.x, c.y);
        w->fixPosition();
        EXPECT_EQ(w->x(), c.fixedX);
        EXPECT_EQ(w->y(), c.fixedY);
        layer->removeChild(w);
    }

    auto loose = std::make_shared<KalvoWindow>();
    // y 5 is above the top line and would be moved to 30 if the window had a layer.
    loose->UIComponent::move(-500, 5);
    loose->fixPosition();
    EXPECT_EQ(loose->y(), 5) << "nothing without a parent";
}

TEST_F(KalvoWindowPointerTest, InsideTheRoomPartOfTheGui) {
    // The GUI: a room part 600 wide beside the windows' layer.
    auto gui = std::make_shared<Canvas>();
    auto room = std::make_shared<Canvas>();
    room->setName(Text("room"));
    // Narrower than the 800 of the windows' layer, so the results below can come only from the
    // room's width.
    room->setWidth(600);
    room->setHeight(600);
    auto windows = std::make_shared<Canvas>();
    windows->setWidth(800);
    windows->setHeight(600);
    gui->addChild(room);
    gui->addChild(windows);
    sm->setApplication(gui);
    // Added by hand and not through show, because it has to go into this GUI's own layer.
    auto w = std::make_shared<KalvoWindow>();
    w->setWidth(300);
    w->setHeight(200);
    windows->addChild(w);
    ui.runFrames(1);
    // The right limit is one pixel inside the room: 299 for a whole window, 579 when 20 px are
    // enough. The layer's width would have given 500 and 780.
    for (auto [dragOut, fixedX] : {std::pair{false, 600 - 300 - 1}, {true, 600 - 20 - 1}}) {
        w->isDragOutAllowed = dragOut;
        w->UIComponent::move(700, 100);
        w->fixPosition();
        EXPECT_EQ(w->x(), fixedX) << dragOut;
    }
}

TEST_F(KalvoWindowPointerTest, AssignedPositionsAreClamped) {
    auto w = window();
    struct Case {
        double x, y, clampedX, clampedY;
    };
    // At least 10 px stay within the 800 px layer: x runs from 10 - 300 = -290 to 800 - 10 = 790.
    // Fractions are rounded up, 40.2 to 41 and 20.1 to 21, and y does not go below 30.
    for (const Case& c :
         {Case{10, 10, 10, 30}, Case{-500, 29.2, -290, 30}, Case{1000, 40.2, 790, 41}, Case{20.1, -100, 21, 30}}) {
        w->setX(c.x);
        w->setY(c.y);
        EXPECT_EQ(w->x(), c.clampedX) << c.x;
        EXPECT_EQ(w->y(), c.clampedY) << c.y;
    }
    features::enable(features::popupFocus);
    auto modal = std::make_shared<KalvoWindow>();
    // Set before the position, since the setter looks at it when y is assigned.
    modal->setIsModalOnPopupFocus(true);
    modal->setY(10);
    EXPECT_EQ(modal->y(), 10) << "a modal window under popupFocus is not held below the top line";
    // The feature alone does not lift the limit: a window that is not modal is still held at 30.
    w->setY(10);
    EXPECT_EQ(w->y(), 30);
}

TEST_F(KalvoWindowPointerTest, LeavingTheStageEndsAMove) {
    auto w = window();
    ui.press(250, 115);
    ui.moveTo(280, 135);
    // Moved by the pointer's 30 px, and by 20 px down.
    EXPECT_EQ(w->x(), 130);
    // No release comes before this event, so leaving the stage has to do all that a release does:
    // end the move, clear the grab point and take the cursor away.
    ui.stage().dispatchEvent(std::make_shared<platform::Event>(Text(platform::Event::MOUSE_LEAVE)));
    EXPECT_FALSE(w->isDragging());
    EXPECT_TRUE(std::isnan(w->regX()));
    EXPECT_EQ(shownCursor(), nullptr);
    ui.moveTo(400, 300);
    ui.release(400, 300);
    EXPECT_EQ(w->x(), 130) << "a later release does nothing more";
    EXPECT_EQ(w->y(), 120);

    // A resize ends in the same way, and is fixed.
    ui.press(w->x() + 298, 250);
    // The press was 2 px inside the right edge and well away from the top and bottom, so only the
    // width is being changed.
    ASSERT_TRUE(w->isResizing());
    ui.moveTo(w->x() + 318, 250);
    ui.stage().dispatchEvent(std::make_shared<platform::Event>(Text(platform::Event::MOUSE_LEAVE)));
    EXPECT_FALSE(w->isResizing());
    EXPECT_EQ(w->width(), 320);
    // Would widen the window by another 32 px if the resize were still going on.
    ui.moveTo(w->x() + 350, 250);
    EXPECT_EQ(w->width(), 320);
    ui.release(w->x() + 350, 250);
}

// --- stored layout

class KalvoWindowLayoutTest : public KalvoWindowPointerTest {
protected:
    // The last part is the automation name that persistent() gives its windows; the two have to
    // match, or the tests would fill a store that no window reads.
    static constexpr const char* kStore = "KalvoLayoutSetting_shopWindow";
    // Clearing first makes std::nullopt mean a key that is absent, not one left over from an
    // earlier case.
    void store(std::optional<Value> x, std::optional<Value> y, std::optional<Value> w, std::optional<Value> h) {
        auto s = stores->getLocal(kStore, "/");
        s->clear();
        if (x) s->set("xPos", *x);
        if (y) s->set("yPos", *y);
        if (w) s->set("width", *w);
        if (h) s->set("height", *h);
        s->flush();
    }
    // Everything that decides the restoring is set before the window is shown, because the stored
    // layout is read at the first showing. The limits, 200 to 500 wide and 150 to 400 high, are
    // there to clamp stored sizes.
    KalvoWindowPtr persistent(bool resizable = true) {
        auto w = std::make_shared<KalvoWindow>();
        w->setAutomationName(Text("shopWindow"));
        w->isPersistentLayout = true;
        w->setResizable(resizable);
        w->setMinWidth(200);
        w->setMaxWidth(500);
        w->setMinHeight(150);
        w->setMaxHeight(400);
        return w;
    }
    void SetUp() override { startStores(); }
};

TEST_F(KalvoWindowLayoutTest, RestoredAtTheFirstShowing) {
    const double nan = std::nan("");
    struct Case {
        const char* what;
        // std::nullopt leaves the key out, which differs from storing 0 or NaN.
        std::optional<Value> x, y, w, h;
        bool resizable;
        double ex, ey, ew, eh;
    };
    // Centred: x = (800 - 300) / 2, y = (600 - 45 - 200) / 2 rounded.
    const Case cases[] = {
        {"restored", Value(120), Value(80), Value(350), Value(260), true, 120, 80, 350, 260},
        {"(0, 0) centres", Value(0), Value(0), Value(350), Value(260), true, 250, 178, 300, 200},
        {"nothing stored centres", std::nullopt, std::nullopt, std::nullopt, std::nullopt, true, 250, 178, 300, 200},
        {"a zero size centres", Value(120), Value(80), Value(0), Value(260), true, 250, 178, 300, 200},
        {"not resizable: position only", Value(120), Value(80), Value(350), Value(260), false, 120, 80, 300, 200},
        {"x 0 with y set", Value(0), Value(80), Value(350), Value(260), true, 0, 80, 350, 260},
        {"sizes clamped to the limits", Value(120), Value(80), Value(5000), Value(3), true, 120, 80, 500, 150},
        {"NaN counts as absent", Value(120), Value(80), Value(nan), Value(260), true, 250, 178, 300, 200},
        {"text counts as absent", Value(Text("12")), Value(Text("80")), Value(350), Value(260), true, 250, 178, 300,
         200},
        {"a stored y above the top line is clamped", Value(120), Value(4), Value(350), Value(260), true, 120, 30, 350,
         260},
    };
    // A record is used as a whole or not at all: with a width of 0 or NaN, the good position (120,
    // 80) is dropped too and the window is centred at its own size. An x of 0 is a real place as
    // long as y is not 0 as well. Values that are used still obey the limits, so 5000 x 3 becomes
    // 500 x 150. A window that cannot be resized takes the position only.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Has to come before show, which is when the record is read.
        store(c.x, c.y, c.w, c.h);
        auto w = show(0, 0, 300, 200, persistent(c.resizable));
        EXPECT_EQ(w->x(), c.ex);
        EXPECT_EQ(w->y(), c.ey);
        EXPECT_EQ(w->width(), c.ew);
        EXPECT_EQ(w->height(), c.eh);
        layer->removeChild(w);
    }

    // Shown again, the window is not restored again.
    store(Value(120), Value(80), Value(350), Value(260));
    // This first showing takes 120, 80 and 350 x 260 from the store.
    auto w = show(0, 0, 300, 200, persistent());
    layer->removeChild(w);
    // A different record, so that a second restoring would be seen at once as x 300 and width 220.
    store(Value(300), Value(300), Value(220), Value(220));
    w->UIComponent::move(10, 40);
    layer->addChild(w);
    EXPECT_EQ(w->x(), 10);
    EXPECT_EQ(w->width(), 350);
}

TEST_F(KalvoWindowLayoutTest, AMoveAndAResizeAreStored) {
    auto w = show(0, 0, 300, 200, persistent());
    // Nothing is stored yet, so the window starts centred at (250, 178); the pointer positions
    // below rely on it.
    ASSERT_EQ(w->x(), 250);
    // Grips the header 15 px below the top and pulls 20 right and 30 down, hence 270 and 208 in
    // the store.
    ui.drag(400, 178 + 15, 420, 178 + 45);
    auto s = stores->getLocal(kStore, "/");
    EXPECT_EQ(s->get("xPos").asNumber(), 270);
    EXPECT_EQ(s->get("yPos").asNumber(), 208);
    // The right edge is now at 270 + 300 = 570. The press is 2 px inside it, and 20 px to the
    // right make the width 320.
    ui.drag(270 + 298, 300, 270 + 318, 300);
    EXPECT_EQ(s->get("width").asNumber(), 320);
    EXPECT_EQ(s->get("height").asNumber(), 200);

    // A fresh set of stores (the next run) reads them.
    globals->application()->setLocalStores(nullptr);
    // The application and the fixture both give up the old set before a new one opens the same
    // directory, so what is read next was written there and not just held in memory.
    stores.reset();
    stores = std::make_shared<LocalStores>(dir.string(), ui.runtime().classes());
    globals->application()->setLocalStores(stores);
    auto again = show(0, 0, 300, 200, persistent());
    // 270 is the stored place; centring would have given 250.
    EXPECT_EQ(again->x(), 270);
    EXPECT_EQ(again->width(), 320);
}

TEST_F(KalvoWindowLayoutTest, AFailingFlushIsLoggedAndTheWindowGoesOn) {
    auto target = std::make_shared<testing::RecordingTarget>();
    Log::instance().addTarget(target);
    Log::instance().setTargetLevel(target, LogEventLevel::DEBUG);
    // Shown while the database still accepts writes, so the failure falls on the move alone.
    auto w = show(0, 0, 300, 200, persistent());
    // The database refuses every write from now on.
    sqlite3* db = nullptr;
    // A second connection to the same database file. A trigger is part of the schema, so it goes
    // on working for the stores' own connection after this one is closed, and each insert into
    // entries then fails with the given message.
    ASSERT_EQ(sqlite3_open(stores->databasePath().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse BEFORE INSERT ON entries BEGIN SELECT RAISE(ABORT, 'disk is full'); "
                           "END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    ui.drag(400, 178 + 15, 420, 178 + 45);
    EXPECT_EQ(w->x(), 270) << "the move stands";
    bool logged = false;
    // The line has to start with level, logger and text, hold the message raised by the trigger
    // and contain a line break, so a record cut down to its first line would not pass.
    for (const std::string& line : target->lines)
        if (line.rfind("DEBUG com.kalvo.uikit.KalvoWindow error while flushing shared object: ", 0) == 0 &&
            line.find("disk is full") != std::string::npos && line.find('\n') != std::string::npos)
            logged = true;
    EXPECT_TRUE(logged);
    // The log is shared by the whole process, so the target is taken out before the next test
    // runs.
    Log::instance().removeTarget(*target);
}

}  // namespace
}  // namespace kalvo
