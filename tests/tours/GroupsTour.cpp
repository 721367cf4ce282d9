#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/smallworld/SmallWorld.h"
#include "support/tour/Tour.h"
#include "support/world/WorldReply.h"
#include "support/world/services/AccountingService.h"
#include "support/world/services/GroupService.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/SearchService.h"

namespace kalvo::tour {

using testing::GroupService;
using testing::SmallWorld;
using testing::WorldReply;

// Smalla leaves Kalvo Crew from the toolbar's groups window and founds a group of her own with a
// picture (the world first refuses the name, saying why); she invites Dora, who, once the world
// holds her as a member, opens the group on her own client and leaves it.
TEST(GroupsTour, SmallaLeavesFoundsAGroupWithAPictureAfterARefusalAndInvitesDoraWhoLeavesIt) {
    Tour tour;
    auto& small = tour.small();
    // Both of a level that shows the toolbar's groups.
    small.profileService().setProgress(SmallWorld::kUserId, 30, 14650);
    small.plantSecondUser();
    small.profileService().setProgress(SmallWorld::kSecondUserId, 30, 14650);
    // The member search finds her by name.
    small.searchService().addMember({.id = SmallWorld::kSecondUserId, .name = SmallWorld::kSecondUserName, .age = 30});
    // Every fetch of her balance answers her coins (a loaded machine reconnects her user channel).
    tour.world().script("AccountingService", "getTransientBalance", 0,
                        WorldReply::ok(testing::AccountingService::transientBalance(SmallWorld::kUserCoins, 0, 1)));
    tour.world().script("ShopService", "buyAndCreateGroup", 1,
                        WorldReply::failure("IllegalArgument.GroupAlreadyExists", "name taken"));
    TourClient& smalla = tour.signOn();
    // Entering the room closes the windows open: she waits until she stands in it.
    smalla.waitForText(SmallWorld::kWelcomeLine);

    smalla.press("toolbarGroups");
    smalla.waitForText(SmallWorld::kGroupName);
    smalla.press("Leave");
    smalla.waitForText("Do you really want to leave your group?");
    smalla.press("confirmButton");
    smalla.waitForCall(GroupService::destination, "leave");
    EXPECT_EQ(small.groupService().groupOf(SmallWorld::kUserId), "");
    smalla.waitForTextGone(SmallWorld::kGroupName);

    // Without a group the entry opens the creation view.
    smalla.press("toolbarGroups");
    smalla.waitForText("GROUP CREATION");
    // Its explanation shows whole.
    smalla.waitForText("add a picture and press \"Create Group\"");
    smalla.chooseFile(TourClient::pictureFile(300, 150, 0x20A040));
    // The picture's left half, where its pencil shows, opens the file dialog.
    smalla.pressAt(smalla.centreOf("groupPictureEditButton"), "groupPicture");
    smalla.waitForTextOf("UNDEFINED", "UNDEFINED");
    EXPECT_EQ(smalla.fileDialogsOpened(), 1);
    // The first press into the name takes the placeholder away.
    smalla.press("UNDEFINED");
    smalla.type("Smalla Fans");
    smalla.press("Create Group (500 Coins)");
    smalla.waitForText("Do you want to found your group for 500");
    smalla.press("confirmButton");
    smalla.waitForCall("ShopService", "buyAndCreateGroup");
    smalla.waitForText("We are sorry, but a group with this name already exists!");
    smalla.press("OK");
    smalla.waitForTextGone("We are sorry, but a group with this name already exists!");
    EXPECT_EQ(small.groupService().groupOf(SmallWorld::kUserId), "");
    EXPECT_EQ(tour.world().callCount(GroupService::destination, "setPicture"), 0) << "no group to give it to yet";

    // Another name, and she may press again: the world founds the group, and only then gets its
    // picture.
    smalla.press("Smalla Fans");
    smalla.key(Key::End);
    smalla.type(" Club");
    smalla.press("Create Group (500 Coins)");
    smalla.waitForText("Do you want to found your group for 500");
    smalla.press("confirmButton");
    smalla.waitForCall("ShopService", "buyAndCreateGroup", 2);
    smalla.waitForCall(GroupService::destination, "setPicture");
    std::vector<std::string> order;
    for (const auto& call : tour.world().calls())
        if (call.operation == "buyAndCreateGroup" || call.operation == "setPicture" ||
            call.operation == "deletePicture")
            order.push_back(call.operation);
    EXPECT_EQ(order, (std::vector<std::string>{"buyAndCreateGroup", "buyAndCreateGroup", "setPicture"}));
    ASSERT_EQ(small.groupService().pictures().size(), 1u);
    EXPECT_EQ(small.groupService().pictures().back(), "40x20 109x54 150x75");
    const std::string founded = small.groupService().groupOf(SmallWorld::kUserId);
    ASSERT_NE(founded, "");
    EXPECT_EQ(small.groupService().group(founded).name, "Smalla Fans Club");
    // Her window now shows her group with her as its leader.
    smalla.waitForText("Smalla Fans Club");
    smalla.waitForText("TEAMLEADER");

    // She finds Dora by the start of her name and invites her.
    smalla.press("kalvoUserName");
    smalla.type("Dor");
    smalla.press(SmallWorld::kSecondUserName);
    smalla.press("addKalvoUserButton");
    const auto invited = smalla.waitForCall(GroupService::destination, "invite");
    EXPECT_NE(invited.back().arguments.find(std::to_string(SmallWorld::kSecondUserId)), std::string::npos)
        << invited.back().arguments;
    smalla.waitForText("You have successfully invited Dora to your group.");
    smalla.press("OK");
    EXPECT_EQ(small.groupService().invitations(),
              std::vector<std::string>{founded + " " + std::to_string(SmallWorld::kSecondUserId)});

    // The world holds Dora's acceptance; her own client opens her new group, where she is a
    // member who may leave.
    small.groupService().setMember(SmallWorld::kSecondUserId, founded, "MEMBER");
    TourClient& dora = tour.signOn("dora", SmallWorld::kSecondSignOnToken);
    dora.waitForText(SmallWorld::kWelcomeLine);
    dora.press("toolbarGroups");
    dora.waitForText("Smalla Fans Club");
    dora.waitForText("TEAMLEADER");
    dora.press("Leave");
    dora.waitForText("Do you really want to leave your group?");
    dora.press("confirmButton");
    dora.waitForCall(GroupService::destination, "leave", 2);
    EXPECT_EQ(small.groupService().groupOf(SmallWorld::kSecondUserId), "");
    EXPECT_EQ(small.groupService().groupOf(SmallWorld::kUserId), founded);
    dora.waitForTextGone("Smalla Fans Club");
}

}  // namespace kalvo::tour
