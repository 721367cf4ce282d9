#include <gtest/gtest.h>

#include "WorldClient.h"
#include "support/world/TestWorld.h"
#include "support/world/services/AuthenticationService.h"
#include "support/world/services/RoomManagementService.h"
#include "support/world/services/RoomService.h"

namespace kalvo::app {
namespace {

using testing::SmallWorld;

class RoomEntryTest : public ::testing::Test {
protected:
    testing::TestWorld world;  // outlives every client
    SmallWorld small{world};
};

TEST_F(RoomEntryTest, AfterTheSignOnTheWorldContextStarts) {
    WorldClient client(small, "a");
    ASSERT_TRUE(client.settle([&] { return client.hasContext(SmallWorld::kWorldContext); }))
        << client.host().reached();
}

}  // namespace
}  // namespace kalvo::app
