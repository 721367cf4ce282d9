/*
 * Checks how an amount turns into text: the number cut to a whole, optional text on either side of
 * the digits, a blank, then a singular or plural unit from the "toolbar" bundle. The first test
 * runs a table with the units loaded, the second leaves them out to show the fallback.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "support/ui/UITestStage.h"
#include "uikit/view/controls/AmountText.h"

namespace kalvo {
namespace {

using platform::ResourceBundle;
using platform::ResourceManager;

// The en_US units of the "toolbar" bundle, as the small world serves them.
void addToolbarUnits() {
    auto b = std::make_shared<ResourceBundle>(Text("en_US"), Text("toolbar"));
    // The plain key holds the plural, which also serves 0, and the key ending in _one is for
    // exactly 1.
    const std::vector<std::pair<const char*, const char*>> units{{"amountText_coins", "Coins"},
                                                                 {"amountText_coins_one", "Coin"},
                                                                 {"amountText_dimes", "Dimes"},
                                                                 {"amountText_dimes_one", "Dime"},
                                                                 {"amountText_famepoints", "Fame Points"},
                                                                 {"amountText_famepoints_one", "Fame Point"},
                                                                 {"amountText_socialpoints", "Social Points"},
                                                                 {"amountText_socialpoints_one", "Social Point"},
                                                                 {"amountText_helps", "Helps"},
                                                                 {"amountText_helps_one", "Help"},
                                                                 {"amountText_places", "places"},
                                                                 {"amountText_places_one", "place"}};
    for (const auto& [key, text] : units) b->set(Text(key), Value(text));
    ResourceManager::getInstance().addResourceBundle(b);
}

TEST(AmountText, DigitsBlankAndUnitOfEachKind) {
    testing::UITestStage ui;
    // The tested functions share this signature, so one table can hold them all.
    addToolbarUnits();
    using Fn = Text (*)(double, const AmountTextParam&);
    struct Case {
        Fn fn;
        double amount;
        // The first text goes before the digits and the second right after them, ahead of the
        // blank: 1500 with "+" and "*" gives "+1500* Coins". Empty braces add nothing.
        AmountTextParam param;
        const char* text;
    };
    // The unit follows the cut number, not the one passed in: 1.9 becomes 1 and takes "Fame
    // Point", while -0.5 becomes 0, without a minus sign, and takes the plural. -1 is plural too,
    // since only 1 is singular. Large numbers get no grouping.
    const std::vector<Case> cases{
        {&AmountText::coins, 0, {}, "0 Coins"},
        {&AmountText::coins, 1, {}, "1 Coin"},
        {&AmountText::coins, 1500, {}, "1500 Coins"},
        {&AmountText::coins, -20, {}, "-20 Coins"},
        {&AmountText::coins, 1500, {Text("+"), Text("*")}, "+1500* Coins"},
        {&AmountText::dimes, 1, {Text("("), Text(")")}, "(1) Dime"},
        {&AmountText::dimes, 1234567, {}, "1234567 Dimes"},
        {&AmountText::famepoints, 1.9, {}, "1 Fame Point"},
        {&AmountText::famepoints, -0.5, {}, "0 Fame Points"},
        {&AmountText::socialpoints, 20, {Text("x"), Text()}, "x20 Social Points"},
        {&AmountText::socialpoints, -1, {}, "-1 Social Points"},
        {&AmountText::helps, 1, {Text(), Text("!")}, "1! Help"},
        {&AmountText::helps, 3, {}, "3 Helps"},
        {&AmountText::places, 2, {}, "2 places"},
        {&AmountText::places, 1, {}, "1 place"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.fn(c.amount, c.param), Text(c.text)) << c.text;
}

TEST(AmountText, MissingUnitShowsItsKeyAndNoNumberCountsAsZero) {
    testing::UITestStage ui;
    // No units were added in this test, so the lookup falls back to the plural key itself.
    EXPECT_EQ(AmountText::coins(5), Text("5 amountText_coins"));
    // Converting NaN to an integer is undefined in C++, so it has to be caught before the digits
    // are made. It shows as 0, which takes the plural key.
    EXPECT_EQ(AmountText::coins(std::nan("")), Text("0 amountText_coins"));
}

}  // namespace
}  // namespace kalvo
