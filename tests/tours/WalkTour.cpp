#include <gtest/gtest.h>

#include <string>

#include "support/smallworld/SmallWorld.h"
#include "support/tour/Tour.h"

namespace kalvo::tour {

using testing::SmallWorld;

// A press on the room's floor walks Smalla's figure there: the walk goes to the room, the figure
// stands below the pressed place once it arrived, and a second press moves it by just the step
// between the two places.
TEST(WalkTour, APressOnTheFloorWalksTheFigureThere) {
    Tour tour;
    TourClient& smalla = tour.signOn();
    const std::string figure = "avatar_" + std::to_string(SmallWorld::kUserId);
    const Place start = smalla.centreOf(figure);
    const Place first{start.x - 150, start.y + 60};
    smalla.pressAt(first, kFloor);
    const auto walks = smalla.waitForPublished("\"WALK\"", 1, "room." + std::string(SmallWorld::kStartRoom));
    EXPECT_NE(walks.front().message.find("MovementMessage"), std::string::npos) << walks.front().message;
    smalla.waitFor(figure);
    const Place there = smalla.centreOf(figure);
    // The feet stand on the pressed place: the figure's middle is above it (as far as the picture of
    // the way it faces is drawn round its feet).
    EXPECT_NEAR(there.x, first.x, 8);
    EXPECT_LT(there.y, first.y);

    const Place second{first.x + 60, first.y + 40};
    smalla.pressAt(second, kFloor);
    smalla.waitForPublished("\"WALK\"", 2, "room." + std::string(SmallWorld::kStartRoom));
    const Place after = smalla.centreOf(figure);
    // The figure arrives facing another way, whose picture stands a few pixels higher or lower.
    EXPECT_NEAR(after.x - there.x, 60, 10);
    EXPECT_NEAR(after.y - there.y, 40, 10);
}

// A press on the room's back wall, where no one can walk: the figure walks only as far as the
// floor reaches towards it, the last walkable point on the way; the next press on the floor walks
// it there.
TEST(WalkTour, APressOnTheWallWalksTheFigureOnlyAsFarAsTheFloor) {
    Tour tour;
    TourClient& smalla = tour.signOn();
    const std::string figure = "avatar_" + std::to_string(SmallWorld::kUserId);
    const std::string room = "room." + std::string(SmallWorld::kStartRoom);
    const Place start = smalla.centreOf(figure);
    smalla.pressAt(Place{start.x, start.y - 260}, "roomBackground");
    smalla.waitForPublished("\"WALK\"", 1, room);
    const Place edge = smalla.centreOf(figure);
    EXPECT_NEAR(edge.x, start.x, 8);
    EXPECT_LT(edge.y, start.y - 150) << "the figure walked towards the wall";

    const int walks = int(smalla.waitForPublished("\"WALK\"", 1, room).size());
    const Place floor{start.x - 150, start.y + 60};
    smalla.pressAt(floor, kFloor);
    smalla.waitForPublished("\"WALK\"", walks + 1, room);
    const Place there = smalla.centreOf(figure);
    EXPECT_NEAR(there.x, floor.x, 8);
    EXPECT_LT(there.y, floor.y);
}

}  // namespace kalvo::tour
