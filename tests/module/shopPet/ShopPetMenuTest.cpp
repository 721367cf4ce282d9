#include <gtest/gtest.h>

#include <memory>

#include "module/shopPet/ShopPetSubviews.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "support/ui/UITestStage.h"

namespace kalvo {
namespace {

// The menu between the pet shop and the pet's own things reads its labels from the bundle the
// shop gives it ("shopPet" while none): a key that bundle lacks shows the English its
// declaration gives, and a bundle without a declared English shows the key.
TEST(ShopPetMenuTest, LabelsComeFromTheShopsBundleElseTheDeclaredEnglishElseTheKey) {
    struct Case {
        const char* name;
        const char* givenBundle;   // "" while the shop gave none
        const char* loadedBundle;  // a bundle with one text, or nullptr
        const char* loadedKey;
        const char* loadedText;
        const char* owned;
        const char* shop;
    };
    const Case cases[] = {
        {"no locale text", "", nullptr, nullptr, nullptr, "My Stuff", "Shop"},
        {"the pet shop's text", "", "shopPet", "shopMenuLabel", "Laden", "My Stuff", "Laden"},
        {"the given bundle's text", "petShopWinter", "petShopWinter", "inventoryMenuLabel", "Meins", "Meins",
         "shopMenuLabel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::UITestStage ui{400, 300};
        if (c.loadedBundle) {
            auto bundle = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text(c.loadedBundle));
            bundle->set(Text(c.loadedKey), Value(Text(c.loadedText)));
            platform::ResourceManager::getInstance().addResourceBundle(bundle);
        }
        auto menu = std::make_shared<ShopPetCatalogTagSelectionMenu>();
        if (*c.givenBundle) menu->setBundle(Text(c.givenBundle));
        ui.add(menu);
        ui.validate();
        ASSERT_TRUE(menu->firstButton() && menu->secondButton());
        EXPECT_EQ(menu->firstButton()->label().str(), c.owned);
        EXPECT_EQ(menu->secondButton()->label().str(), c.shop);
    }
}

}  // namespace
}  // namespace kalvo
