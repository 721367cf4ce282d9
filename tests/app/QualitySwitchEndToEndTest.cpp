// The drawing quality in a whole client of the small world: the toolbar's switch, pressed by
// pointer, changes the stage's quality, and the next run of the client starts with that choice.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/display/Stage.h"
#include "platform/ui/controls/Button.h"
#include "support/client/RoomObjectClick.h"
#include "support/client/WorldClient.h"
#include "support/smallworld/SmallWorld.h"
#include "support/ui/Named.h"
#include "support/world/TestWorld.h"

namespace kalvo::app {
namespace {

using testing::SmallWorld;

class QualitySwitchTest : public ::testing::Test {
protected:
    static bool entered(WorldClient& client) { return client.roomStatus() == "roomEntered"; }
    // The switch on the client's toolbar, once it is on the screen.
    static std::shared_ptr<platform::Button> qualitySwitch(WorldClient& client) {
        return client.in([&]() -> std::shared_ptr<platform::Button> {
            auto found = testing::allNamed<platform::Button>(*client.stage(), "qualityIcon");
            return found.empty() || !found.front()->stage() ? nullptr : found.front();
        });
    }
    static platform::StageQuality quality(WorldClient& client) {
        return client.in([&] { return client.stage()->quality(); });
    }
    static std::string label(WorldClient& client) {
        return client.in([&] { return qualitySwitch(client)->label().str(); });
    }

    testing::TestWorld world;  // outlives every client
    SmallWorld small{world};
};

TEST_F(QualitySwitchTest, TheToolbarsSwitchChangesTheQualityAndTheNextRunKeepsIt) {
    WorldClient client(small, "quality");
    ASSERT_TRUE(client.settle([&] { return entered(client) && qualitySwitch(client); })) << client.roomStatus();
    EXPECT_EQ(quality(client), platform::StageQuality::High);
    EXPECT_EQ(label(client), "HQ");

    EXPECT_EQ(clickMiddle(client, *qualitySwitch(client)), qualitySwitch(client));
    ASSERT_TRUE(client.settle([&] { return quality(client) == platform::StageQuality::Low; }));
    EXPECT_EQ(label(client), "LQ");

    // The choice is kept on this computer: the next run starts at low quality.
    client.restart();
    ASSERT_TRUE(client.settle([&] { return entered(client) && qualitySwitch(client); })) << client.roomStatus();
    EXPECT_EQ(quality(client), platform::StageQuality::Low);
    EXPECT_EQ(label(client), "LQ");

    // And back to high, kept as well.
    clickMiddle(client, *qualitySwitch(client));
    ASSERT_TRUE(client.settle([&] { return quality(client) == platform::StageQuality::High; }));
    client.restart();
    ASSERT_TRUE(client.settle([&] { return entered(client) && qualitySwitch(client); })) << client.roomStatus();
    EXPECT_EQ(quality(client), platform::StageQuality::High);
    EXPECT_EQ(label(client), "HQ");
}

}  // namespace
}  // namespace kalvo::app
