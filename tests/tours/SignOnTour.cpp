#include <gtest/gtest.h>

#include <string>

#include "support/smallworld/SmallWorld.h"
#include "support/tour/Tour.h"

namespace kalvo::tour {

using testing::SmallWorld;

// The run command's start: the page's token signs Smalla on, she enters the start room it names,
// and the screen shows the room under its name, the chat's welcome and the toolbar.
TEST(SignOnTour, TheTokenSignsOnIntoTheStartRoomWithItsNameChatAndToolbar) {
    Tour tour;
    TourClient& smalla = tour.start();
    const auto signOns = smalla.waitForCall("SignOnService", "signOn");
    EXPECT_NE(signOns.front().arguments.find(SmallWorld::kSignOnToken), std::string::npos) << signOns.front().arguments;
    const auto rooms = smalla.waitForCall("RoomManagementService", "getRoomInfo");
    EXPECT_NE(rooms.front().arguments.find(SmallWorld::kStartRoom), std::string::npos) << rooms.front().arguments;
    smalla.waitFor("World2RoomContainer");
    smalla.waitForText(SmallWorld::kWelcomeLine);
    smalla.waitFor("toolbar");
    EXPECT_EQ(smalla.textOf("roomName"), "Small square");
    EXPECT_EQ(tour.world().callCount("SignOnService", "signOn"), 1);
}

}  // namespace kalvo::tour
