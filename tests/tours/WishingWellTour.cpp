#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/smallworld/FriendsHelpItem.h"
#include "support/smallworld/LivingRoom.h"
#include "support/smallworld/SmallWorld.h"
#include "support/tour/Tour.h"
#include "support/world/RoomVisitor.h"
#include "support/world/WorldReply.h"
#include "support/world/services/Friendships.h"
#include "support/world/services/ProfileService.h"

namespace kalvo::tour {

using testing::FriendsHelpItem;
using testing::SmallWorld;

// The square's door leads into Smalla's own room, where the wishing well left of the video screen
// waits for Helps from her friends; Bobba, in the square, becomes her friend once she is signed on.
class WishingWellTour : public ::testing::Test {
protected:
    WishingWellTour() {
        tour.small().plantVideoScreenRoom({help.container()});
        auto& friendships = tour.small().profileService().friendships();
        for (int32_t id : {SmallWorld::kUserId, SmallWorld::kBobbaId}) friendships.addUser(id, 1);
        friendships.unfriend(SmallWorld::kUserId, SmallWorld::kBobbaId);
    }

    // The server's word that Bobba accepted Smalla's offer of friendship: her client lists him
    // among her friends from then on.
    void befriendBobba(TourClient& smalla) {
        smalla.waitForSubscription("userMessagingDestination", "user." + std::to_string(SmallWorld::kUserId));
        auto& friendships = tour.small().profileService().friendships();
        auto offer = [&](int32_t from, int32_t to) {
            testing::WorldCall call;
            call.destination = "ProfileService";
            call.operation = "requestFriendship";
            call.arguments = {Value(to)};
            call.profileId = from;
            friendships.request(call);
        };
        offer(SmallWorld::kUserId, SmallWorld::kBobbaId);
        offer(SmallWorld::kBobbaId, SmallWorld::kUserId);
        ASSERT_TRUE(friendships.areFriends(SmallWorld::kUserId, SmallWorld::kBobbaId));
    }

    // Signs Smalla on and walks her through the door into her own room.
    TourClient& intoOwnRoom() {
        TourClient& smalla = tour.signOn();
        befriendBobba(smalla);
        smalla.waitForText(SmallWorld::kWelcomeLine);
        smalla.pressShown("item_D1");
        smalla.waitForTextOf("roomName", "Smalla's room");
        return smalla;
    }

    // The well's dialog offers to ask friends; the window lists Bobba, whom Smalla picks and asks.
    void askBobba(TourClient& smalla) {
        smalla.press(well);
        smalla.press(std::string(kAskFriends));
        smalla.waitFor("AskFriendsWindow");
        smalla.press(bobba);
        smalla.waitForPointer("selectFriendsButton");
        smalla.press("selectFriendsButton");
    }

    static constexpr const char* kAskFriends = "askFriends";
    Tour tour;
    std::unique_ptr<testing::RoomVisitor> visitor = testing::LivingRoom::plant(tour.world(), tour.small());
    FriendsHelpItem help{tour.world(), tour.small()};
    const std::string well = std::string("item_") + FriendsHelpItem::kContainer;
    const std::string bobba = testing::LivingRoom::kVisitorName;
};

// The well's "Ask friends" asks Bobba for the Helps it waits for, naming the room and the well,
// and the answer closes the window. When the server fails the request, the window closes as well,
// nobody is held back, and Smalla asks again from the well.
TEST_F(WishingWellTour, AskFriendsAsksBobbaForTheWellsHelpsAndAFailedRequestCanBeMadeAgain) {
    tour.world().script("ProfileService", "askFriendsForHelp", 1,
                        testing::WorldReply::failure("Server.Error", "nobody asked now"));
    TourClient& smalla = intoOwnRoom();
    askBobba(smalla);
    smalla.waitForCall("ProfileService", "askFriendsForHelp");
    smalla.waitGone("AskFriendsWindow");

    askBobba(smalla);
    const auto asked = smalla.waitForCall("ProfileService", "askFriendsForHelp", 2);
    for (const std::string& part : {std::to_string(SmallWorld::kBobbaId), std::string(SmallWorld::kUserRoom),
                                    std::string("Smalla's room"), std::string(FriendsHelpItem::kPath)})
        EXPECT_NE(asked.back().arguments.find(part), std::string::npos) << part << " in " << asked.back().arguments;
    smalla.waitGone("AskFriendsWindow");
}

}  // namespace kalvo::tour
