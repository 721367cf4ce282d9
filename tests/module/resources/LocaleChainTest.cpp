#include <gtest/gtest.h>

#include "callproxy/Contexts.gen.h"
#include "module/resources/KalvoResourceManager.h"
#include "platform/ui/resources/ResourceManager.h"
#include "support/client/CoreTest.h"

namespace kalvo {
namespace {

class LocaleChainTest : public testing::CoreTest {
protected:
    LocaleChainTest() {
        for (const char* locale : {"en_US", "de_DE"}) {
            auto b = std::make_shared<ResourceBundle>(Text(locale), Text("prfile"));
            b->set(Text("logoutLoaderMessage"), Value(std::string(locale) == "en_US" ? "Logging out" : "Abmelden"));
            if (std::string(locale) == "en_US") b->set(Text("only"), Value("English only"));
            bundles.addResourceBundle(b);
        }
        // Made after the built-in bundles are there, as at start-up.
        facade->createContext(contexts::ResourceManager, Text(), {}, {std::make_shared<KalvoResourceManager>()});
        changeSub = bundles.addEventListener(Text(ResourceManager::CHANGE), [this](Event&) { ++changes; });
    }
    IKalvoResourceManager::Stub resources() {
        return Contexts::get(contexts::ResourceManager)->as<IKalvoResourceManager>();
    }
    Text text(const char* key) { return bundles.getString(Text("prfile"), Text(key)); }

    ResourceManager& bundles = ResourceManager::getInstance();
    int changes = 0;
    Subscription changeSub;
};

TEST_F(LocaleChainTest, TheSelectedLanguageSetsTheChainTheBundlesFollow) {
    resources().selectLanguage(Text("de"));
    EXPECT_EQ(bundles.localeChain(), (std::vector<Text>{Text("de_DE"), Text("en_US")}));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(text("logoutLoaderMessage").str(), "Abmelden");
    EXPECT_EQ(text("only").str(), "English only");

    resources().selectLanguage(Text("de"));  // the same language again: no change
    EXPECT_EQ(changes, 1);

    resources().selectLanguage(Text("en"));
    EXPECT_EQ(bundles.localeChain(), std::vector<Text>{Text("en_US")});
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(text("logoutLoaderMessage").str(), "Logging out");
}

TEST_F(LocaleChainTest, ABundleAModuleAddedIsFetchedOnceForTheSelectedLocale) {
    std::vector<std::string> fetched;
    KalvoResourceManager::setBundleLoader([&](ResourceManager& registry, const Text& name, const Text& locale) {
        fetched.push_back(name.str() + "/" + locale.str());
        auto b = std::make_shared<ResourceBundle>(locale, name);
        b->set(Text("buy"), Value("Acheter"));
        registry.addResourceBundle(b);
    });
    // Added after the member was made: not built in. A bad name never reaches an address.
    for (const char* name : {"shop", "../x"}) {
        auto b = std::make_shared<ResourceBundle>(Text("en_US"), Text(name));
        b->set(Text("buy"), Value("Buy"));
        bundles.addResourceBundle(b);
    }

    resources().selectLanguage(Text("en"));
    EXPECT_TRUE(fetched.empty());
    resources().selectLanguage(Text("fr_FR"));
    EXPECT_EQ(fetched, std::vector<std::string>{"shop/fr_FR"});  // "prfile" is built in
    EXPECT_EQ(bundles.getString(Text("shop"), Text("buy")).str(), "Acheter");

    resources().selectLanguage(Text("de"));     // the built-in de_DE bundle is there; shop is fetched
    resources().selectLanguage(Text("fr_FR"));  // present now: not fetched again
    EXPECT_EQ(fetched, (std::vector<std::string>{"shop/fr_FR", "shop/de_DE"}));
    resources().selectLanguage(Text("xx"));  // no locale shape: nothing goes into an address
    EXPECT_EQ(fetched.size(), 2u);
    KalvoResourceManager::setBundleLoader({});
}

// A bundle a context declares is fetched for the default locale unless it is there; names and
// locales that could not go into an address are never fetched.
TEST_F(LocaleChainTest, ADeclaredBundleIsFetchedOnlyWhenTheLocaleLacksIt) {
    std::vector<std::string> fetched;
    KalvoResourceManager::setBundleLoader([&](ResourceManager&, const Text& name, const Text& locale) {
        fetched.push_back(name.str() + "/" + locale.str());
    });
    const std::pair<const char*, const char*> cases[] = {
        {"cht", "en_US"}, {"prfile", "en_US"}, {"../cht", "en_US"}, {"cht", "../en"}, {"world", "de_DE"}};
    for (const auto& [name, locale] : cases) KalvoResourceManager::loadBundle(Text(name), Text(locale));
    EXPECT_EQ(fetched, (std::vector<std::string>{"cht/en_US", "world/de_DE"}));
    KalvoResourceManager::setBundleLoader({});
    KalvoResourceManager::loadBundle(Text("cht"), Text("en_US"));  // no loader: nothing
    EXPECT_EQ(fetched.size(), 2u);
}

}  // namespace
}  // namespace kalvo
