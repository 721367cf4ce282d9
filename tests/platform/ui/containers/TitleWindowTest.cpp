/*
 * Drives a title window with synthetic pointer input on a test stage and checks where its parts
 * land, when its header drags it and what size it measures. The fixture gives the window a fixed
 * position and size, so expected coordinates are sums of position, header height, border and
 * padding. Changes to content or style show up after a frame has run, while a drag moves the
 * window at once. The last two tests build their own window, one to let the pop-up manager set the
 * pop-up flag, the other to leave the size unset.
 */
#include <gtest/gtest.h>

#include "platform/ui/containers/Panel.h"
#include "platform/ui/managers/PopUpManager.h"
#include "support/ui/Blocks.h"
#include "support/ui/Screen.h"
#include "support/ui/UITestStage.h"

namespace kalvo::platform {
namespace {

using testing::UITestStage;

// The built-in sheet's title window: a solid 1 px border and 4 px of padding on every side.
constexpr double kBorder = 1;
constexpr double kPadding = 4;

class TitleWindowTest : public ::testing::Test {
protected:
    // A 200 x 150 window at (50, 40) with a 20 px header and the close button shown.
    void SetUp() override {
        window = std::make_shared<TitleWindow>();
        window->setTitle(Text("Hello"));
        window->setStyle(Text("headerHeight"), 20);
        window->setShowCloseButton(true);
        window->setWidth(200);
        window->setHeight(150);
        window->move(50, 40);
        content = Block::make(30, 10, 0x123456);
        window->addChild(content);
        ui.add(window);
        window->addEventListener(Text(TitleWindow::CLOSE), [this](Event&) { ++closes; }).detach();
        ui.runFrames(1);
    }

    UITestStage ui;
    TitleWindowPtr window;
    std::shared_ptr<Block> content;
    int closes = 0;
};

TEST_F(TitleWindowTest, HeaderContentAndChromeArePlaced) {
    ASSERT_NE(window->titleBar(), nullptr);
    EXPECT_EQ(window->titleBar()->width(), 200);
    EXPECT_EQ(window->titleBar()->height(), 20);
    EXPECT_EQ(window->borderMetrics().top, 20);
    EXPECT_EQ(window->titleTextField()->text(), Text("Hello"));
    Point contentAt = content->localToGlobal({0, 0});
    EXPECT_EQ(contentAt.x, 50 + kBorder + kPadding);
    // The header replaces the top border instead of adding to it: 40 + 20 + 4 = 64, with no extra
    // pixel, while across it is 50 + 1 + 4 = 55.
    EXPECT_EQ(contentAt.y, 40 + 20 + kPadding) << "content starts below the header";
    EXPECT_EQ(window->rawChildren().getChildAt(window->rawChildren().numChildren() - 1).get(), window->chrome())
        << "the chrome level is topmost";
    EXPECT_EQ(window->chrome()->width(), 200);
    // Pixels: header band, content, window background below the content, stage outside.
    EXPECT_EQ(ui.pixel(60, 42), UITestStage::kHeaderColor);
    // The block starts at (55, 64) and ends above y 74, so this hits its first column and y 120
    // below is clear of it.
    EXPECT_EQ(ui.pixel(55, 65), 0x123456u);
    EXPECT_EQ(ui.pixel(100, 120), UITestStage::kBackgroundColor);
    EXPECT_EQ(ui.pixel(45, 120), UITestStage::kStageColor);
}

TEST_F(TitleWindowTest, TheHeaderDragsAPopUpUntilTheRelease) {
    ui.drag(100, 50, 130, 90);
    EXPECT_EQ(window->x(), 50) << "not shown as a pop-up: the header does not drag";
    EXPECT_EQ(window->y(), 40);

    window->setIsPopUp(true);
    ui.press(100, 50);
    EXPECT_TRUE(window->dragging());
    ui.moveTo(130, 90);
    // The press at (100, 50) grips the window 50 px right of and 10 px below its corner, and that
    // offset is kept: 130 - 50 = 80, 90 - 10 = 80.
    EXPECT_EQ(window->x(), 80);
    EXPECT_EQ(window->y(), 80);
    ui.moveTo(390, 295);  // over no object: still followed
    EXPECT_EQ(window->x(), 340);
    // The release carries its own position and still moves the window: 20 - 50 = -30 and 10 - 10 =
    // 0, so the window may leave the stage on the left.
    ui.release(20, 10);
    EXPECT_FALSE(window->dragging());
    EXPECT_EQ(window->x(), -30);
    EXPECT_EQ(window->y(), 0);
    ui.moveTo(200, 200);
    EXPECT_EQ(window->x(), -30) << "no move after the release";

    window->move(50, 40);
    // The header spans y 40 to 60, so a press at y 100 falls below it.
    ui.drag(100, 100, 150, 150);
    EXPECT_EQ(window->x(), 50) << "a press on the content is no header press";
    window->setEnabled(false);
    ui.drag(100, 50, 130, 90);
    EXPECT_EQ(window->x(), 50) << "a disabled window is not dragged";
}

TEST_F(TitleWindowTest, TheCloseButtonDispatchesCloseAndDoesNotDrag) {
    // Without the pop-up flag the header would not drag anyway, and the check that the button
    // starts no drag would prove nothing.
    window->setIsPopUp(true);
    TitleWindowCloseButton* button = window->closeButton();
    ASSERT_NE(button, nullptr);
    Point at = button->localToGlobal({button->width() / 2, button->height() / 2});
    EXPECT_EQ(at.x, 50 + 200 - kBorder - 4 - TitleWindowCloseButton::SIZE / 2);
    ui.press(at.x, at.y);
    EXPECT_FALSE(window->dragging());
    ui.release(at.x, at.y);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(window->x(), 50);

    window->setShowCloseButton(false);
    ui.runFrames(1);
    ui.click(at.x, at.y);
    EXPECT_EQ(closes, 1) << "a hidden button closes nothing";
}

TEST(TitleWindowPopUp, ThePopUpManagerMarksItSoItsHeaderDragsUntilItIsRemoved) {
    Screen s;
    auto window = std::make_shared<TitleWindow>();
    window->setStyle(Text("headerHeight"), 20);
    window->setWidth(200);
    window->setHeight(150);
    PopUpManager::addPopUp(window, s.app);
    window->move(50, 40);
    s.ui.runFrames(1);
    EXPECT_TRUE(window->isPopUp());
    s.ui.drag(100, 50, 130, 90);
    EXPECT_EQ(window->x(), 80);
    EXPECT_EQ(window->y(), 80);

    PopUpManager::removePopUp(window);
    EXPECT_FALSE(window->isPopUp());
    s.ui.add(window);
    window->move(50, 40);
    s.ui.runFrames(1);
    s.ui.drag(100, 50, 130, 90);
    EXPECT_EQ(window->x(), 50) << "shown again, but not as a pop-up: no drag";
}

// No width or height is set, so the window takes its measured size: 30 + 2 * 5 = 40 wide and 20 +
// 4 + 10 + 4 + 1 = 39 high.
TEST(TitleWindowMeasure, TakesTheHeaderTheContentAndTheTitle) {
    UITestStage ui;
    auto window = std::make_shared<TitleWindow>();
    window->setStyle(Text("headerHeight"), 20);
    window->addChild(Block::make(30, 10));
    ui.add(window);
    ui.runFrames(1);
    EXPECT_EQ(window->width(), 30 + 2 * (kBorder + kPadding));
    EXPECT_EQ(window->height(), 20 + kPadding + 10 + kPadding + kBorder) << "header, padding, content, border";
    window->setTitle(Text("A rather long window title"));
    ui.runFrames(1);
    EXPECT_GT(window->titleTextField()->fieldWidth(), 30);
    // The wider of content and title decides the width; the height stays, as the title sits inside
    // the header.
    EXPECT_EQ(window->width(), window->titleTextField()->fieldWidth() + 2 * Panel::TITLE_X);
    EXPECT_EQ(window->height(), 20 + kPadding + 10 + kPadding + kBorder);
}

}  // namespace
}  // namespace kalvo::platform
