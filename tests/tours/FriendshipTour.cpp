#include <gtest/gtest.h>

#include <string>

#include "support/smallworld/SmallWorld.h"
#include "support/tour/Tour.h"
#include "support/world/services/Friendships.h"
#include "support/world/services/ProfileService.h"

namespace kalvo::tour {

using testing::SmallWorld;

namespace {

const std::string kDoraFigure = "avatar_" + std::to_string(SmallWorld::kSecondUserId);

// Smalla and Dora in the start room, strangers to each other, with the side bar.
struct TwoStrangers {
    static bool plant(Tour& tour) {
        tour.small().plantSecondUser();
        auto& friendships = tour.small().profileService().friendships();
        friendships.addUser(SmallWorld::kUserId, 1);
        friendships.addUser(SmallWorld::kSecondUserId, 1);
        return true;
    }
    Tour tour{{.streamBar = true}};
    bool planted = plant(tour);
    TourClient& smalla = tour.signOn();
    TourClient& dora = tour.signOn("dora", SmallWorld::kSecondSignOnToken);
};

}  // namespace

// Smalla presses Dora's figure, then "Friendship" in Dora's window and asks to be friends; Dora
// gets the offer as an alert and presses its "Accept": the world holds the friendship, Smalla's
// alert says so, and each side bar lists the other, whose entry's bubble opens the other's window.
TEST(FriendshipTour, AnOfferFromTheProfileWindowIsAcceptedAndBothSideBarsListTheFriend) {
    TwoStrangers two;
    auto& [tour, planted, smalla, dora] = two;
    dora.waitForSubscription("userMessagingDestination", "user." + std::to_string(SmallWorld::kSecondUserId));
    smalla.pressShown(kDoraFigure);
    smalla.waitFor("profileWindow");
    smalla.press("Friendship");
    smalla.press("Ask to be friends");
    const auto offers = smalla.waitForCall("ProfileService", "requestFriendship");
    EXPECT_NE(offers.front().arguments.find(std::to_string(SmallWorld::kSecondUserId)), std::string::npos)
        << offers.front().arguments;
    smalla.waitGone("Ask to be friends");

    dora.waitForText(std::string(SmallWorld::kUserName) + " wants to be your friend.");
    dora.press("Accept");
    dora.waitForCall("ProfileService", "requestFriendship", 2);
    EXPECT_TRUE(tour.small().profileService().friendships().areFriends(SmallWorld::kUserId, SmallWorld::kSecondUserId));
    dora.waitFor(SmallWorld::kUserName);

    smalla.press("profileWindowCloseButton");
    smalla.waitGone("profileWindow");
    smalla.waitForText(std::string(SmallWorld::kSecondUserName) + " is now your friend.");
    smalla.press(SmallWorld::kSecondUserName);
    smalla.press("View profile");
    smalla.waitFor("profileWindow");
    dora.press(SmallWorld::kUserName);
    dora.press("View profile");
    dora.waitFor("profileWindow");
}

}  // namespace kalvo::tour
