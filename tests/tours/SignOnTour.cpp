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
    smalla.waitForTextOf("roomName", "Small square");
    EXPECT_EQ(tour.world().callCount("SignOnService", "signOn"), 1);
}

// A token the world does not know leaves the user at the login window: a wrong password is
// refused with a message she closes, and the right one, typed again, takes her into the start room.
TEST(SignOnTour, AnUnknownTokenAsksForTheLoginAndAWrongPasswordCanBeTypedAgain) {
    Tour tour;
    TourClient& smalla = tour.start("smalla", "a-token-the-world-does-not-know");
    smalla.waitFor("LoginWindow");
    // The dialog says what it asks for and what each of its empty fields takes.
    smalla.waitForText("Log in with your Kalvo account");
    smalla.waitForText("E-mail address:");
    smalla.waitForText("Password:");
    smalla.press("loginNick");
    smalla.type(SmallWorld::kUserEmail);
    smalla.press("loginPwd");
    smalla.type("not-her-password");
    smalla.press("Login");
    const auto logins = smalla.waitForCall("AuthenticationService", "login");
    EXPECT_NE(logins.back().arguments.find(SmallWorld::kUserEmail), std::string::npos) << logins.back().arguments;
    smalla.waitForText("The e-mail address or the password is wrong.");
    smalla.press("OK");
    smalla.waitForTextGone("The e-mail address or the password is wrong.");
    EXPECT_EQ(tour.world().callCount("RoomService", "enter"), 0);

    smalla.press("loginPwd");
    smalla.key(Key::End);
    for (int i = 0; i < 16; ++i) smalla.key(Key::Backspace);
    smalla.type(SmallWorld::kUserPassword);
    smalla.key(Key::Enter);
    smalla.waitForCall("AuthenticationService", "login", 2);
    smalla.waitForText(SmallWorld::kWelcomeLine);
    smalla.waitGone("LoginWindow");
    smalla.waitForTextOf("roomName", "Small square");
}

}  // namespace kalvo::tour
