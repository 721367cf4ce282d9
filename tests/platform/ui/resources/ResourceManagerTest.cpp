/*
 * Checks how texts are found and how changes are announced by the resource manager of one Runtime.
 * The fixture fills it with an English and a smaller German toolbar bundle, then starts counting
 * change events. One test runs a table of lookups through the locale chain, and the other adds,
 * replaces and removes a French bundle while watching the count. Both read through the same
 * manager, so the chain set last decides what a lookup finds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace kalvo::platform {
namespace {

// Builds a bundle from literals. The list is taken by value, so its values can be moved out here
// without touching anything the caller holds.
ResourceBundlePtr bundle(const char* locale, const char* name, std::vector<std::pair<const char*, Value>> content) {
    auto b = std::make_shared<ResourceBundle>(Text(locale), Text(name));
    for (auto& [key, value] : content) b->set(Text(key), std::move(value));
    return b;
}

class ResourceManagerTest : public ::testing::Test {
protected:
    // The listener is added after both bundles, so the counter starts at zero for each test and
    // their own arrival is not counted.
    ResourceManagerTest() {
        rm.addResourceBundle(bundle("en_US", "toolbar",
                                    {{"shop", Value("Shop")},
                                     {"hello", Value("Hello {0}, you have {1} coins")},
                                     {"only", Value("only in English")},
                                     {"count", Value(3)},
                                     {"braces", Value("{0} {0} {1}{2} {x} {} {99999999999}")}}));
        rm.addResourceBundle(bundle("de_DE", "toolbar", {{"shop", Value("Laden")}, {"hello", Value("Hallo {0}")}}));
        changes = 0;
        sub = rm.addEventListener(Text(ResourceManager::CHANGE), [this](Event&) { ++changes; });
    }

    // Must stay ahead of rm, which is obtained from it. Members are destroyed in reverse order, so
    // the subscription goes before the runtime.
    Runtime rt;
    ResourceManager& rm = ResourceManager::of(rt);
    int changes = 0;
    Subscription sub;
};

TEST_F(ResourceManagerTest, LookupsFollowTheChainKeyByKeyAndFillParameters) {
    const Value name("Ann");
    const Value both[] = {Value("Ann"), Value(12)};
    // The first value looks like a placeholder itself. {0} turns into a{1}, and that {1} must
    // stay, while the {1} written in the template becomes b.
    const Value tricky[] = {Value("a{1}"), Value("b")};
    struct Case {
        const char* what;
        // Empty stands for the default en_US chain. A chain that is really empty is therefore
        // written as one null Text.
        std::vector<Text> chain;
        const char* key;
        Args params;
        // Null means the lookup follows the chain; otherwise only this locale is searched.
        const char* locale;
        const char* expected;  // null: no text
    };
    const Case cases[] = {
        {"the default chain is en_US", {}, "shop", {}, nullptr, "Shop"},
        {"the selected locale first", {"de_DE", "en_US"}, "shop", {}, nullptr, "Laden"},
        {"a key the locale lacks falls back", {"de_DE", "en_US"}, "only", {}, nullptr, "only in English"},
        {"a locale without the bundle falls back", {"fr_FR", "en_US"}, "shop", {}, nullptr, "Shop"},
        {"parameters fill their placeholders", {}, "hello", Args(both), nullptr, "Hello Ann, you have 12 coins"},
        {"a placeholder without parameter stays", {"de_DE", "en_US"}, "hello", Args(&name, 1), nullptr, "Hallo Ann"},
        {"missing parameters stay as written", {}, "hello", Args(&name, 1), nullptr, "Hello Ann, you have {1} coins"},
        {"filled text is not scanned again",
         {},
         "braces",
         Args(tricky),
         nullptr,
         "a{1} a{1} b{2} {x} {} {99999999999}"},
        {"a number becomes its text", {}, "count", {}, nullptr, "3"},
        {"a missing key", {"de_DE", "en_US"}, "nothing", {}, nullptr, nullptr},
        {"a locale asked for alone does not fall back", {}, "only", {}, "de_DE", nullptr},
        {"a locale asked for alone", {}, "shop", {}, "de_DE", "Laden"},
        {"an empty chain finds nothing", {Text()}, "shop", {}, nullptr, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The manager keeps its chain from one case to the next, so it is set again for each of
        // them, after translating the two special forms of the table.
        rm.setLocaleChain(k.chain.empty() ? std::vector<Text>{Text("en_US")}
                                          : (k.chain[0].isNull() ? std::vector<Text>{} : k.chain));
        const Text got = rm.getString(Text("toolbar"), Text(k.key), k.params, k.locale ? Text(k.locale) : Text());
        if (k.expected) {
            EXPECT_EQ(got.str(), k.expected);
        } else {
            EXPECT_TRUE(got.isNull());
        }
    }
    EXPECT_TRUE(rm.getString(Text("nobundle"), Text("shop")).isNull());
    // An object lookup reports a missing key as undefined, where a string lookup gives a null
    // Text.
    EXPECT_TRUE(rm.getObject(Text("toolbar"), Text("nothing")).isUndefined());
}

TEST_F(ResourceManagerTest, BundlesAddedAtRunTimeAndANewChainAnnounceAChange) {
    rm.setLocaleChain({Text("fr_FR"), Text("en_US")});
    EXPECT_EQ(changes, 1);
    rm.setLocaleChain({Text("fr_FR"), Text("en_US")});  // the same chain: nothing changed
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(rm.getString(Text("toolbar"), Text("shop")).str(), "Shop");

    std::string seen;
    // The handler looks the text up while the event is being delivered, so the manager must have
    // finished its update before it announces it.
    Subscription reader = rm.addEventListener(Text(ResourceManager::CHANGE), [&](Event&) {
        seen = rm.getString(Text("toolbar"), Text("shop")).str();  // what a dialog re-reads
    });
    rm.addResourceBundle(bundle("fr_FR", "toolbar", {{"shop", Value("Boutique")}}));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(seen, "Boutique");
    rm.addResourceBundle(bundle("fr_FR", "toolbar", {{"shop", Value("Magasin")}}));  // replaces
    EXPECT_EQ(seen, "Magasin");
    EXPECT_EQ(rm.getBundleNamesForLocale(Text("fr_FR")), std::vector<Text>{Text("toolbar")});
    // en_US was added first, yet de_DE is expected in front: the list does not follow the order of
    // adding.
    EXPECT_EQ(rm.getLocales(), (std::vector<Text>{Text("de_DE"), Text("en_US"), Text("fr_FR")}));

    rm.removeResourceBundle(Text("fr_FR"), Text("toolbar"));
    EXPECT_EQ(seen, "Shop");
    // The new chain, the added bundle, its replacement and its removal make four; setting the same
    // chain again added none.
    EXPECT_EQ(changes, 4);
    rm.removeResourceBundle(Text("fr_FR"), Text("toolbar"));  // nothing there
    EXPECT_EQ(changes, 4);
    // With its last bundle gone, fr_FR is no longer listed as a locale.
    EXPECT_EQ(rm.getLocales().size(), 2u);

    EXPECT_THROW(rm.addResourceBundle(nullptr), Error);
    // An empty locale name is refused just like a null bundle.
    EXPECT_THROW(rm.addResourceBundle(bundle("", "toolbar", {})), Error);
    EXPECT_EQ(&ResourceManager::of(rt), &rm);
}

}  // namespace
}  // namespace kalvo::platform
