/*
 * Checks the kit's button, its close-button variants and the button whose label comes from locale
 * bundles, by putting them on a test stage and reading back properties and pixels. The usual path
 * is to build a control, add it to a UITestStage, call setters, run ui.validate() to commit and
 * lay out, then read. Assertions placed before a validate pin what a setter does at once, those
 * after it what the commit does. The label tests go through the shared ResourceManager, whose
 * bundles and locale chain decide the text.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/features/FeatureHost.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/resources/ResourceManager.h"
#include "support/ui/UITestStage.h"
#include "uikit/view/controls/Button.h"

namespace kalvo {
namespace {

using testing::UITestStage;

// Takes one 8-bit channel out of 0xRRGGBB: shift 16 is red, 8 green, 0 blue, so 0x102030 with
// shift 8 gives 0x20. The result is signed so that callers can subtract channels.
int channel(uint32_t rgb, int shift) {
    return static_cast<int>((rgb >> shift) & 0xFF);
}

TEST(UikitButton, StandardLookAndLighterDisabledStateWithoutHandCursor) {
    UITestStage ui;
    auto b = ui.add(std::make_shared<uikit::Button>());
    b->setLabel(Text("OK"));
    // One layer of art under the sampled pixel, so the blend is read from a single fill.
    b->setStyle(Text("borderThickness"), Value(0));
    ui.validate();
    EXPECT_EQ(b->styleName(), Text("StandardButton"));
    EXPECT_EQ(b->height(), 24);
    EXPECT_GE(b->width(), 60);
    ui.moveTo(10, 5);
    EXPECT_EQ(ui.stage().pointerShape(), PointerShape::Hand);

    b->setEnabled(false);
    ui.validate();
    EXPECT_DOUBLE_EQ(b->alpha(), 0.6);
    EXPECT_FALSE(b->useHandCursor());
    ui.moveTo(12, 5);
    EXPECT_EQ(ui.stage().pointerShape(), PointerShape::Arrow);
    const uint32_t blended = ui.pixel(4, 12);
    // The same disabled art drawn opaque: the blend is 60 % of it over the white stage.
    b->setAlpha(1);
    const uint32_t opaque = ui.pixel(4, 12);
    // If the art had the stage's own colour, the blend would equal it at any alpha and the loop
    // below would prove nothing.
    ASSERT_NE(opaque, UITestStage::kStageColor);
    for (int shift : {16, 8, 0}) {
        const double expected = 0.6 * channel(opaque, shift) + 0.4 * channel(UITestStage::kStageColor, shift);
        // The tolerance covers rounding to whole channel values: 100 over 255 gives 0.6 * 100 +
        // 0.4 * 255 = 162.
        EXPECT_NEAR(channel(blended, shift), expected, 1.5) << shift;
    }

    b->setEnabled(true);
    EXPECT_DOUBLE_EQ(b->alpha(), 1);
    EXPECT_TRUE(b->useHandCursor());
}

TEST(UikitButton, LabelSitsCentredAndOnePixelLower) {
    for (double height : {24.0, 22.0, 48.0, 31.0}) {
        UITestStage ui;
        auto b = ui.add(std::make_shared<uikit::Button>());
        b->setLabel(Text("Save"));
        b->setHeight(height);
        ui.validate();
        const auto& field = b->textField();
        ASSERT_TRUE(field);
        // A field 18 high in a 24 high button sits at (24 - 18) / 2 + 1 = 4. The odd height 31
        // would put it at 7.5, so the position must not be rounded.
        EXPECT_DOUBLE_EQ(field->y(), (height - field->height()) / 2 + 1) << height;
    }
}

TEST(UikitButton, SyntheticPressAndReleaseClicksOnlyWhileEnabled) {
    UITestStage ui;
    auto b = ui.add(std::make_shared<uikit::Button>());
    b->setLabel(Text("Go"));
    ui.validate();
    int clicks = 0;
    auto sub = b->addEventListener(Text(MouseEvent::CLICK), [&](Event&) { ++clicks; });
    ui.press(20, 12);
    EXPECT_EQ(clicks, 0);
    ui.release(20, 12);
    EXPECT_EQ(clicks, 1);
    b->setEnabled(false);
    ui.validate();
    ui.click(20, 12);
    EXPECT_EQ(clicks, 1);
}

TEST(UikitButton, CloseButtonsTakeTheirSizeAndStyleFromSkinChoiceAndSwitch) {
    struct Case {
        bool red, useMobileSkin, lessIsMore;
        double side;
        const char* style;
    };
    // The 32 pixel mobile look needs both the constructor argument and the feature switch; either
    // one off gives 16.
    for (const Case& c : {
             Case{false, true, true, 32, "roundCloseButtonSkinMobile"},
             Case{false, true, false, 16, "roundCloseButtonSkin"},
             Case{false, false, true, 16, "roundCloseButtonSkin"},
             Case{false, false, false, 16, "roundCloseButtonSkin"},
             Case{true, true, true, 32, "roundRedCloseButtonSkinMobile"},
             Case{true, false, true, 16, "roundRedCloseButtonSkin"},
         }) {
        UITestStage ui;
        // The switch has to be set before the button is built, since the size is fixed during
        // construction. The fifth row expects 32 right after a row that switched it off, so it
        // relies on a new stage starting with the switch on.
        if (!c.lessIsMore) features::disable(features::lessIsMoreUI);
        std::shared_ptr<uikit::CloseButton> b = c.red ? std::make_shared<uikit::CloseButtonRed>(c.useMobileSkin)
                                                      : std::make_shared<uikit::CloseButton>(c.useMobileSkin);
        ui.add(b);
        ui.validate();
        EXPECT_EQ(b->width(), c.side) << c.style << c.useMobileSkin << c.lessIsMore;
        EXPECT_EQ(b->height(), c.side) << c.style;
        EXPECT_EQ(b->styleName(), Text(c.style));
        EXPECT_TRUE(b->buttonMode());
        EXPECT_TRUE(b->useHandCursor());
        EXPECT_TRUE(b->isSoundEnabled);
    }
    UITestStage ui;
    EXPECT_EQ(std::make_shared<uikit::CloseButton>()->width(), 32) << "mobile skin by default";
}

std::shared_ptr<ResourceBundle> bundle(const char* locale, const char* text) {
    auto b = std::make_shared<ResourceBundle>(Text(locale), Text("prfile"));
    b->set(Text("logoutLabel"), Value(text));
    return b;
}

TEST(UikitResourceBoundedButton, LabelFollowsTheLocaleBundles) {
    UITestStage ui;
    auto& resources = ResourceManager::getInstance();
    resources.addResourceBundle(bundle("en_US", "Log out"));
    auto b = ui.add(std::make_shared<uikit::ResourceBoundedButton>(Text("prfile"), Text("logoutLabel")));
    EXPECT_EQ(b->resourceBundleName(), Text("prfile"));
    EXPECT_EQ(b->buttonLabelResource(), Text("logoutLabel"));
    EXPECT_TRUE(b->label().empty()) << "resolved in the commit, not by each setter";
    ui.validate();
    EXPECT_EQ(b->label(), Text("Log out"));

    resources.addResourceBundle(bundle("de_DE", "Abmelden"));
    EXPECT_EQ(b->label(), Text("Log out")) << "de_DE is not in the chain yet";
    // The chain is searched in order, so German wins and English remains the fallback.
    resources.setLocaleChain({Text("de_DE"), Text("en_US")});
    EXPECT_EQ(b->label(), Text("Abmelden")) << "at once, without a pass";
    ui.validate();
    EXPECT_EQ(b->textField()->text(), Text("Abmelden"));

    // A key or bundle that has no text gives an empty label after the commit.
    b->setButtonLabelResource(Text("noSuchKey"));
    EXPECT_EQ(b->label(), Text("Abmelden")) << "pending until the commit";
    ui.validate();
    EXPECT_EQ(b->label(), Text(""));
    b->setButtonLabelResource(Text("logoutLabel"));
    // The key is valid again here but the bundle is not, so this commit isolates the missing
    // bundle.
    b->setResourceBundleName(Text("noSuchBundle"));
    ui.validate();
    EXPECT_EQ(b->label(), Text(""));
    b->setResourceBundleName(Text("prfile"));
    ui.validate();
    EXPECT_EQ(b->label(), Text("Abmelden"));
}

TEST(UikitResourceBoundedButton, WithoutBundleOrKeyTheLabelIsEmpty) {
    UITestStage ui;
    auto b = ui.add(std::make_shared<uikit::ResourceBoundedButton>());
    ui.validate();
    EXPECT_EQ(b->label(), Text(""));
    ResourceManager::getInstance().update();
    EXPECT_EQ(b->label(), Text(""));
}

}  // namespace
}  // namespace kalvo
