/*
 * Checks which style a bubble ends up with and where that puts it, for owners placed at chosen
 * points of a W by H screen. Asked for auto, a bubble picks its style by the owner's centre and
 * picks again when the owner moves; bubbleNoPointer keeps its name and gets alignment styles
 * instead. Alignment and offset styles then give the position relative to the owner's bounds. The
 * limits are tested on the exact value, since a centre on a dividing line belongs to the right or
 * lower part.
 */
#include "platform/display/Shape.h"
#include "support/ui/BubbleFixture.h"
#include "uikit/view/controls/PatchedText.h"

namespace kalvo::testing {
namespace {

// Bubbles choose their style from the screen quarter that holds their owner and place
// themselves beside it.
class BubbleStyleTest : public BubbleTest {
protected:
    BubbleStyleTest() { signOn(); }
    // A 40 x 20 owner centred on (cx, cy).
    CanvasPtr ownerAt(double cx, double cy) { return owner(cx - 20, cy - 10); }
};

TEST_F(BubbleStyleTest, AutoTakesTheQuarterStyleAndOpensTowardTheMiddle) {
    struct Case {
        double cx, cy;
        const char* style;
        bool centered;
    };
    const Case cases[] = {
        {100, 100, "bubbleLeftTop", false},           {100, 500, "bubbleLeftBottom", false},
        {700, 100, "bubbleRightTop", false},          {700, 500, "bubbleRightBottom", false},
        {W / 2, 100, "bubbleRightTop", false},         // a centre on W/2 counts as right
        {100, H / 2, "bubbleLeftBottom", true},        // on H/2 as bottom; across the middle line
        {100, H / 2 + 10, "bubbleLeftBottom", false},  // the top exactly on H/2 is not across
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style + std::string(" at ") + std::to_string(c.cx) + "," + std::to_string(c.cy));
        auto o = ownerAt(c.cx, c.cy);
        auto b = generic(bubbles().createBubble(o, Text("auto"), Value(Text("Hello"))));
        ui.runFrames(3);
        EXPECT_EQ(b->styleName().str(), c.style);
        EXPECT_EQ(b->centerOnStage(), c.centered);
        if (!c.centered) {
            // Toward the middle: beside the owner on the side of the screen's centre.
            const bool left = c.cx < W / 2, top = c.cy < H / 2;
            // For the centre 100, 100 the owner covers 80..120 by 90..110, so the bubble starts at
            // 120, 90. For 700, 500 the bubble's right edge meets 680 and its bottom 510.
            EXPECT_EQ(b->x(), left ? c.cx + 20 : c.cx - 20 - b->measuredWidth());
            EXPECT_EQ(b->y(), top ? c.cy - 10 : c.cy + 10 - b->measuredHeight());
        }
        bubbles().removeBubble(b);
        layer->removeChild(o);
    }
}

TEST_F(BubbleStyleTest, CenterOnStageIsSetForGoodAndTheStyleFollowsTheOwner) {
    auto o = ownerAt(100, H / 2);
    auto b = generic(bubbles().createBubble(o, Text("auto"), Value(Text("Hello"))));
    ui.runFrames(3);
    ASSERT_TRUE(b->centerOnStage());
    // Centred on the stage, "bottomAligned" puts the bubble's bottom on the screen's middle.
    EXPECT_EQ(b->y() + b->measuredHeight(), H / 2);

    // The owner leaves the middle line and the style changes, yet centerOnStage stays true. A new
    // choice is possible because the name asked for, auto, is kept apart from the style in use.
    o->move(700 - 20, 100 - 10);
    ui.runFrames(3);
    EXPECT_EQ(b->styleName().str(), "bubbleRightTop");
    EXPECT_TRUE(b->centerOnStage());
    EXPECT_EQ(b->originalStyleName().str(), "auto");
}

TEST_F(BubbleStyleTest, NoPointerAlignmentTable) {
    struct Case {
        double cx, cy;
        const char* h;
        const char* v;
    };
    // Sideways the screen is split at W/2, up and down in thirds: a centre above H/3 gets
    // topAligned, from H/3 on middle, from 2H/3 on bottomAligned. The rows with - 1 lie just
    // before each limit.
    const Case cases[] = {
        {100, 100, "right", "topAligned"},
        {100, H / 3 - 1, "right", "topAligned"},
        {700, H / 3, "leftAligned", "middle"},
        {W / 2, 2 * H / 3 - 1, "leftAligned", "middle"},
        {700, 2 * H / 3, "leftAligned", "bottomAligned"},
    };
    for (const Case& c : cases) {
        auto o = ownerAt(c.cx, c.cy);
        auto b = generic(bubbles().createBubble(o, Text("bubbleNoPointer"), Value(Text("x"))));
        EXPECT_EQ(b->styleName().str(), "bubbleNoPointer");
        EXPECT_EQ(b->getStyle("horizontalAlign").asText().str(), c.h) << c.cx << "," << c.cy;
        EXPECT_EQ(b->getStyle("verticalAlign").asText().str(), c.v) << c.cx << "," << c.cy;
        bubbles().removeBubble(b);
    }
}

TEST_F(BubbleStyleTest, OtherNamesAreTakenAsTheyAre) {
    auto o = ownerAt(100, 100);
    auto b = generic(bubbles().createBubble(o, Text("bubbleTopRightLeftBlack"), Value(Text("x"))));
    EXPECT_EQ(b->styleName().str(), "bubbleTopRightLeftBlack");
    // Unlike for bubbleNoPointer, no alignment is written on the bubble itself, so one set by the
    // named style is not overridden.
    EXPECT_TRUE(b->inlineStyle("horizontalAlign").isUndefined());
    EXPECT_FALSE(b->centerOnStage());
}

TEST_F(BubbleStyleTest, InsideTheRoomViewTheBubbleUndoesTheZoom) {
    auto room = std::make_shared<TestRoomContainer>();
    room->setWidth(300);
    room->setHeight(200);
    layer->addChild(room);
    room->setScaleX(2);
    room->setScaleY(2);
    ui.runFrames(1);
    auto o = owner(10, 10, 40, 20, room.get());
    auto b = generic(bubbles().createBubble(o, Text("auto"), Value(Text("Hello"))));
    ui.runFrames(3);
    EXPECT_EQ(b->bubbleContainer(), static_cast<IBubbleContainer*>(room.get()));
    EXPECT_FALSE(inPopUpLayer(*b));
    // The room doubles what is in it, and 2 * 0.5 = 1 brings the bubble back to its normal size.
    EXPECT_EQ(b->scaleX(), 0.5);
    EXPECT_EQ(b->scaleY(), 0.5);
}

TEST_F(BubbleStyleTest, APictureBesideTheTextCentresTheText) {
    auto picture = std::make_shared<platform::Shape>();
    picture->graphics().beginFill(0xFF0000);
    picture->graphics().drawRect(0, 0, 40, 40);
    picture->graphics().endFill();
    // One line of text 16 px high.
    ui.styles().declaration(Text(".bubbleText")).setStyle(Text("fontSize"), 10);
    auto o = ownerAt(100, 100);
    auto b = generic(bubbles().createBubble(o, Text("bubbleLeftTop"), Value(Text("Hi")), Value(picture)));
    ui.runFrames(3);
    ASSERT_TRUE(b->textField() && b->image());
    ASSERT_EQ(b->textField()->measuredHeight(), 16);
    // Half the difference between the picture's and the text's height: (40 - 16) / 2 = 12.
    EXPECT_EQ(b->textField()->y(), 12);
    EXPECT_EQ(b->textField()->x(), b->image()->measuredWidth());
    EXPECT_EQ(b->image()->x(), 5);
    EXPECT_EQ(b->image()->y(), 5);
    const platform::EdgeMetrics border = b->borderMetrics();
    EXPECT_EQ(b->measuredHeight(), 40 + 10 + border.top + border.bottom);
    EXPECT_EQ(b->measuredWidth(), 40 + 5 + b->textField()->getExplicitOrMeasuredWidth() + border.left + border.right);
}

TEST_F(BubbleStyleTest, PlacementByTheAlignmentStyles) {
    auto o = ownerAt(300, 200);  // bounds 280..320 x 190..210
    auto b = generic(bubbles().createBubble(o, Text("bubbleRightBottom"), Value(Text("Hello"))));
    ui.runFrames(3);
    const double w = b->measuredWidth(), h = b->measuredHeight();
    struct Case {
        const char* h;
        const char* v;
        double dx, dy;
        double x, y;
    };
    // left and right put the bubble's left edge on the owner's edges 280 and 320; leftAligned and
    // rightAligned put its right edge there. top and bottom place it above or below the owner,
    // while topAligned and bottomAligned level the matching edges. center starts the bubble at the
    // owner's centre, 300. Offsets lose their fraction toward zero: 4.7 counts as 4 and -3.9 as
    // -3.
    const Case cases[] = {
        {"left", "top", 0, 0, 280, 190 - h},          {"leftAligned", "bottom", 0, 0, 280 - w, 210},
        {"right", "topAligned", 0, 0, 320, 190},      {"rightAligned", "bottomAligned", 0, 0, 320 - w, 210 - h},
        {"center", "middle", 0, 0, 300, 200 - h / 2}, {"left", "top", 4.7, -3.9, 284, 190 - h - 3},
    };
    for (const Case& c : cases) {
        b->setStyle(Text("horizontalAlign"), Text(c.h));
        b->setStyle(Text("verticalAlign"), Text(c.v));
        b->setStyle(Text("horizontalOffset"), c.dx);
        b->setStyle(Text("verticalOffset"), c.dy);
        // No frame is run in between, so each style change has to place the bubble at once.
        EXPECT_EQ(b->x(), c.x) << c.h;
        EXPECT_EQ(b->y(), c.y) << c.v;
    }
    // Values that are none of the five leave the position alone.
    b->setStyle(Text("horizontalAlign"), Text("sideways"));
    b->setStyle(Text("verticalAlign"), Text("upwards"));
    // The position is still that of the last row, offsets included.
    EXPECT_EQ(b->x(), 284);
    EXPECT_EQ(b->y(), 190 - h - 3);
}

TEST_F(BubbleStyleTest, APointerLessBubbleOutsideTheScreenIsCentredOnIt) {
    auto o = ownerAt(30, 300 - 100);
    auto b = generic(bubbles().createBubble(o, Text("bubbleNoPointer"), Value(Text("Hello"))));
    ui.runFrames(3);
    // The owner's left edge is at 30 - 20 = 10, so the bubble would start left of the screen. One
    // axis outside is enough to centre both: y changes too, although just the horizontal style was
    // set.
    b->setStyle(Text("horizontalAlign"), Text("leftAligned"));  // x = 10 - w < 0
    EXPECT_EQ(b->x(), (W - b->measuredWidth()) / 2);
    EXPECT_EQ(b->y(), (H - b->measuredHeight()) / 2);
}

TEST_F(BubbleStyleTest, TextFromOutsideShowsItsMarkupAsCharacters) {
    auto o = ownerAt(100, 100);
    // Bubble texts are read as markup, so a name from elsewhere goes through textFromOutside()
    // before it is joined to the text. The field then shows the tags and the ampersand as they
    // were typed.
    const Text name = GenericBubble::textFromOutside(Text("<b>Bob</b> & <a href=\"x\">me</a>"));
    auto b = generic(bubbles().createBubble(o, Text("auto"), Value(Text("Hi " + name.str()))));
    ui.runFrames(3);
    EXPECT_EQ(b->textField()->textField()->text().str(), "Hi <b>Bob</b> & <a href=\"x\">me</a>");
    EXPECT_FALSE(b->passesLinks());
}

}  // namespace
}  // namespace kalvo::testing
