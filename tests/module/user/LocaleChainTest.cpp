/*
 * Checks that choosing a language sets the order in which the resource bundles are searched. The
 * fixture registers the manager under its context name and fills an English and a German bundle;
 * the test selects languages through the interface and reads texts and change events from the
 * shared ResourceManager.
 */
#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "module/user/KalvoResourceManager.h"
#include "platform/ui/resources/ResourceManager.h"

namespace kalvo {
namespace {

class LocaleChainTest : public testing::CoreTest {
protected:
    LocaleChainTest() {
        facade->createContext(Text("com.kalvo::ResourceManager"), Text(), {},
                              {std::make_shared<KalvoResourceManager>()});
        for (const char* locale : {"en_US", "de_DE"}) {
            auto b = std::make_shared<ResourceBundle>(Text(locale), Text("prfile"));
            b->set(Text("logoutLoaderMessage"), Value(std::string(locale) == "en_US" ? "Logging out" : "Abmelden"));
            // This key is missing from the German bundle, so reading it under "de" has to fall
            // back to English.
            if (std::string(locale) == "en_US") b->set(Text("only"), Value("English only"));
            bundles.addResourceBundle(b);
        }
        // Subscribed after the bundles are added, so the count starts from 0 at the first
        // selection.
        changeSub = bundles.addEventListener(Text(ResourceManager::CHANGE), [this](Event&) { ++changes; });
    }
    IKalvoResourceManager::Stub resources() {
        return Contexts::get("com.kalvo::ResourceManager")->as<IKalvoResourceManager>();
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
    // English is both the choice and the fallback, yet it stands in the chain once.
    EXPECT_EQ(bundles.localeChain(), std::vector<Text>{Text("en_US")});
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(text("logoutLoaderMessage").str(), "Logging out");
}

}  // namespace
}  // namespace kalvo
