#include <gtest/gtest.h>

#include "core/features/FeatureHost.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

TEST(FeatureHostTest, SwitchesAreOnUntilSwitchedOffAndSignalOnlyRealChanges) {
    Runtime runtime;
    auto& host = features::host();
    EXPECT_EQ(&host, &FeatureHost::of(runtime));
    int mobileChanges = 0;
    int otherChanges = 0;
    auto sub = host.addEventListener(Text("mobileChanged"), [&](Event&) { ++mobileChanges; });
    auto other = host.addEventListener(Text("landscapeChanged"), [&](Event&) { ++otherChanges; });

    EXPECT_TRUE(host.haveFeature("neverMentioned"));
    host.enable(features::mobile);  // already on
    EXPECT_EQ(mobileChanges, 0);
    host.disable(features::mobile);
    host.disable(features::mobile);
    EXPECT_FALSE(host.on(features::mobile));
    EXPECT_TRUE(host.haveFeature("Mobile"));  // names are case-sensitive
    host.enable(features::mobile);
    EXPECT_TRUE(host.on(features::mobile));
    EXPECT_EQ(mobileChanges, 2);
    EXPECT_EQ(otherChanges, 0);

    // Only listeners registered at the moment of the change hear it.
    sub.reset();
    host.disable(features::mobile);
    EXPECT_EQ(mobileChanges, 2);
}

TEST(FeatureHostTest, EachRuntimeHasItsOwnSwitches) {
    Runtime first;
    features::disable(features::billing);
    {
        Runtime second;
        EXPECT_TRUE(features::on(features::billing));
    }
    EXPECT_FALSE(features::on(features::billing));
    EXPECT_FALSE(features::on(features::billing));
}

// A declared switch and its text name one switch: code sets it by constant, a script or a task
// trigger reads it by text, and the other way round, each change signalled once.
TEST(FeatureHostTest, AConstantAndItsTextAreOneSwitch) {
    Runtime runtime;
    int changes = 0;
    auto sub = features::host().addEventListener(Text("landscapeChanged"), [&](Event&) { ++changes; });

    features::disable(features::landscape);
    EXPECT_FALSE(features::on(features::landscape));
    features::enable(features::landscape);
    EXPECT_TRUE(features::on(features::landscape));
    features::enable(features::landscape);  // already on
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(features::host().disabledFeatures(), std::vector<std::string>{});

    // Another runtime's host is reached through that runtime, not through the current one.
    Runtime other;
    FeatureHost::of(runtime).disable(features::mobile);
    EXPECT_TRUE(features::on(features::mobile));
    EXPECT_FALSE(FeatureHost::of(runtime).on(features::mobile));
}

}  // namespace
}  // namespace kalvo
