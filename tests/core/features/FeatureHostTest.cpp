#include <gtest/gtest.h>

#include "core/features/FeatureHost.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

TEST(FeatureHostTest, SwitchesAreOnUntilSwitchedOffAndSignalOnlyRealChanges) {
    Runtime runtime;
    auto& features = FeatureHost::getInstance();
    EXPECT_EQ(&features, &FeatureHost::getInstance());
    int mobileChanges = 0;
    int otherChanges = 0;
    auto sub = features.addEventListener(Text("mobileChanged"), [&](Event&) { ++mobileChanges; });
    auto other = features.addEventListener(Text("landscapeChanged"), [&](Event&) { ++otherChanges; });

    EXPECT_TRUE(features.haveFeature("neverMentioned"));
    features.enableFeature("mobile");  // already on
    EXPECT_EQ(mobileChanges, 0);
    features.disableFeature("mobile");
    features.disableFeature("mobile");
    EXPECT_FALSE(features.haveFeature("mobile"));
    EXPECT_TRUE(features.haveFeature("Mobile"));  // names are case-sensitive
    features.enableFeature("mobile");
    EXPECT_TRUE(features.haveFeature("mobile"));
    EXPECT_EQ(mobileChanges, 2);
    EXPECT_EQ(otherChanges, 0);

    // Only listeners registered at the moment of the change hear it.
    sub.reset();
    features.disableFeature("mobile");
    EXPECT_EQ(mobileChanges, 2);
}

TEST(FeatureHostTest, EachRuntimeHasItsOwnSwitches) {
    Runtime first;
    FeatureHost::getInstance().disableFeature("billing");
    {
        Runtime second;
        EXPECT_TRUE(FeatureHost::getInstance().haveFeature("billing"));
    }
    EXPECT_FALSE(FeatureHost::getInstance().haveFeature("billing"));
}

}  // namespace
}  // namespace kalvo
