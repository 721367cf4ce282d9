/*
 * Checks scrolling in a canvas of 100 x 80: when bars appear, how the content is clipped, how
 * pointer input moves the position, and what assigned positions become. A table test covers
 * policies and content sizes; the ScrollSteps tests share a fixture with one vertical bar and a
 * listener that records scroll events. The canvas's position, the bar's position and the y of the
 * pane's scrollRect must agree. The last test drops a canvas in the middle of a drag and checks
 * that nothing keeps it alive.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/containers/Canvas.h"
#include "platform/ui/containers/ScrollEvent.h"
#include "support/ui/Blocks.h"
#include "support/ui/UITestStage.h"

namespace kalvo::platform {
namespace {

using testing::UITestStage;

constexpr uint32_t kContent = 0x123456;

struct Scrolled {
    std::shared_ptr<Canvas> canvas;
    std::shared_ptr<Block> content;
};

// A 100 x 80 canvas at the origin holding one coloured block of w x h.
Scrolled scrolled(UITestStage& ui, double w, double h) {
    // The returned struct shares ownership of the canvas and block with the stage, so both must
    // let go before the canvas can be freed.
    Scrolled s{std::make_shared<Canvas>(), Block::make(w, h, kContent)};
    s.canvas->setWidth(100);
    s.canvas->setHeight(80);
    s.canvas->addChild(s.content);
    ui.add(s.canvas);
    // Bars come from a layout, so without this frame the caller would find no vertical bar.
    ui.runFrames(1);
    return s;
}

// Holds copies of an event's values, so they can be compared after its dispatch is over.
struct Recorded {
    std::string detail;
    std::string direction;
    double position;
};

TEST(ContainerScroll, BarsFollowThePolicyAndTheContentIsClipped) {
    struct Row {
        const char* name;
        double w, h;
        ScrollPolicy horizontal, vertical;
        bool hBar, vBar;
        std::optional<Rectangle> clip;  // the pane's scrollRect
        double maxH, maxV;
    };
    // A bar takes 16 px from the view. In the third row 90 fits into 100 but not into the 84
    // beside the vertical bar, so a horizontal bar comes too and cuts the height to 64; the ranges
    // are 90 - 84 = 6 and 200 - 64 = 136. With both policies off the view stays whole, and the
    // range is still 150 - 100 = 50 by 200 - 80 = 120.
    const Row rows[] = {
        {"fits: no bars, no clip", 90, 70, ScrollPolicy::Auto, ScrollPolicy::Auto, false, false, std::nullopt, 0, 0},
        {"taller: the vertical bar alone", 50, 200, ScrollPolicy::Auto, ScrollPolicy::Auto, false, true,
         Rectangle{0, 0, 84, 80}, 0, 120},
        {"wider than the view the vertical bar leaves: both", 90, 200, ScrollPolicy::Auto, ScrollPolicy::Auto, true,
         true, Rectangle{0, 0, 84, 64}, 6, 136},
        {"bigger, both off: clipped without bars", 150, 200, ScrollPolicy::Off, ScrollPolicy::Off, false, false,
         Rectangle{0, 0, 100, 80}, 50, 120},
        {"fits, both on: bars with nothing to scroll", 50, 50, ScrollPolicy::On, ScrollPolicy::On, true, true,
         std::nullopt, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        UITestStage ui;
        auto canvas = std::make_shared<Canvas>();
        canvas->setWidth(100);
        canvas->setHeight(80);
        canvas->setHorizontalScrollPolicy(r.horizontal);
        canvas->setVerticalScrollPolicy(r.vertical);
        canvas->addChild(Block::make(r.w, r.h, kContent));
        ui.add(canvas);
        // Bars made during a layout finish their own validation in the next frame.
        ui.runFrames(2);
        EXPECT_FALSE(ui.layout().isInvalid());
        EXPECT_EQ(canvas->horizontalScrollBar() != nullptr, r.hBar);
        EXPECT_EQ(canvas->verticalScrollBar() != nullptr, r.vBar);
        const auto& clip = canvas->contentPane().scrollRect();
        // Fatal, because the block below reads r.clip whenever the pane has a clip.
        ASSERT_EQ(clip.has_value(), r.clip.has_value());
        if (clip) {
            EXPECT_EQ(clip->x, r.clip->x);
            EXPECT_EQ(clip->y, r.clip->y);
            EXPECT_EQ(clip->width, r.clip->width);
            EXPECT_EQ(clip->height, r.clip->height);
        }
        EXPECT_EQ(canvas->maxHorizontalScrollPosition(), r.maxH);
        EXPECT_EQ(canvas->maxVerticalScrollPosition(), r.maxV);
        if (auto* v = canvas->verticalScrollBar()) {
            EXPECT_EQ(v->x(), 100 - ScrollBar::THICKNESS);
            // With both bars shown, the vertical one stops above the horizontal one: 80 - 16 = 64.
            EXPECT_EQ(v->height(), r.hBar ? 64 : 80);
            EXPECT_EQ(v->maxScrollPosition(), r.maxV);
        }
        // Pixels: the content inside the view, never under a bar or past the canvas.
        EXPECT_EQ(ui.pixel(40, 30), kContent);
        if (r.vBar) {
            EXPECT_NE(ui.pixel(90, 40), kContent);
        }
        // In the 90 x 200 case the content would reach y 72 if it were not clipped at 64.
        if (r.hBar) {
            EXPECT_NE(ui.pixel(40, 72), kContent);
        }
        // Only the 150 px wide block would reach x 120, so the check is limited to that case.
        if (r.w > 100) {
            EXPECT_EQ(ui.pixel(120, 30), UITestStage::kStageColor) << "clipped at the canvas's edge";
        }
    }
}

class ScrollSteps : public ::testing::Test {
protected:
    // A 100 x 80 canvas with content 50 x 200: the vertical bar alone, range 0..120, page 80.
    void SetUp() override {
        s = scrolled(ui, 50, 200);
        s.canvas
            ->addEventListener(Text(ScrollEvent::SCROLL),
                               [this](Event& e) {
                                   auto& se = static_cast<ScrollEvent&>(e);
                                   events.push_back({se.detail().str(), se.direction().str(), se.position()});
                               })
            .detach();
        // A plain pointer into the canvas: it is good only while the canvas lives and keeps this
        // bar. If the assertion below fails, the test body doesn't run.
        bar = s.canvas->verticalScrollBar();
        ASSERT_NE(bar, nullptr);
    }
    // Valid only while the content is clipped; the pane has no scrollRect when everything fits.
    double clipY() const { return s.canvas->contentPane().scrollRect()->y; }

    UITestStage ui;
    Scrolled s;
    ScrollBar* bar = nullptr;
    std::vector<Recorded> events;
};

TEST_F(ScrollSteps, ArrowsStepALineAndTheTrackAPageTowardsThePointer) {
    // The middle of the bar, which covers x 84..99. Its arrows take y 0..15 and 64..79, with the
    // track between them.
    const double barX = 92;
    ui.click(barX, 72);  // the down arrow
    EXPECT_EQ(s.canvas->verticalScrollPosition(), ScrollBar::THICKNESS);
    // At position 16 the thumb covers about 19.8..39, so y 60 is below it and a page of 80 leads
    // to 96. There it ends at about 58.2, so the same spot pages once more, and 176 is cut to 120.
    ui.click(barX, 60);  // the track below the thumb
    EXPECT_EQ(s.canvas->verticalScrollPosition(), 96);
    ui.click(barX, 60);  // clamped at the end
    EXPECT_EQ(s.canvas->verticalScrollPosition(), 120);
    ui.click(barX, 72);  // nothing left to scroll: no event
    // At the end the thumb starts at 44.8, so y 20 is above it: 120 - 80 = 40.
    ui.click(barX, 20);  // the track above the thumb
    EXPECT_EQ(s.canvas->verticalScrollPosition(), 40);
    ui.click(barX, 8);  // the up arrow
    EXPECT_EQ(s.canvas->verticalScrollPosition(), 24);
    EXPECT_EQ(clipY(), 24);
    EXPECT_EQ(bar->scrollPosition(), 24);
    std::vector<std::string> details;
    for (const Recorded& r : events) {
        EXPECT_EQ(r.direction, "vertical");
        details.push_back(r.detail + "@" + std::to_string(static_cast<int>(r.position)));
    }
    // Six clicks, five events: the arrow click at the end of the range changed nothing and must
    // leave no entry.
    EXPECT_EQ(details,
              (std::vector<std::string>{"lineDown@16", "pageDown@96", "pageDown@120", "pageUp@40", "lineUp@24"}));
    // The content moved with the view: its row at content y 24 shows at the top.
    EXPECT_EQ(ui.pixel(20, 1), kContent);
}

TEST_F(ScrollSteps, TheThumbFollowsThePointerUntilReleased) {
    // Track 16..64 (48 px); thumb 48 * 80 / 200 = 19.2 px long, so 28.8 px of travel for 120.
    ASSERT_DOUBLE_EQ(bar->thumbLength(), 19.2);
    ui.press(92, 20);  // 4 px into the thumb
    ASSERT_TRUE(bar->dragging());
    // Half of the 28.8 px travel gives half of the range, 60. These lengths have no exact binary
    // form, hence the DOUBLE_EQ comparisons.
    ui.moveTo(92, 20 + 14.4);
    EXPECT_DOUBLE_EQ(s.canvas->verticalScrollPosition(), 60);
    EXPECT_DOUBLE_EQ(clipY(), 60);
    ui.moveTo(30, 400);  // far past the end, off the bar
    EXPECT_DOUBLE_EQ(s.canvas->verticalScrollPosition(), 120);
    ui.moveTo(92, 0);  // back before the start
    EXPECT_DOUBLE_EQ(s.canvas->verticalScrollPosition(), 0);
    // The position follows from the pointer's distance to the grab point, not from summed moves,
    // so overshooting both ends leaves no offset: 7.2 / 28.8 * 120 = 30.
    ui.moveTo(92, 20 + 7.2);
    ui.release(92, 20 + 7.2);
    EXPECT_FALSE(bar->dragging());
    EXPECT_DOUBLE_EQ(s.canvas->verticalScrollPosition(), 30);
    ui.moveTo(92, 60);
    EXPECT_DOUBLE_EQ(s.canvas->verticalScrollPosition(), 30) << "a move after the release scrolls nothing";
    // Guards front() and back(), which must not be called on an empty vector.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events.front().detail, "thumbTrack");
    // The release reports the final position under its own detail, after the thumbTrack events of
    // the drag.
    EXPECT_EQ(events.back().detail, "thumbPosition");
    EXPECT_DOUBLE_EQ(events.back().position, 30);
}

TEST_F(ScrollSteps, AssignedPositionsAreClampedAndKeptThroughALayout) {
    // Clamping and the new clip take effect at once; no frame runs between the assignment and the
    // checks.
    s.canvas->setVerticalScrollPosition(500);
    EXPECT_EQ(s.canvas->verticalScrollPosition(), 120);
    EXPECT_EQ(clipY(), 120);
    s.canvas->setVerticalScrollPosition(-3);
    EXPECT_EQ(s.canvas->verticalScrollPosition(), 0);
    s.canvas->setVerticalScrollPosition(50);
    // The content shrinks: the position is cut to the new range and the bar goes away.
    s.content->setHeight(100);
    // The range is now 100 - 80 = 20, so the layout lowers the position from 50 to 20.
    ui.runFrames(1);
    EXPECT_EQ(s.canvas->verticalScrollPosition(), 20);
    // At 60 px the content fits into 80 and the bar is removed, so the fixture's bar pointer must
    // not be used from here on.
    s.content->setHeight(60);
    ui.runFrames(1);
    EXPECT_EQ(s.canvas->verticalScrollBar(), nullptr);
    EXPECT_EQ(s.canvas->verticalScrollPosition(), 0);
    EXPECT_FALSE(s.canvas->contentPane().scrollRect().has_value());
    EXPECT_TRUE(events.empty()) << "assignments send no scroll event";
}

TEST(ContainerScroll, APositionAssignedBeforeTheFirstLayoutIsKept) {
    UITestStage ui;
    auto canvas = std::make_shared<Canvas>();
    canvas->setWidth(100);
    canvas->setHeight(80);
    canvas->addChild(Block::make(50, 200, kContent));
    // No range is known before the first layout, so the value can't be clamped yet. The layout
    // then finds 120 px to scroll down and none across, which keeps the vertical 30 and turns the
    // horizontal 30 into 0.
    canvas->setVerticalScrollPosition(30);
    canvas->setHorizontalScrollPosition(30);
    ui.add(canvas);
    ui.runFrames(1);
    EXPECT_EQ(canvas->verticalScrollPosition(), 30);
    EXPECT_EQ(canvas->horizontalScrollPosition(), 0) << "nothing to scroll across";
    EXPECT_EQ(canvas->contentPane().scrollRect()->y, 30);
    EXPECT_EQ(canvas->verticalScrollBar()->scrollPosition(), 30);
}

TEST_F(ScrollSteps, AContainerDroppedMidDragIsFreed) {
    ui.press(92, 20);
    ASSERT_TRUE(bar->dragging());
    // Taken while the canvas is still owned; a weak_ptr doesn't extend its life, so it can tell
    // whether the last owner is gone.
    std::weak_ptr<Canvas> weak = s.canvas;
    ui.stage().removeChild(s.canvas);
    // Gives up the test's own references. The recording listener captures the fixture and not the
    // canvas, so it keeps nothing alive either.
    s = {};
    // The bar belonged to the canvas, so the pointer would dangle after this.
    bar = nullptr;
    EXPECT_TRUE(weak.expired()) << "the bars, the pane and the stage's followers hold it weakly";
    ui.moveTo(92, 60);  // the followers are gone with it
    ui.release(92, 60);
}

}  // namespace
}  // namespace kalvo::platform
