/*
 * Checks how a web view is sized and centred on the area it covers, and how the one current bridge
 * of a runtime comes and goes. The dimension tests call plain objects that need no runtime. The
 * bridge tests run inside the fixture's Runtime, because constructing a bridge registers it there
 * and a second one is refused until the first is torn down for good or destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/external/FirebaseBridge.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "support/RecordingFirebaseBridge.h"

namespace kalvo {
namespace {

TEST(FirebaseWebDimensions, SizesAndPlacesOnTheirAreas) {
    struct Row {
        const char* name;
        std::shared_ptr<const FirebaseWebDimensions> dimensions;
        int32_t areaWidth, areaHeight;
        int32_t width, height, x, y;
    };
    const auto news = DynamicFirebaseWebDimensions::NEWS_DESKTOP();
    const auto mobile = DynamicFirebaseWebDimensions::NEWS_MOBILE();
    const auto payment = FixedFirebaseWebDimensions::PAYMENT();
    const auto whole = std::make_shared<FirebaseWebDimensions>();
    // Positions are half the space left over, cut toward zero, so an oversized view gets a
    // negative one: (600 - 875) / 2 = -137.5 becomes -137. The desktop news height is 400 on an
    // area of 500 but stops at 650 on an area of 900.
    const Row rows[] = {
        {"news 1000x900", news, 1000, 900, 650, 650, 175, 125},
        // Held at 650 even when wider than the area: placed left of it.
        {"news 500x500", news, 500, 500, 650, 400, -75, 50},
        {"news mobile 1001", mobile, 1001, 1001, 650, 900, 175, 50},
        // 90 % of 301 is 270.9, cut to 270.
        {"news mobile 301", mobile, 301, 301, 270, 270, 15, 15},
        // (1024 - 875) / 2 = 74.5, cut to 74.
        {"payment 1024x768", payment, 1024, 768, 875, 600, 74, 84},
        {"payment 600x500", payment, 600, 500, 875, 600, -137, -50},
        {"premium", FixedFirebaseWebDimensions::PREMIUM_MEMBERSHIP(), 1000, 700, 750, 600, 125, 50},
        {"virality", FixedFirebaseWebDimensions::VIRALITY(), 875, 600, 875, 600, 0, 0},
        {"whole area", whole, 1280, 720, 1280, 720, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.dimensions->getWebWidth(r.areaWidth), r.width);
        EXPECT_EQ(r.dimensions->getWebHeight(r.areaHeight), r.height);
        EXPECT_EQ(r.dimensions->getWebX(r.areaWidth), r.x);
        EXPECT_EQ(r.dimensions->getWebY(r.areaHeight), r.y);
    }
    EXPECT_EQ(news->horizontalAlign(), "center");
    EXPECT_EQ(news->verticalAlign(), "middle");
}

TEST(FirebaseWebDimensions, LimitsApplyAfterTheFactorAndTheMaximumWins) {
    DynamicFirebaseWebDimensions d;
    // Nothing set: 0 before the limits.
    EXPECT_EQ(d.getWebWidth(800), 0);
    // The arguments are percent, maximum, minimum: 50 % of 200 is 100, raised to the minimum 120.
    // With 800 the 400 passes untouched, as no maximum is set.
    EXPECT_EQ(d.setHeight(50, std::nullopt, 120).getWebHeight(200), 120);
    EXPECT_EQ(d.getWebHeight(800), 400);
    // A maximum below the minimum wins.
    EXPECT_EQ(d.setWidth(10, 300, 500).getWebWidth(100), 300);
    EXPECT_EQ(d.getWebWidth(10000), 300);
}

class BridgeTest : public ::testing::Test {
protected:
    // Built anew for each test, so no bridge is carried over from the one before.
    Runtime runtime;
};

TEST_F(BridgeTest, OneBridgeAtATimeUntilTornDownForGood) {
    EXPECT_EQ(FirebaseBridge::instance(), nullptr);
    auto first = std::make_shared<testing::RecordingFirebaseBridge>();
    EXPECT_EQ(FirebaseBridge::instance(), first);

    auto second = [] { return std::make_shared<testing::RecordingFirebaseBridge>(); };
    EXPECT_THROW(second(), Error);
    EXPECT_EQ(FirebaseBridge::instance(), first);

    // A plain tear-down is counted but keeps the registration, so a new bridge is still refused.
    first->tearDown();
    EXPECT_EQ(first->tearDowns, 1);
    EXPECT_THROW(second(), Error);
    EXPECT_EQ(FirebaseBridge::instance(), first);

    // Passing true frees the place at once, although the test still holds the old object.
    first->tearDown(true);
    EXPECT_EQ(FirebaseBridge::instance(), nullptr);
    auto next = second();
    EXPECT_EQ(FirebaseBridge::instance(), next);
    // The old one's later tear-down leaves the new instance alone.
    first->tearDown(true);
    EXPECT_EQ(FirebaseBridge::instance(), next);

    // A bridge that goes away leaves no instance behind.
    next.reset();
    EXPECT_EQ(FirebaseBridge::instance(), nullptr);
    EXPECT_NO_THROW(second());
}

TEST_F(BridgeTest, TheBaseDoesNothingAndOtherRuntimesHaveTheirOwn) {
    auto base = std::make_shared<FirebaseBridge>();
    bool called = false;
    base->getVirality(Text("getFriendInfos"), [&](const Value&) { called = true; });
    base->requestRemoteConfig([&](const Value&) { called = true; });
    base->openVirality(Text("postToOwnWall"), FixedFirebaseWebDimensions::VIRALITY(), ValueList{Value(Text("hi"))});
    EXPECT_FALSE(called);
    {
        // The newer Runtime becomes the current one and starts without a bridge. When the block
        // ends, the outer runtime and its bridge are current again.
        Runtime other;
        EXPECT_EQ(FirebaseBridge::instance(), nullptr);
        auto there = std::make_shared<FirebaseBridge>();
        EXPECT_EQ(FirebaseBridge::instance(), there);
    }
    EXPECT_EQ(FirebaseBridge::instance(), base);
}

}  // namespace
}  // namespace kalvo
