// The teasers' price sticker and discount ribbon, drawn.
#include <gtest/gtest.h>

#include "platform/display/Shape.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "support/ui/UITestStage.h"
#include "uikit/view/images/BillingPriceSticker.h"
#include "uikit/view/images/DiscountBanner.h"
#include "uikit/view/images/KitArt.h"

namespace kalvo {
namespace {

using testing::UITestStage;

// One banner is reused for all the cases, so the steps from 18 to 0 and from -3 to 4 show that it
// both empties and comes back without keeping anything of the previous value.
TEST(DiscountBanner, ShowsWholePercentsAndNothingWithoutADiscount) {
    UITestStage ui;
    auto banner = ui.add(std::make_shared<DiscountBanner>());
    banner->move(10, 10);
    struct Case {
        int32_t percent;
        const char* text;
        bool drawn;
    };
    for (const Case& c : {Case{18, "-18%", true}, Case{0, "", false}, Case{-3, "", false}, Case{4, "-4%", true}}) {
        banner->setDiscountPercent(c.percent);
        ui.validate();
        EXPECT_EQ(banner->label()->text(), Text(c.text));
        EXPECT_EQ(banner->label()->visible(), c.drawn) << c.percent;
        // The banner was moved to (10, 10), so stage pixel (12, 12) lies 2 px in from its top left
        // corner.
        EXPECT_EQ(ui.pixel(12, 12) == DiscountBanner::COLOR, c.drawn) << c.percent;
    }
}

TEST(BillingPriceSticker, DrawsItsColourOrItsOwnBackgroundAndTheCoinsLineOnlyWhenAsked) {
    UITestStage ui;
    // The coins line takes its caption from this key, so the bundle is registered before the
    // sticker is built.
    auto texts = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("toolbar"));
    texts->set(Text("amountText_coins"), Value(Text("Coins")));
    platform::ResourceManager::getInstance().addResourceBundle(texts);
    auto sticker = ui.add(std::make_shared<BillingPriceSticker>());
    sticker->move(20, 20);
    sticker->setPrice(Text("2,00 €"));
    sticker->setStickerColor(0x00AA00);
    ui.validate();
    // The sticker stands at (20, 20), so this is its own point (48, 4). The same pixel is read
    // again after each background change.
    EXPECT_EQ(ui.pixel(20 + 48, 20 + 4), 0x00AA00u) << "the round sticker's colour";
    EXPECT_TRUE(sticker->coinsLabel()->visible());
    EXPECT_EQ(sticker->coinsLabel()->text(), Text("Coins"));
    EXPECT_EQ(sticker->priceLabel()->text(), Text("2,00 €"));

    sticker->setHasCoinsInfo(false);
    sticker->setLabelFontSize(20);
    sticker->setFontStyle(Text("whiteFontBold"));
    sticker->setCustomBackground(&BrokenImage::classInfoStatic());
    sticker->setBkgX(15);
    ui.validate();
    EXPECT_FALSE(sticker->coinsLabel()->visible());
    EXPECT_EQ(sticker->priceLabel()->getStyleNumber("fontSize", 0), 20);
    ASSERT_TRUE(std::dynamic_pointer_cast<BrokenImage>(sticker->background()));
    EXPECT_DOUBLE_EQ(sticker->background()->x(), 15);
    EXPECT_NE(ui.pixel(20 + 48, 20 + 4), 0x00AA00u) << "its own background replaces the sticker";

    // Null takes the custom background away. The colour set at the start was never set again, so
    // the sticker must have kept it meanwhile.
    sticker->setCustomBackground(nullptr);
    ui.validate();
    EXPECT_FALSE(sticker->background());
    EXPECT_EQ(ui.pixel(20 + 48, 20 + 4), 0x00AA00u);
}

}  // namespace
}  // namespace kalvo
