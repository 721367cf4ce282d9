/*
 * Puts small controls on a test stage, lets them lay out, and judges them by what a user would
 * notice: pixels, size, label text, pointer shape and clicks. Each test has its own stage, and
 * changes to a control are followed by a validation or by reading the drawn result.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/features/FeatureHost.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MouseEvent.h"
#include "support/ui/UITestStage.h"
#include "uikit/view/controls/BackgroundContainer.h"
#include "uikit/view/controls/DeleteButton.h"
#include "uikit/view/controls/HomeValueComponent.h"
#include "uikit/view/images/FadeableButtonImage.h"

namespace kalvo {
namespace {

using testing::UITestStage;

// The box covers x 10 to 89 and y 10 to 49. Pixel (50, 30) is its middle and must show the
// background; (10, 30) lies in its leftmost column, where a border shows if the style has one and
// the background continues if not.
TEST(BackgroundContainer, DrawsTheBackgroundAndBorderOfItsStyleName) {
    struct Case {
        const char* style;
        bool border;
    };
    for (const Case& c : {Case{"funkyGreenBox", true}, Case{"funkyGrayBox", true},
                          Case{"shopItemRendererGradientSelectedBackground", false}}) {
        UITestStage ui;
        auto box = ui.add(std::make_shared<BackgroundContainer>(Text(c.style)));
        box->setWidth(80);
        box->setHeight(40);
        box->move(10, 10);
        ui.validate();
        EXPECT_EQ(ui.pixel(50, 30), UITestStage::kBackgroundColor) << c.style;
        EXPECT_EQ(ui.pixel(10, 30), c.border ? UITestStage::kBorderColor : UITestStage::kBackgroundColor) << c.style;
    }
}

TEST(DeleteButton, SmallRedButtonWithCrossThatClicks) {
    UITestStage ui;
    // The desktop look; the reduced mobile interface doubles it, as for the close button.
    features::disable(features::lessIsMoreUI);
    auto button = ui.add(std::make_shared<DeleteButton>());
    ui.validate();
    EXPECT_DOUBLE_EQ(button->width(), 16);
    EXPECT_DOUBLE_EQ(button->height(), 16);
    EXPECT_EQ(button->styleName(), Text("deleteButtonSkin"));
    // The white cross crosses the middle, above the button's fill.
    EXPECT_EQ(ui.pixel(8, 8), 0xFFFFFFu);
    // Same column but six pixels higher, where the arms of the cross have moved apart and the fill
    // shows.
    EXPECT_NE(ui.pixel(8, 2), 0xFFFFFFu);
    int clicks = 0;
    auto sub = button->addEventListener(Text(MouseEvent::CLICK), [&](Event&) { ++clicks; });
    ui.click(8, 8);
    EXPECT_EQ(clicks, 1);
}

TEST(FadeableButtonImage, GreyTakesNoClicksUntilColourComesBack) {
    UITestStage ui;
    auto image = ui.add(std::make_shared<FadeableButtonImage>());
    int created = 0, clicks = 0;
    auto created_ = image->addEventListener(Text("creationComplete"), [&](Event&) { ++created; });
    auto clicked = image->addEventListener(Text(MouseEvent::CLICK), [&](Event&) { ++clicks; });
    // Opaque and strongly red: the channels are 204, 32 and 32, so a picture drawn in grey cannot
    // be mistaken for it.
    auto picture = std::make_shared<platform::BitmapData>(30, 30, false, 0xFFCC2020);
    image->setSource(Value(std::static_pointer_cast<Object>(std::make_shared<platform::Bitmap>(picture))));
    ui.runFrames(2);
    EXPECT_EQ(created, 1);
    ASSERT_EQ(ui.pixel(15, 15), 0xCC2020u);
    ui.moveTo(15, 15);
    EXPECT_EQ(ui.stage().pointerShape(), PointerShape::Hand);

    // Pairs a method of the image with the state it must leave behind, so one loop can check
    // clicks, colour and pointer after each call.
    struct Step {
        void (FadeableButtonImage::*act)();
        bool grey;
    };
    // The order matters: each way back to colour, the fade and the reset, starts from a grey
    // image.
    for (const Step& s :
         {Step{&FadeableButtonImage::doFadeToGrey, true}, Step{&FadeableButtonImage::doFadeFromGrey, false},
          Step{&FadeableButtonImage::doFadeToGrey, true}, Step{&FadeableButtonImage::reset, false}}) {
        ((*image).*s.act)();
        // Clicks add up over the steps, so each step compares with the count just before its own
        // click.
        const int before = clicks;
        ui.click(15, 15);
        EXPECT_EQ(clicks, before + (s.grey ? 0 : 1));
        const uint32_t px = ui.pixel(15, 15);
        const int r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
        if (s.grey) {
            // Grey means nearly equal channels, with 2 allowed for rounding over both differences
            // together. 0x5B5B5C gives 0 + 1 and passes; the original 0xCC2020 gives 172 + 0 and
            // fails.
            EXPECT_LE(std::abs(r - g) + std::abs(g - b), 2) << std::hex << px;
            ui.moveTo(16, 16);
            EXPECT_EQ(ui.stage().pointerShape(), PointerShape::Arrow);
        } else {
            EXPECT_EQ(px, 0xCC2020u);
        }
    }
    // Still 1 after all fades and the reset: none of them announces the creation again.
    EXPECT_EQ(created, 1);
}

// A factor fixed at construction, so the test decides what the label has to show.
struct Factor : IHappyHourFactor {
    explicit Factor(double f) : f_(f) {}
    double factor() const override { return f_; }
    double f_;
};

TEST(HomeValueComponent, ShortValueAndHappyHourFactorBesideIt) {
    UITestStage ui;
    auto view = ui.add(std::make_shared<HomeValueComponent>());
    // 12345 is 12.345 thousands, shown with one decimal as "12.3k"; 980, set further down, stays
    // below a thousand and is shown in full.
    view->setValue(12345);
    ui.validate();
    EXPECT_EQ(view->valueLabel()->text(), Text("12.3k"));
    EXPECT_FALSE(view->factorLabel()->visible());
    // Width without a factor, the measure for the growth that the factor label must cause.
    const double plain = view->width();

    struct Case {
        double factor;
        const char* text;
    };
    // A whole factor is written without decimals, "x2" and not "x2.0", while 1.5 keeps its
    // fraction.
    for (const Case& c : {Case{2, "x2"}, Case{1.5, "x1.5"}}) {
        view->setHappyHour(std::make_shared<Factor>(c.factor));
        ui.validate();
        EXPECT_TRUE(view->factorLabel()->visible());
        EXPECT_EQ(view->factorLabel()->text(), Text(c.text));
        // Beside the value, not over it.
        EXPECT_GE(view->factorLabel()->x(), view->valueLabel()->x() + view->valueLabel()->width());
        EXPECT_GT(view->width(), plain);
    }
    // A null factor takes the label away again, so the component can return to its plain state.
    view->setHappyHour(nullptr);
    view->setValue(980);
    ui.validate();
    EXPECT_FALSE(view->factorLabel()->visible());
    EXPECT_EQ(view->valueLabel()->text(), Text("980"));

    int clicks = 0;
    auto sub = view->addEventListener(Text(MouseEvent::CLICK), [&](Event&) { ++clicks; });
    // Two pixels from the right edge at half height: the component must react across its width,
    // not just in the middle.
    ui.moveTo(view->width() - 2, view->height() / 2);
    EXPECT_EQ(ui.stage().pointerShape(), PointerShape::Hand);
    ui.click(view->width() - 2, view->height() / 2);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace kalvo
