/*
 * Checks the loading wheel and the overlay that pairs it with a text, by measuring them, reading
 * pixels from a test stage and running frames. Layout results are read after ui.validate(), while
 * a style change on the wheel must be visible without it. The overlay tests work out their sample
 * and click points from the positions of the wheel and label, so they follow the layout instead of
 * fixing it.
 */
#include <gtest/gtest.h>

#include "platform/display/MouseEvent.h"
#include "platform/display/Shape.h"
#include "support/ui/UITestStage.h"
#include "uikit/view/images/Preloader.h"

namespace kalvo {
namespace {

using testing::UITestStage;

TEST(Preloader, MeasuresFortySquareUnlessSizedAndScalesItsArt) {
    struct Case {
        double w, h;  // NaN: no explicit size
        double measuredW, measuredH, artScaleX, artScaleY;
    };
    const double none = UIComponent::NaN;
    // The art scales by explicit size over 40, each axis on its own: 80 by 40 gives 2 and 1. An
    // explicit 0 still measures 40 but scales the art to 0, so it differs from having no size.
    for (const Case& c : {Case{none, none, 40, 40, 1, 1}, Case{0, 0, 40, 40, 0, 0}, Case{20, 20, 20, 20, 0.5, 0.5},
                          Case{80, 40, 80, 40, 2, 1}}) {
        UITestStage ui;
        auto p = ui.add(std::make_shared<Preloader>());
        // NaN never equals itself, so the unset case has to be found with std::isnan and not with
        // a comparison.
        if (!std::isnan(c.w)) p->setWidth(c.w);
        if (!std::isnan(c.h)) p->setHeight(c.h);
        ui.validate();
        EXPECT_EQ(p->measuredWidth(), c.measuredW) << c.w;
        EXPECT_EQ(p->measuredHeight(), c.measuredH) << c.h;
        ASSERT_TRUE(p->art());
        EXPECT_DOUBLE_EQ(p->art()->scaleX(), c.artScaleX) << c.w;
        EXPECT_DOUBLE_EQ(p->art()->scaleY(), c.artScaleY) << c.h;
    }
}

TEST(Preloader, TickColourTintsTheWhiteTicksAtOnce) {
    UITestStage ui;
    // Dark behind the wheel, so the white ticks show.
    auto back = std::make_shared<Shape>();
    back->graphics().beginFill(0x000000);
    back->graphics().drawRect(0, 0, 60, 60);
    back->graphics().endFill();
    ui.add(back);
    auto p = ui.add(std::make_shared<Preloader>());
    ui.validate();
    // The brightest tick stands straight up from the centre.
    EXPECT_EQ(ui.pixel(20, 6), 0xFFFFFFu);
    EXPECT_EQ(ui.pixel(20, 20), 0x000000u) << "the hub is empty";

    // No validate() follows, so the new colour must reach the ticks within the setStyle call.
    // White ticks take on the tint exactly, which is why the pixel equals the style value.
    p->setStyle(Text("tickColor"), Value(0x808080));
    EXPECT_EQ(ui.pixel(20, 6), 0x808080u);
    p->setStyle(Text("tickColor"), Value(0xFF0000));
    EXPECT_EQ(ui.pixel(20, 6), 0xFF0000u);
}

TEST(Preloader, WheelTurnsOnlyWhileOnTheStage) {
    UITestStage ui;
    auto p = ui.add(std::make_shared<Preloader>());
    ui.validate();
    ui.runFrames(TickContainer::FRAMES_PER_STEP * 2);
    EXPECT_EQ(p->art()->step(), 2);
    // The same number of frames runs again after the removal, so a wheel that kept turning would
    // reach step 4.
    ui.stage().removeChild(p);
    ui.runFrames(TickContainer::FRAMES_PER_STEP * 2);
    EXPECT_EQ(p->art()->step(), 2);
}

TEST(CenteredPreloaderWithText, ClearOverlayShowsWhiteElementsOverWhatIsBehind) {
    UITestStage ui;
    auto back = std::make_shared<Shape>();
    back->graphics().beginFill(0x203040);
    back->graphics().drawRect(0, 0, 400, 300);
    back->graphics().endFill();
    ui.add(back);
    auto overlay = ui.add(std::make_shared<CenteredPreloaderWithText>());
    overlay->setPreloadingText(Text("Logging out"));
    overlay->setLoaderBackgroundAlpha(0);
    overlay->setElementsColor(0xFFFFFF);
    overlay->setWidth(200);
    overlay->setHeight(150);
    ui.validate();

    EXPECT_EQ(ui.pixel(2, 2), 0x203040u) << "no fill";
    const auto& label = overlay->uploadingLabel();
    EXPECT_EQ(label->text(), Text("Logging out"));
    EXPECT_EQ(label->textColor(), 0xFFFFFFu);
    const auto& wheel = overlay->preloader();
    // Half of the overlay's width of 200 is 100. The tolerance of 1 leaves room for rounding.
    EXPECT_NEAR(wheel->x() + Preloader::SIZE / 2, 100, 1) << "centred";
    EXPECT_GT(wheel->y(), label->y() + label->height()) << "below the text";
    // The pair reaches from the top of the label to the bottom of the wheel, and its middle must
    // fall at half of the height of 150.
    EXPECT_NEAR((label->y() + wheel->y() + Preloader::SIZE) / 2, 75, 1) << "the pair is centred";
    EXPECT_EQ(ui.pixel(static_cast<int>(wheel->x() + 20), static_cast<int>(wheel->y() + 6)), 0xFFFFFFu)
        << "white ticks";

    // A filled overlay covers what is behind, and clips its content to its box.
    overlay->setLoaderBackgroundAlpha(1);
    overlay->setLoaderBackgroundColor(0xEEEEEE);
    ui.validate();
    EXPECT_EQ(ui.pixel(2, 2), 0xEEEEEEu);
    // This point lies outside the 200 by 150 overlay but inside the 400 by 300 backdrop, so the
    // backdrop's colour must remain.
    EXPECT_EQ(ui.pixel(250, 200), 0x203040u);
}

TEST(CenteredPreloaderWithText, ClicksOnItsPartsReachTheOverlay) {
    UITestStage ui;
    auto overlay = ui.add(std::make_shared<CenteredPreloaderWithText>());
    overlay->setPreloadingText(Text("Loading"));
    overlay->setWidth(200);
    overlay->setHeight(150);
    ui.validate();
    std::vector<Object*> targets;
    auto sub = overlay->addEventListener(Text(MouseEvent::CLICK), [&](Event& e) { targets.push_back(e.target()); });
    const auto& wheel = overlay->preloader();
    const auto& label = overlay->uploadingLabel();
    ui.click(wheel->x() + 20, wheel->y() + 6);
    ui.click(label->x() + label->width() / 2, label->y() + label->height() / 2);
    // Clicks that bubble up from a part would reach this listener too, so counting them proves
    // little. The target must be the overlay itself.
    EXPECT_EQ(targets, (std::vector<Object*>{overlay.get(), overlay.get()}));
}

}  // namespace
}  // namespace kalvo
