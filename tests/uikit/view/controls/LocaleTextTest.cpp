#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Runtime.h"
#include "uikit/view/controls/LocaleText.h"

namespace kalvo {
namespace {

using platform::ResourceBundle;
using platform::ResourceBundlePtr;

ResourceBundlePtr bundle(const char* locale, const char* name,
                         std::vector<std::pair<const char*, const char*>> content) {
    auto b = std::make_shared<ResourceBundle>(Text(locale), Text(name));
    for (auto& [key, value] : content) b->set(Text(key), Value(Text(value)));
    return b;
}

// A key known only at run time, looked up by name along the locale chain German, then English:
// the first locale's bundle that has it, else the English text its declaration gives (filled the
// same way), else the key itself.
TEST(LocaleText, ARunTimeKeyFindsTheChainsTextElseItsDeclaredEnglishElseItself) {
    platform::Runtime rt;
    ResourceManager& rm = ResourceManager::of(rt);
    rm.addResourceBundle(bundle("de_DE", "shop", {{"VIPRestriction", "Nur für VIPs"}}));
    rm.addResourceBundle(bundle("en_US", "shop", {{"VIPRestriction", "VIPs only"}, {"cancel", "Stop"}}));
    rm.addResourceBundle(bundle("en_US", "shopPet", {{"rotateButton", "Spin {0}"}}));
    rm.setLocaleChain({Text("de_DE"), Text("en_US")});
    struct Case {
        const char* bundle;
        const char* key;
        std::vector<Value> params;
        const char* text;
    } cases[] = {
        // The first locale has it.
        {"shop", "VIPRestriction", {}, "Nur für VIPs"},
        // Missing in German: the next locale's, filled.
        {"shop", "cancel", {}, "Stop"},
        {"shopPet", "rotateButton", {Value(Text("Rex"))}, "Spin Rex"},
        // No locale has it: the declared English, filled.
        {"shop", "EloRestriction", {Value(500)}, "Your group rating needs to be higher than 500."},
        {"shopPet", "undressPaneTooltip", {Value(Text("Rex"))}, "Click here to undress Rex"},
        {"shopAvatar", "animation_wave", {}, "Be active"},
        {"shop", "LimitedItemsItemsLeft", {Value(3), Value(10)}, "3 out of 10 products left"},
        // The same key declared in another bundle gives that bundle's English.
        {"shopAvatar", "rotateButton", {}, "Turn Avatar"},
        {"shopFurniture", "purchaseButton", {}, "Buy now"},
        // Declared without English, not declared, or in no declared bundle: the key itself.
        {"toolbar", "amountText_coins", {}, "amountText_coins"},
        {"shop", "noSuchKey", {}, "noSuchKey"},
        {"noSuchBundle", "VIPRestriction", {}, "VIPRestriction"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bundle) + "/" + c.key);
        EXPECT_EQ(localeText(c.bundle, c.key, Args(c.params)), Text(c.text));
    }
    // A bundle that comes later wins over the English it stood in for.
    rm.addResourceBundle(bundle("de_DE", "shopAvatar", {{"animation_wave", "Winken"}}));
    const Case later{"shopAvatar", "animation_wave", {}, "Winken"};
    EXPECT_EQ(localeText(later.bundle, later.key), Text(later.text));
}

}  // namespace
}  // namespace kalvo
