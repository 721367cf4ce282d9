#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/resources/BoundText.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/ui/resources/TextRef.h"
#include "platform/value/Runtime.h"

namespace kalvo::platform {
namespace {

constexpr texts::TextRef<0> kTitle{"toolbar", "title"};
constexpr texts::TextRef<2> kHello{"toolbar", "hello"};

ResourceBundlePtr bundle(const char* locale, std::vector<std::pair<const char*, const char*>> content) {
    auto b = std::make_shared<ResourceBundle>(Text(locale), Text("toolbar"));
    for (auto& [key, value] : content) b->set(Text(key), Value(Text(value)));
    return b;
}

class BoundTextTest : public ::testing::Test {
protected:
    BoundTextTest() {
        rm.addResourceBundle(bundle("en_US", {{"title", "Shop"}, {"hello", "Hello {0}, {1} coins"}}));
        rm.addResourceBundle(bundle("de_DE", {{"title", "Laden"}}));
    }
    std::function<void(const Text&)> recorder() {
        return [this](const Text& t) { shown.push_back(t.str()); };
    }

    Runtime rt;
    ResourceManager& rm = ResourceManager::of(rt);
    std::vector<std::string> shown;
};

// A declared text, called, looks its key up along the chain, on the runtime's manager or a given
// one, with its parameters.
TEST_F(BoundTextTest, ADeclaredTextLooksItsKeyUpAlongTheChain) {
    EXPECT_EQ(kTitle(rm), "Shop");
    EXPECT_EQ(kTitle(), "Shop");  // the current runtime's
    EXPECT_EQ(kHello(rm, "Ann", 3), "Hello Ann, 3 coins");
    rm.setLocaleChain({Text("de_DE"), Text("en_US")});
    EXPECT_EQ(kTitle(), "Laden");
    EXPECT_EQ(kHello("Bo", 1), "Hello Bo, 1 coins");  // missing in de_DE: the next locale's
}

// A declaration's English text stands in, filled like a bundle's, only while no locale of the
// chain has the key; without one the lookup stays null.
TEST_F(BoundTextTest, TheDeclaredEnglishTextStandsInOnlyWhileNoBundleHasTheKey) {
    constexpr texts::TextRef<0> gone{"toolbar", "gone", "Gone for now"};
    constexpr texts::TextRef<2> left{"toolbar", "left", "{0} of {1} left"};
    constexpr texts::TextRef<0> titled{"toolbar", "title", "Store"};
    constexpr texts::TextRef<0> bare{"toolbar", "bare"};
    EXPECT_EQ(gone(rm), "Gone for now");
    EXPECT_EQ(left(rm, 2, "ten"), "2 of ten left");
    EXPECT_EQ(titled(rm), "Shop");
    EXPECT_TRUE(bare(rm).isNull());
    rm.addResourceBundle(bundle("de_DE", {{"left", "{0} von {1} übrig"}}));
    rm.setLocaleChain({Text("de_DE"), Text("en_US")});
    EXPECT_EQ(left(rm, 1, 3), "1 von 3 übrig");
}

// Bound, the text is shown at once and again on each change of the texts (a chain, a bundle),
// through a moved binding too, and never once the binding is gone.
TEST_F(BoundTextTest, ABoundTextIsShownAgainOnEveryChangeWhileTheBindingLives) {
    BoundText kept;
    {
        BoundText first(kTitle, recorder(), rm);
        EXPECT_EQ(shown, (std::vector<std::string>{"Shop"}));
        kept = std::move(first);
    }
    rm.setLocaleChain({Text("de_DE"), Text("en_US")});
    rm.addResourceBundle(bundle("de_DE", {{"title", "Geschäft"}}));
    EXPECT_EQ(shown, (std::vector<std::string>{"Shop", "Laden", "Geschäft"}));

    // Binding another text ends the first one.
    kept = BoundText(texts::TextRef<0>{"toolbar", "missing"}, recorder(), rm);
    rm.update();
    EXPECT_EQ(shown, (std::vector<std::string>{"Shop", "Laden", "Geschäft", "", ""}));
    kept = BoundText();
    rm.update();
    EXPECT_EQ(shown.size(), 5u);
}

}  // namespace
}  // namespace kalvo::platform
