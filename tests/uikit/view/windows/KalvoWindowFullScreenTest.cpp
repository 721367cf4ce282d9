#include <gtest/gtest.h>

#include <memory>

#include "core/features/FeatureHost.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/managers/PopUpManager.h"
#include "platform/ui/managers/SystemManager.h"
#include "support/ui/UITestStage.h"
#include "uikit/controller/ScaledPopUpManager.h"
#include "uikit/view/windows/KalvoWindowFullScreen.h"

namespace kalvo {
namespace {

using testing::UITestStage;

// A stage of the given size with a system manager whose application fills it; on a mobile
// screen the scaled pop-up manager is in force, and the screen is portrait when it is taller.
struct Screen {
    Screen(int w, int h, bool mobile) : ui(w, h) {
        features::disable(features::popupFocus);
        features::disable(features::lessIsMoreUI);
        if (mobile) {
            ScaledPopUpManagerImpl::install(ui.runtime());
            if (h > w) features::disable(features::landscape);
        }
        sm = platform::SystemManager::create(ui.stagePtr());
        app = std::make_shared<UIComponent>();
        sm->setApplication(app);
        if (mobile) ScaledPopUpManagerImpl::kalvo_internal::setup(*ScaledPopUpManagerImpl::getInstance(), sm);
        ui.runFrames(1);
    }
    ~Screen() { sm->setApplication(nullptr); }

    // Shown as the GUI shell shows a pop-up: added, centred, laid out.
    void show(const KalvoWindowFullScreenPtr& w) {
        PopUpManager::addPopUp(w, app, false);
        PopUpManager::centerPopUp(w);
        ui.runFrames(2);
    }
    // Whether the pixels of the rectangle's edges (one pixel inside) are all off the stage colour,
    // and the pixels just outside all the stage colour (where they are on the stage).
    bool coversExactly(int x, int y, int w, int h) {
        auto inside = [&](int px, int py) { return ui.pixel(px, py) != UITestStage::kStageColor; };
        auto outside = [&](int px, int py) {
            if (px < 0 || py < 0 || px >= ui.stage().stageWidth() || py >= ui.stage().stageHeight()) return true;
            return ui.pixel(px, py) == UITestStage::kStageColor;
        };
        for (int f : {1, 2, 3}) {
            const int px = x + w * f / 4, py = y + h * f / 4;
            if (!inside(px, y) || !inside(px, y + h - 1) || !inside(x, py) || !inside(x + w - 1, py)) return false;
            if (!outside(px, y - 1) || !outside(px, y + h) || !outside(x - 1, py) || !outside(x + w, py)) return false;
        }
        return true;
    }

    UITestStage ui;
    platform::SystemManagerPtr sm;
    UIComponentPtr app;
};

KalvoWindowFullScreenPtr designed(double w, double h) {
    auto window = std::make_shared<KalvoWindowFullScreen>();
    window->setTitle(Text("Photo booth"));
    window->setShowCloseButton(true);
    window->setWidth(w);
    window->setHeight(h);
    return window;
}

TEST(KalvoWindowFullScreen, OnTheDesktopItKeepsItsSetSizeCentred) {
    Screen screen(1000, 700, false);
    auto window = designed(600, 400);
    window->setPortraitWidth(360);
    window->setPortraitHeight(640);
    window->data = Value(42);
    screen.show(window);

    EXPECT_EQ(window->width(), 600);
    EXPECT_EQ(window->height(), 400);
    EXPECT_EQ(window->scaleX(), 1);
    EXPECT_FALSE(window->portrait());
    EXPECT_TRUE(screen.coversExactly(200, 150, 600, 400)) << "centred at its own size";
    EXPECT_EQ(screen.ui.pixel(500, 150 + 4), UITestStage::kHeaderColor) << "the header on top";

    // The close button raises "close"; the window stays where it is until its owner removes it.
    int closes = 0;
    auto sub = window->addEventListener(Text(KalvoWindow::CLOSE), [&](Event&) { ++closes; });
    auto* close = window->closeButton();
    ASSERT_NE(close, nullptr);
    const auto at = close->localToGlobal({close->width() / 2, close->height() / 2});
    screen.ui.click(at.x, at.y);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(window->data.asNumber(), 42);
}

TEST(KalvoWindowFullScreen, OnAMobileScreenTheDesignedWidthIsKeptAndTheWholeScaledToTheScreen) {
    Screen screen(1080, 2340, true);
    auto window = designed(640, 360);
    window->setLandscapeWidth(640);
    window->setLandscapeHeight(360);
    window->setPortraitWidth(360);
    window->setPortraitHeight(640);
    screen.show(window);

    EXPECT_TRUE(window->portrait());
    EXPECT_TRUE(window->widthIsFixed());
    EXPECT_EQ(window->originalWidth(), 360);
    EXPECT_EQ(window->originalHeight(), 640);
    EXPECT_EQ(window->width(), 360);
    EXPECT_EQ(window->height(), 780) << "the height follows the screen's aspect";
    EXPECT_EQ(window->scaleX(), 3);
    EXPECT_EQ(window->scaleY(), 3);
    EXPECT_EQ(window->x(), 0);
    EXPECT_EQ(window->y(), 0);
    EXPECT_EQ(screen.ui.pixel(540, 6), UITestStage::kHeaderColor) << "the header across the top, three times as tall";
    for (auto [x, y] : {std::pair{0, 0}, {1079, 0}, {0, 2339}, {1079, 2339}, {540, 2339}, {1079, 1170}})
        EXPECT_NE(screen.ui.pixel(x, y), UITestStage::kStageColor) << x << ", " << y;

    // Fitted again it keeps its design size: nothing compounds.
    ScaledPopUpManagerImpl::getInstance()->scalePopup(window);
    EXPECT_EQ(window->width(), 360);
    EXPECT_EQ(window->height(), 780);
    EXPECT_EQ(window->scaleX(), 3);
}

TEST(KalvoWindowFullScreen, WithoutOrientationSizesTheSizeBeforeTheFirstFitIsTheDesign) {
    Screen screen(1080, 2340, true);
    auto window = designed(360, 640);
    screen.show(window);
    EXPECT_EQ(window->height(), 780);
    ScaledPopUpManagerImpl::getInstance()->scalePopup(window);
    EXPECT_EQ(window->originalHeight(), 640);
    EXPECT_EQ(window->height(), 780);
    EXPECT_EQ(window->scaleX(), 3);
}

}  // namespace
}  // namespace kalvo
