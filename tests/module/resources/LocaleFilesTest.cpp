/*
 * Switches languages while the missing texts are fetched as .properties files over HTTP from the
 * test world. Selecting a language sets the locale chain at once and asks for the bundles that
 * locale lacks; until a file arrives, lookups fall back along the chain. Tests hold, release or
 * leave out files and then compare request counts, texts and the number of change events.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "callproxy/Contexts.gen.h"
#include "core/queue/Queue.h"
#include "core/versioning/Versions.h"
#include "module/resources/KalvoResourceManager.h"
#include "module/resources/LocaleBundleLoader.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/resources/ResourceManager.h"
#include "support/client/CoreTest.h"
#include "support/world/TestWorld.h"
#include "support/world/services/LocaleFiles.h"

namespace kalvo {
namespace {

using testing::LocaleFiles;
using testing::TestWorld;

constexpr const char* kHost = "s1.kalvo.test";

// A base and not a member, because bases are built in the order they are listed and destroyed in
// reverse. Listed first, the world is still there while CoreTest is torn down.
struct WorldFirst {
    TestWorld world;  // outlives the client's runtime
};

// The locale manager of a client whose own files, the locale files among them, come from the
// test world; "prfile" is built in (there for en_US and de_DE before the manager is made), and a
// module adds "shop" for en_US afterwards.
class LocaleFilesTest : public WorldFirst, public testing::CoreTest {
protected:
    LocaleFilesTest() : locales(world, kHost) {
        EventLoop::install(runtime, loop);
        world.addListener(kHost);
        world.connect(HttpClient::of(runtime));
        // The port is read after the listener has been added. Locale paths are relative to this
        // base, so "locale/..." is requested below /client/.
        Versions::setClientBase("http://" + std::string(kHost) + ":" + std::to_string(world.port(kHost)) + "/client/");
        for (const char* locale : {"en_US", "de_DE"}) bundles.addResourceBundle(bundle(locale, "prfile", "Profil"));
        facade->createContext(contexts::ResourceManager, Text(), {}, {std::make_shared<KalvoResourceManager>()});
        LocaleBundleLoader::install(std::make_shared<Queue>(8));
        // Bundles present when the manager was made count as built in and are never fetched.
        // Adding "shop" any earlier would leave these tests nothing to fetch.
        bundles.addResourceBundle(bundle("en_US", "shop", "Buy"));
        // Subscribed last, so that the set-up above is not counted as a change.
        changeSub = bundles.addEventListener(Text(ResourceManager::CHANGE), [this](Event&) { ++changes; });
    }
    static ResourceBundlePtr bundle(const char* locale, const char* name, const char* buy) {
        auto b = std::make_shared<ResourceBundle>(Text(locale), Text(name));
        b->set(Text("buy"), Value(Text(buy)));
        return b;
    }
    IKalvoResourceManager::Stub resources() {
        return Contexts::get(contexts::ResourceManager)->as<IKalvoResourceManager>();
    }
    std::string text(const char* name, const char* key) { return bundles.getString(Text(name), Text(key)).str(); }
    bool wait(const std::function<bool()>& until) { return loop->runUntil(until, 10000); }
    // Long enough for a request the client wrongly made to reach the world.
    void settle() {
        // The condition never holds, so the loop runs for the whole limit.
        loop->runUntil([] { return false; }, 200);
    }

    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(std::make_shared<platform::ManualClock>(), 5);
    LocaleFiles locales;
    ResourceManager& bundles = ResourceManager::getInstance();
    int changes = 0;
    Subscription changeSub;
};

TEST_F(LocaleFilesTest, ABundleAModuleAddedIsFetchedOnceForTheSelectedLocale) {
    // The note holds a percent sign, an equals sign, a two-byte UTF-8 character and a backslash
    // followed by n; all of them must come through the file format unchanged.
    locales.add("fr_FR", "shop", {{"buy", "Acheter"}, {"note", "50 % = moiti\xC3\xA9\\n"}});
    locales.hold("fr_FR", "shop");
    resources().selectLanguage(Text("en"));
    EXPECT_EQ(bundles.localeChain(), std::vector<Text>{Text("en_US")});
    resources().selectLanguage(Text("fr_FR"));
    EXPECT_EQ(bundles.localeChain(), (std::vector<Text>{Text("fr_FR"), Text("en_US")}));
    // The request has arrived but its answer is held, so the fallback text is read in the middle
    // of the load.
    ASSERT_TRUE(wait([&] { return locales.requestCount("fr_FR", "shop") == 1; }));
    EXPECT_EQ(text("shop", "buy"), "Buy");  // along the chain while the file loads

    resources().selectLanguage(Text("en"));
    resources().selectLanguage(Text("fr_FR"));  // still loading: not asked for again
    settle();
    // Taken after the two switches, which are changes themselves, so that only the arrival of the
    // file is measured.
    const int changesBefore = changes;
    locales.release("fr_FR", "shop");
    ASSERT_TRUE(wait([&] { return text("shop", "buy") == "Acheter"; }));
    EXPECT_EQ(text("shop", "note"), "50 % = moiti\xC3\xA9\\n");
    EXPECT_EQ(changes, changesBefore + 1);  // the listeners heard of the new texts

    resources().selectLanguage(Text("en"));
    resources().selectLanguage(Text("fr_FR"));  // there now
    settle();
    EXPECT_EQ(locales.requestCount("fr_FR", "shop"), 1);
    EXPECT_EQ(locales.requestCount("fr_FR", "prfile"), 0);  // built in: never fetched
    EXPECT_EQ(locales.requestCount("en_US", "shop"), 0);
}

TEST_F(LocaleFilesTest, TheSameLanguageTwiceChangesNothingAndAMissingFileIsAskedForAgain) {
    resources().selectLanguage(Text("de"));
    ASSERT_TRUE(wait([&] { return locales.requestCount("de_DE", "shop") == 1; }));
    settle();  // the 404 has come back
    // Only the selection counts as a change; the failed fetch brought no texts and announces
    // nothing.
    EXPECT_EQ(changes, 1);
    resources().selectLanguage(Text("de"));
    settle();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(locales.requestCount("de_DE", "shop"), 1);
    EXPECT_EQ(text("shop", "buy"), "Buy");
    EXPECT_EQ(text("prfile", "buy"), "Profil");

    locales.add("de_DE", "shop", {{"buy", "Kaufen"}});
    // The detour through "en" makes the next "de" a real change. Selecting "de" while it is in
    // force asks for nothing, as the count above shows.
    resources().selectLanguage(Text("en"));
    resources().selectLanguage(Text("de"));
    ASSERT_TRUE(wait([&] { return text("shop", "buy") == "Kaufen"; }));
    EXPECT_EQ(locales.requestCount("de_DE", "shop"), 2);
}

TEST_F(LocaleFilesTest, TheLocaleFolderSettingIsTheBaseOfTheFiles) {
    // The path is the client base's /client/ followed by the folder set below.
    LocaleFiles elsewhere(world, kHost, "/client/texts/");
    elsewhere.add("resource", "shop", {{"buy", "[buy]"}});
    resources().setLOCALE_FOLDER(Text("texts/"));
    resources().selectLanguage(Text("resource"));
    // This locale stands alone, without en_US behind it, so the text awaited next can only come
    // from the fetched file.
    EXPECT_EQ(bundles.localeChain(), std::vector<Text>{Text("resource")});
    ASSERT_TRUE(wait([&] { return text("shop", "buy") == "[buy]"; }));
    EXPECT_EQ(LocaleBundleLoader::pathOf("locale/", "shop", "fr_FR"), "locale/fr_FR/shop_fr_FR.properties");
}

}  // namespace
}  // namespace kalvo
