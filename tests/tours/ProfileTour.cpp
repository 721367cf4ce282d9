#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/smallworld/LivingRoom.h"
#include "support/smallworld/SmallWorld.h"
#include "support/tour/Tour.h"
#include "support/world/WorldReply.h"
#include "support/world/WorldValues.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/SignOnService.h"

namespace kalvo::tour {

using testing::SmallWorld;

// Bobba stands in the start room, and Smalla is an adult, as Bobba is: his window opens without
// the age warning.
class ProfileTour : public ::testing::Test {
protected:
    ProfileTour() {
        tour.small().signOnService().setReply(
            SmallWorld::kSignOnToken,
            testing::WorldReply::ok(testing::withMembers(
                SmallWorld::ownProfile(tour.small().profileService().ownProfile(SmallWorld::kUserId)),
                {{"age", Value(30)}})));
    }
    // A press on Bobba's figure opens his profile window; then its badges tab.
    static void openBobbasBadges(TourClient& smalla) {
        smalla.pressShown("avatar_" + std::to_string(SmallWorld::kBobbaId));
        smalla.waitFor("profileWindow");
        smalla.press("Badges");
    }
    Tour tour;
    std::unique_ptr<testing::RoomVisitor> visitor = testing::LivingRoom::plant(tour.world(), tour.small());
};

// A press on Bobba's figure opens his profile window on his mini profile; its badges tab shows the
// badges the world holds for him.
TEST_F(ProfileTour, BobbasFigureOpensHisWindowAndItsBadgesTabHisBadges) {
    TourClient& smalla = tour.signOn();
    smalla.pressShown("avatar_" + std::to_string(SmallWorld::kBobbaId));
    smalla.waitFor("profileWindow");
    smalla.waitForText("Hi, I am");
    smalla.press("Badges");
    smalla.waitForText("Chatter");
    smalla.waitForText("Dancer");
    smalla.waitForText("Founder");
}

// The world fails the first fetch of Bobba's badges: his badges tab shows none (the fault only
// frees the fetch); once Smalla closes his window and opens it again, its tab asks again and
// shows them.
TEST_F(ProfileTour, BadgesTheWorldFailsToFetchShowWhenHisWindowOpensAgain) {
    tour.world().script("ProfileService", "getAchievedBadges", 1,
                        testing::WorldReply::failure("Server.Processing", "the badges are out of order"));
    TourClient& smalla = tour.signOn();
    openBobbasBadges(smalla);
    smalla.waitForCall("ProfileService", "getAchievedBadges");
    smalla.waitForText("No badges yet.");
    EXPECT_FALSE(smalla.showsText("Chatter"));
    smalla.press("profileWindowCloseButton");
    smalla.waitGone("profileWindow");
    openBobbasBadges(smalla);
    smalla.waitForCall("ProfileService", "getAchievedBadges", 2);
    smalla.waitForText("Chatter");
    smalla.waitForText("Founder");
}

}  // namespace kalvo::tour
