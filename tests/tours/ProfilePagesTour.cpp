#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/smallworld/SmallWorld.h"
#include "support/tour/Tour.h"
#include "support/world/WorldReply.h"
#include "support/world/WorldValues.h"
#include "support/world/services/NotificationService.h"
#include "support/world/services/ProfileService.h"

namespace kalvo::tour {

using testing::SmallWorld;

namespace {

const std::string kDoraFigure = "avatar_" + std::to_string(SmallWorld::kSecondUserId);

}  // namespace

// Smalla blocks Dora from Dora's window: the first block the world refuses, and Smalla reads why
// and blocks again; the world's blacklist holds Dora, the dialog now offers to unblock, and the
// unblock empties the blacklist again.
TEST(ProfilePagesTour, ABlockFromTheWindowIsRefusedOnceThenHeldAndUndone) {
    Tour tour;
    tour.small().plantSecondUser();
    tour.world().script("ProfileService", "addToBlackList", 1,
                        testing::WorldReply::failure("IllegalState.NotBlacklistable", "not blacklistable"));
    TourClient& smalla = tour.signOn();
    tour.signOn("dora", SmallWorld::kSecondSignOnToken);
    smalla.waitForSubscription("userMessagingDestination", "user." + std::to_string(SmallWorld::kUserId));
    const auto& profiles = tour.small().profileService();

    smalla.pressShown(kDoraFigure);
    smalla.waitFor("profileWindow");
    smalla.press("changeBlacklistStatus");
    smalla.press("blacklist");
    smalla.waitForCall("ProfileService", "addToBlackList");
    smalla.waitForText("This user cannot be blocked.");
    smalla.press("OK");
    smalla.waitForTextGone("This user cannot be blocked.");
    EXPECT_TRUE(profiles.blacklist(SmallWorld::kUserId).empty());

    smalla.press("changeBlacklistStatus");
    smalla.press("blacklist");
    smalla.waitForCall("ProfileService", "addToBlackList", 2);
    // The world's word of the new entry opens the dialog again, now to unblock.
    smalla.waitFor("unblacklist");
    EXPECT_EQ(profiles.blacklist(SmallWorld::kUserId), std::vector<int32_t>{SmallWorld::kSecondUserId});
    smalla.press("unblacklist");
    const auto undone = smalla.waitForCall("ProfileService", "removeFromBlackList");
    EXPECT_NE(undone.front().arguments.find(std::to_string(SmallWorld::kSecondUserId)), std::string::npos)
        << undone.front().arguments;
    smalla.waitGone("unblacklist");
    EXPECT_TRUE(profiles.blacklist(SmallWorld::kUserId).empty());
    // Nothing stands between the user and the window.
    smalla.press("Badges");
}

// Smalla presses her own figure: her window offers neither a report nor a block of herself; its
// friends tab lists Bobba, whose acceptance of her friendship the world keeps, and its photos tab
// says what the album keeps.
TEST(ProfilePagesTour, TheOwnWindowsTabsShowHerFriendsAndHerAlbum) {
    Tour tour;
    tour.small().notificationService().store(
        SmallWorld::kUserId, "FRIENDSHIP_" + std::to_string(SmallWorld::kBobbaId),
        testing::typedObject("com.kalvo.domain.FriendshipOfferAcceptanceMessage",
                             {{"profileId", Value(SmallWorld::kBobbaId)},
                              {"friendshipAcceptorId", Value(SmallWorld::kBobbaId)},
                              {"level", Value(12)}}),
        0);
    TourClient& smalla = tour.signOn();
    smalla.waitForCall("NotificationService", "getNotifications");
    smalla.pressShown("avatar_" + std::to_string(SmallWorld::kUserId));
    smalla.waitFor("profileWindow");
    smalla.waitFor("changeToRoom");
    EXPECT_FALSE(smalla.shows("reportProfile"));
    EXPECT_FALSE(smalla.shows("changeBlacklistStatus"));
    smalla.press("Friends");
    smalla.keepScreenshot("friends");
    smalla.waitForText("Bobba, level 12, online");
    smalla.press("Photos");
    smalla.waitForText("The photo album keeps no photos on the server.");
}

}  // namespace kalvo::tour
