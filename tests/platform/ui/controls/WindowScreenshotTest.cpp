/*
 * Builds one small window, renders it without a display and checks the picture by sampling pixels.
 * Layout is checked first, because every probe coordinate is computed from the expected corner of
 * the button and the list. Flat areas are then compared with exact colours, while text, whose
 * glyph shapes are not fixed here, only has to leave a dark pixel somewhere in a box.
 */
#include <gtest/gtest.h>

#include "ControlsStage.h"
#include "platform/ui/containers/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/List.h"

namespace kalvo::platform {
namespace {

using testing::UITestStage;

// Whether some pixel of the box is as dark as text (the test sheet's text is black).
bool hasTextPixel(UITestStage& ui, int x0, int y0, int x1, int y1) {
    // Each call renders a fresh shot. The box is half open, so x1 and y1 are not read, and all
    // three channels must be below 0x60, which rules out a saturated colour.
    auto shot = ui.render();
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            uint32_t c = shot->getPixel(x, y);
            if (((c >> 16) & 0xFF) < 0x60 && ((c >> 8) & 0xFF) < 0x60 && (c & 0xFF) < 0x60) return true;
        }
    return false;
}

// A headless screenshot: a 300 x 200 title window at (10, 10) with a 20 px header holding a
// button and a list of five rows, the second selected, drawn with the test sheet's colours.
TEST(WindowScreenshot, ATitleWindowWithAButtonAndAListDrawsEachPartInItsColour) {
    ControlsStage ui(320, 240);
    auto window = std::make_shared<TitleWindow>();
    window->setTitle(Text("Files"));
    window->setStyle(Text("headerHeight"), 20);
    window->move(10, 10);
    window->setWidth(300);
    window->setHeight(200);
    auto button = std::make_shared<Button>();
    button->setLabel(Text("OK"));
    button->setWidth(60);
    button->setHeight(22);
    auto list = std::make_shared<List>();
    ValueList rows;
    for (int i = 0; i < 5; ++i) rows.push_back(Value("Row " + std::to_string(i)));
    list->setDataProvider(std::make_shared<ArrayCollection>(std::move(rows)));
    list->setRowHeight(20);
    list->setWidth(200);
    list->setHeight(100);
    list->setSelectedIndex(1);
    window->addChild(button);
    window->addChild(list);
    ui.add(window);
    ui.runFrames(1);

    // The sheet's window: 1 px border, 4 px padding; the content stacks with a 6 px gap.
    const int left = 10 + 1 + 4, buttonTop = 10 + 20 + 4, listTop = buttonTop + 22 + 6;
    // With left = 15, buttonTop = 34 and listTop = 62, a wrong layout stops the test here instead
    // of failing many probes below.
    ASSERT_EQ(button->localToGlobal({0, 0}).x, left);
    ASSERT_EQ(list->localToGlobal({0, 0}).y, listTop);

    struct Probe {
        const char* what;
        int x, y;
        uint32_t color;
    };
    // The window covers x 10 to 309 and y 10 to 209, so 309 and 209 are its last column and row.
    // Rows start 1 px inside the list's border: the selected one spans y 83 to 102 and is probed
    // at 93.
    const Probe probes[] = {
        {"stage outside the window", 5, 5, UITestStage::kStageColor},
        {"header band, right of the title", 250, 15, UITestStage::kHeaderColor},
        {"window border, left", 10, 150, UITestStage::kBorderColor},
        {"window border, right", 309, 150, UITestStage::kBorderColor},
        {"window border, bottom", 150, 209, UITestStage::kBorderColor},
        {"window background right of the list", 260, 120, UITestStage::kBackgroundColor},
        {"button border", left, buttonTop + 11, UITestStage::kBorderColor},
        {"button face, left of its label", left + 3, buttonTop + 11, UITestStage::kFillColor},
        {"list border", left, listTop + 50, UITestStage::kBorderColor},
        {"first row's background, right of its text", left + 190, listTop + 1 + 10, UITestStage::kBackgroundColor},
        {"selected second row", left + 190, listTop + 1 + 20 + 10, UITestStage::kSelectionColor},
        {"third row", left + 190, listTop + 1 + 40 + 10, UITestStage::kBackgroundColor},
        {"below the list", left + 100, listTop + 100 + 3, UITestStage::kBackgroundColor},
    };
    for (const Probe& p : probes) EXPECT_EQ(ui.pixel(p.x, p.y), p.color) << p.what << " at " << p.x << "," << p.y;
    // The search boxes start inside the borders, so a border pixel cannot pass for text.
    EXPECT_TRUE(hasTextPixel(ui, left + 1, listTop + 1, left + 80, listTop + 21)) << "the first row's text";
    EXPECT_TRUE(hasTextPixel(ui, left + 10, buttonTop + 1, left + 59, buttonTop + 21)) << "the button's label";
    EXPECT_TRUE(hasTextPixel(ui, 20, 11, 80, 29)) << "the title";
}

}  // namespace
}  // namespace kalvo::platform
