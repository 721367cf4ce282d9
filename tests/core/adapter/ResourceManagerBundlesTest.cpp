/*
 * Reads localized texts through the `ILocaleBundles` adapter while the bundles themselves are
 * added to the shared `ResourceManager`. The test then changes the manager and expects the
 * adapter's listeners to hear of it, and at last drops the adapter.
 */
#include <gtest/gtest.h>

#include "core/adapter/ResourceManagerBundles.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

TEST(ResourceManagerBundlesTest, ReadsTheRuntimesBundlesAndPassesTheirChangeOn) {
    Runtime rt;
    ResourceManager& rm = ResourceManager::getInstance();
    auto en = std::make_shared<ResourceBundle>(Text("en_US"), Text("error"));
    en->set(Text("code"), Value("Error {0} in {1}"));
    rm.addResourceBundle(en);
    std::shared_ptr<ILocaleBundles> bundles = ResourceManagerBundles::create();
    int changes = 0;
    // Listening starts after the English bundle is in, so only the later bundle and the new locale
    // chain bring the count to 2.
    Subscription sub = bundles->addEventListener(Text(ILocaleBundles::CHANGE), [&](Event&) { ++changes; });

    EXPECT_EQ(
        bundles->getString(Text("error"), Text("code"), Value(makeArray({Value(30), Value("room")})), Value()).str(),
        "Error 30 in room");
    // A single value that is no array fills `{0}` only.
    EXPECT_EQ(bundles->getString(Text("error"), Text("code"), Value(7), Value::null()).str(), "Error 7 in {1}");
    EXPECT_EQ(bundles->getString(Text("error"), Text("code"), Value::null(), Value()).str(), "Error {0} in {1}");
    // A locale named outright is not replaced by another: without a German bundle the answer is
    // null.
    EXPECT_TRUE(bundles->getString(Text("error"), Text("code"), Value(), Value("de_DE")).isNull());
    EXPECT_TRUE(bundles->getString(Text("error"), Text("missing"), Value(), Value()).isNull());
    EXPECT_EQ(bundles->getObject(Text("error"), Text("code"), Value("en_US")).asText().str(), "Error {0} in {1}");

    auto de = std::make_shared<ResourceBundle>(Text("de_DE"), Text("error"));
    de->set(Text("code"), Value("Fehler {0}"));
    rm.addResourceBundle(de);
    // German comes first in the chain, so its text now wins over the English one.
    rm.setLocaleChain({Text("de_DE"), Text("en_US")});
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(bundles->getString(Text("error"), Text("code"), Value(makeArray({Value(30)})), Value()).str(),
              "Fehler 30");

    // The manager does not keep the adapter alive.
    std::weak_ptr<ILocaleBundles> weak = bundles;
    sub.reset();
    bundles.reset();
    EXPECT_TRUE(weak.expired());
    // Updating with the adapter gone checks that the manager copes with a listener that has
    // expired.
    rm.update();
}

}  // namespace
}  // namespace kalvo
