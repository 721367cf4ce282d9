#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/TextField.h"
#include "platform/ui/containers/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextInput.h"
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

// A kit control given a declared text (not the looked-up Text) shows it and follows every change
// of the texts; a text given later ends that, and so does the control's end: no listener stays.
TEST_F(BoundTextTest, AKitControlGivenADeclaredTextFollowsTheTextsUntilGivenAnother) {
    struct Control {
        const char* name;
        std::function<std::shared_ptr<UIComponent>()> make;
        std::function<void(UIComponent&, texts::TextRef<0>)> declare;
        std::function<void(UIComponent&, const Text&)> give;
        std::function<Text(UIComponent&)> shown;
    };
    auto as = [](auto* type) {
        using T = std::remove_pointer_t<decltype(type)>;
        return [](UIComponent& c) -> T& { return static_cast<T&>(c); };
    };
    auto label = as((Label*)nullptr);
    auto button = as((Button*)nullptr);
    auto panel = as((Panel*)nullptr);
    auto input = as((TextInput*)nullptr);
    const Control controls[] = {
        {"label text", [] { return std::make_shared<Label>(); },
         [=](UIComponent& c, texts::TextRef<0> t) { label(c).setText(t); },
         [=](UIComponent& c, const Text& t) { label(c).setText(t); }, [=](UIComponent& c) { return label(c).text(); }},
        {"label HTML", [] { return std::make_shared<Label>(); },
         [=](UIComponent& c, texts::TextRef<0> t) { label(c).setText(t); },
         [=](UIComponent& c, const Text& t) { label(c).setHtmlText(t); },
         [=](UIComponent& c) { return label(c).isHtml() ? label(c).htmlText() : label(c).text(); }},
        {"button label", [] { return std::make_shared<Button>(); },
         [=](UIComponent& c, texts::TextRef<0> t) { button(c).setLabel(t); },
         [=](UIComponent& c, const Text& t) { button(c).setLabel(t); },
         [=](UIComponent& c) { return button(c).label(); }},
        {"panel title", [] { return std::make_shared<Panel>(); },
         [=](UIComponent& c, texts::TextRef<0> t) { panel(c).setTitle(t); },
         [=](UIComponent& c, const Text& t) { panel(c).setTitle(t); },
         [=](UIComponent& c) { return panel(c).title(); }},
        {"input text", [] { return std::make_shared<TextInput>(); },
         [=](UIComponent& c, texts::TextRef<0> t) { input(c).setText(t); },
         [=](UIComponent& c, const Text& t) { input(c).setText(t); }, [=](UIComponent& c) { return input(c).text(); }},
        {"input edited", [] { return std::make_shared<TextInput>(); },
         [=](UIComponent& c, texts::TextRef<0> t) { input(c).setText(t); },
         [=](UIComponent& c, const Text& t) {
             input(c).textField()->setSelection(0, int(input(c).text().size()));
             input(c).textField()->handleTextInput(t);
         },
         [=](UIComponent& c) { return input(c).text(); }},
        {"tooltip", [] { return std::make_shared<Button>(); },
         [](UIComponent& c, texts::TextRef<0> t) { c.setToolTip(t); },
         [](UIComponent& c, const Text& t) { c.setToolTip(t); }, [](UIComponent& c) { return c.toolTip(); }},
    };
    for (const Control& row : controls) {
        SCOPED_TRACE(row.name);
        rm.setLocaleChain({Text("en_US")});
        ASSERT_FALSE(rm.hasEventListener(ResourceManager::CHANGE));
        auto control = row.make();
        row.declare(*control, kTitle);
        EXPECT_EQ(row.shown(*control), "Shop");
        rm.setLocaleChain({Text("de_DE"), Text("en_US")});
        EXPECT_EQ(row.shown(*control), "Laden");
        rm.addResourceBundle(bundle("de_DE", {{"title", "Geschäft"}}));
        EXPECT_EQ(row.shown(*control), "Geschäft");
        rm.addResourceBundle(bundle("de_DE", {{"title", "Laden"}}));

        // A text of its own (the user's, in an input) is never overwritten by a later change.
        row.give(*control, Text("Mine"));
        EXPECT_FALSE(rm.hasEventListener(ResourceManager::CHANGE));
        rm.setLocaleChain({Text("en_US")});
        EXPECT_EQ(row.shown(*control), "Mine");

        // Declared again, and the control dropped while bound: the binding goes with it.
        row.declare(*control, kTitle);
        EXPECT_EQ(row.shown(*control), "Shop");
        EXPECT_TRUE(rm.hasEventListener(ResourceManager::CHANGE));
        control.reset();
        EXPECT_FALSE(rm.hasEventListener(ResourceManager::CHANGE));
        rm.setLocaleChain({Text("de_DE")});
    }
}

}  // namespace
}  // namespace kalvo::platform
