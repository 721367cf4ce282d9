/*
 * Turns a selected language into a locale, a current language and a fallback chain, and checks
 * that each real change is announced once. The manager sits in its context and is reached through
 * the stub, while a listener on the product host counts the announcements. The selected locale is
 * shared by all managers, but the affiliate belongs to one instance.
 */
#include <gtest/gtest.h>

#include "callproxy/Contexts.gen.h"
#include "core/shop/ProductHost.h"
#include "module/resources/KalvoResourceManager.h"
#include "support/client/CoreTest.h"

namespace kalvo {
namespace {

class ResourceManagerTest : public testing::CoreTest {
protected:
    ResourceManagerTest() {
        facade->createContext(contexts::ResourceManager, Text(), {}, {std::make_shared<KalvoResourceManager>()});
        languageSub = ProductHost::getInstance().addEventListener(Text(ProductHost::LANGUAGE_CHANGED),
                                                                  [this](Event&) { ++refreshes; });
    }
    IKalvoResourceManager::Stub resources() {
        return Contexts::get(contexts::ResourceManager)->as<IKalvoResourceManager>();
    }
    std::vector<std::string> chain() const {
        std::vector<std::string> out;
        for (const auto& locale : KalvoResourceManager::localeChain()) out.push_back(locale.str());
        return out;
    }

    int refreshes = 0;
    // The listener captures the fixture while the product host is a shared instance, so the
    // subscription is held here for the length of the test.
    Subscription languageSub;
};

TEST_F(ResourceManagerTest, Defaults) {
    EXPECT_EQ(resources().affiliate(), "kalvo_de");
    EXPECT_EQ(KalvoResourceManager::DEFAULT_LOCALE, "en_US");
    EXPECT_EQ(resources().LOCALE_FOLDER(), "locale/");
    EXPECT_FALSE(resources().mode());
    // No locale is in force before the first selection, although the list of languages already
    // offers the default.
    EXPECT_TRUE(resources().currentLocale().isNull());
    EXPECT_TRUE(resources().currentLanguage().isNull());
    ASSERT_EQ(resources().languages()->length(), 1u);
    EXPECT_EQ(resources().languages()->items()[0].asText(), "en_US");
}

TEST_F(ResourceManagerTest, SelectLanguageMapsThroughTheLanguageTable) {
    struct Row {
        const char* language;
        const char* locale;
        const char* currentLanguage;
        std::vector<std::string> chain;
    };
    // The current language is taken from the mapped locale, not from the input: "se" gives sv_SE
    // and so "sv". The default en_US closes each chain and is not repeated when it is itself
    // selected.
    const Row rows[] = {
        {"de", "de_DE", "de", {"de_DE", "en_US"}},
        {"se", "sv_SE", "sv", {"sv_SE", "en_US"}},
        {"en", "en_US", "en", {"en_US"}},
        {"nl_NL", "nl_NL", "nl", {"nl_NL", "en_US"}},  // no entry: the language is the locale
        {"xx", "xx", "xx", {"xx", "en_US"}},
    };
    int expectedRefreshes = 0;
    for (const auto& row : rows) {
        resources().selectLanguage(Text(row.language));
        EXPECT_EQ(resources().currentLocale(), row.locale) << row.language;
        EXPECT_EQ(resources().currentLanguage(), row.currentLanguage) << row.language;
        EXPECT_EQ(chain(), row.chain) << row.language;
        // Each row selects a locale other than the one before it, so the count must rise by
        // exactly one; two equal neighbours in the table would break this.
        EXPECT_EQ(refreshes, ++expectedRefreshes) << row.language;
    }
    // The locale in force again: nothing happens.
    resources().selectLanguage(Text("xx"));
    EXPECT_EQ(refreshes, expectedRefreshes);
}

TEST_F(ResourceManagerTest, TheSelectedLocaleIsClassWide) {
    resources().setAffiliate(Text("kalvo_fr"));  // nothing selected yet: the first language is taken
    EXPECT_EQ(resources().currentLocale(), "en_US");
    resources().selectLanguage(Text("fr"));
    // Made outside the context, so the fr_FR it reports can only come from shared state.
    KalvoResourceManager another;
    EXPECT_EQ(another.currentLocale(), "fr_FR");
    EXPECT_EQ(another.affiliate(), "kalvo_de");  // the tag belongs to the member
}

}  // namespace
}  // namespace kalvo
