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

// A press on Bobba's figure opens his profile window on his mini profile; its badges tab shows the
// badges the world holds for him.
TEST(ProfileTour, BobbasFigureOpensHisWindowAndItsBadgesTabHisBadges) {
    Tour tour;
    auto visitor = testing::LivingRoom::plant(tour.world(), tour.small());
    // Smalla is an adult, as Bobba is: his window opens without the age warning.
    tour.small().signOnService().setReply(
        SmallWorld::kSignOnToken,
        testing::WorldReply::ok(
            testing::withMembers(SmallWorld::ownProfile(tour.small().profileService().ownProfile(SmallWorld::kUserId)),
                                 {{"age", Value(30)}})));
    TourClient& smalla = tour.signOn();
    const std::string bobba = "avatar_" + std::to_string(SmallWorld::kBobbaId);
    smalla.pressShown(bobba);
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
TEST(ProfileTour, BadgesTheWorldFailsToFetchShowWhenHisWindowOpensAgain) {
    Tour tour;
    auto visitor = testing::LivingRoom::plant(tour.world(), tour.small());
    tour.small().signOnService().setReply(
        SmallWorld::kSignOnToken,
        testing::WorldReply::ok(
            testing::withMembers(SmallWorld::ownProfile(tour.small().profileService().ownProfile(SmallWorld::kUserId)),
                                 {{"age", Value(30)}})));
    tour.world().script("ProfileService", "getAchievedBadges", 1,
                        testing::WorldReply::failure("Server.Processing", "the badges are out of order"));
    TourClient& smalla = tour.signOn();
    smalla.pressShown("avatar_" + std::to_string(SmallWorld::kBobbaId));
    smalla.waitFor("profileWindow");
    smalla.press("Badges");
    smalla.waitForCall("ProfileService", "getAchievedBadges");
    smalla.waitForText("No badges yet.");
    EXPECT_FALSE(smalla.showsText("Chatter"));
    smalla.press("profileWindowCloseButton");
    smalla.waitGone("profileWindow");
    smalla.pressShown("avatar_" + std::to_string(SmallWorld::kBobbaId));
    smalla.waitFor("profileWindow");
    smalla.press("Badges");
    smalla.waitForCall("ProfileService", "getAchievedBadges", 2);
    smalla.waitForText("Chatter");
    smalla.waitForText("Founder");
}

}  // namespace kalvo::tour
