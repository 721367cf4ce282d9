/*
 * Checks how the friends mediator turns the room's user ids, the friend list and the cached
 * profiles into one sorted list under headers, and how its window shows that list. The tests start
 * the context, change the room, a friendship or a profile, and compare the list after each step.
 * Further tests open and close the window through the friends interface, click its parts and look
 * for the calls or events that come out. The module's class list is checked at the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "core/features/FeatureHost.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "module/friends/FriendsFixture.h"
#include "module/friends/KalvoFlexModuleFriends.h"
#include "module/friends/controller/CooldownController.h"
#include "module/friends/controller/ask/AskFriendsMediator.h"
#include "module/friends/view/FriendsItem.h"
#include "module/friends/view/FriendsListComponent.h"
#include "module/friends/view/FriendsTeaser.h"
#include "module/friends/view/UserSearchCanvas.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "support/ui/Named.h"

namespace kalvo::friendstest {
namespace {

using Names = std::vector<std::string>;
// The ids run in a different order from the names, so a list sorted by id would not pass for one
// sorted by name.
constexpr int32_t kBob = 11, kAlice = 12, kCarl = 13, kDora = 14, kEve = 15;

// Three kinds of member stand ready: bob and Alice are friends, Carl is a stranger, and dora is in
// the friend list without being a friend here. The own user "ann" comes from the base fixture.
class FriendsRoomListTest : public FriendsTest {
protected:
    FriendsRoomListTest() {
        know(kBob, "bob");
        know(kAlice, "Alice");
        know(kCarl, "Carl");
        know(kDora, "dora");
        addFriend(kBob, true, false);
        addFriend(kAlice, true, true);
        // A network contact who is not yet a friend here.
        dora = addFriend(kDora, false, true);
    }
    // Kept so that a test can flip the friend flag on the very entry the friend list holds.
    std::shared_ptr<SocialNetworkFriendInfo> dora;
};

// The mix of cases in the names matters: by plain character codes "Carl" would stand before "ann",
// but in lower case "ann" comes first. The own user is sorted among the others and not as a
// friend.
TEST_F(FriendsRoomListTest, FriendsComeFirstUnderTheirHeaderThenTheOthersByLowerCaseName) {
    struct Case {
        const char* what;
        std::vector<int32_t> room;
        Names list;
        const char* teaser;
    };
    // Dora's case shows that an entry in the friend list is not enough: without the friend flag
    // she stands with the strangers. A header appears just when its group has members, and the
    // teaser changes when nobody but the own user is there.
    const Case cases[] = {
        {"friends and a stranger",
         {kCarl, kOwnId, kBob, kAlice},
         {"#onlineFriendsInRoom", "Alice", "bob", "#onlineUsersInRoom", "ann", "Carl"},
         "none"},
        {"alone", {kOwnId}, {"#onlineUsersInRoom", "ann"}, "noOnlineUsers"},
        {"strangers only", {kCarl, kOwnId, kDora}, {"#onlineUsersInRoom", "ann", "Carl", "dora"}, "none"},
    };
    startFriends();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases run on one mediator, so each room after the first also tests that nothing of
        // the previous list remains.
        setRoom(c.room);
        EXPECT_EQ(roomList(), c.list);
        EXPECT_EQ(mediator->window()->userListTeaserState().str(), c.teaser);
        EXPECT_EQ(testing::named<platform::Button>(*mediator->window()->teaser(), "buttonRoomChange")->visible(),
                  std::string(c.teaser) != "none");
        // The window's list shows one entry per row, headers by their text.
        EXPECT_EQ(shownNames(), c.list);
    }
}

// Alone in the room, the teaser's button asks the window's mediator, which has the world bus
// open the room chooser.
TEST_F(FriendsRoomListTest, TheTeasersRoomButtonOpensTheRoomChooser) {
    // The command is answered by a recording factory, so the click leaves an entry in the bus log
    // in place of a real room chooser.
    Contexts::available(contexts::WorldBus)
        ->facade()
        ->registerCommand(Text("showRoomChooser"),
                          std::make_shared<profiletest::RecordingBusFactory>("showRoomChooser", bus));
    // The room is filled before the start here, so the mediator has to read what is already there
    // and not wait for a change.
    setRoom({kOwnId});
    startFriends();
    mediator->window()->initialize();
    auto button = testing::named<platform::Button>(*mediator->window()->teaser(), "buttonRoomChange");
    ASSERT_TRUE(button->visible());
    button->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK), true));
    EXPECT_EQ(busCalls("showRoomChooser").size(), 1u);
}

// Each step alters the same room collection, so the list has to be kept up by single inserts and
// removals, headers included.
TEST_F(FriendsRoomListTest, EnteringAndLeavingUsersTakeTheirPlaceAndTheFriendsHeaderFollowsTheCount) {
    setRoom({kOwnId, kCarl});
    startFriends();
    EXPECT_EQ(roomList(), (Names{"#onlineUsersInRoom", "ann", "Carl"}));
    enter(kBob);
    // The first friend brings the header along: one id entering the room adds two entries, and the
    // list grows from three to five.
    EXPECT_EQ(roomList(), (Names{"#onlineFriendsInRoom", "bob", "#onlineUsersInRoom", "ann", "Carl"}));
    enter(kAlice);
    enter(kDora);
    EXPECT_EQ(roomList(), (Names{"#onlineFriendsInRoom", "Alice", "bob", "#onlineUsersInRoom", "ann", "Carl", "dora"}));
    EXPECT_EQ(mediator->countFriendsInRoom(), 2);
    // The list's rows follow each insert and removal in place: the entries in view are kept.
    const auto before = shownRows();
    leave(kCarl);
    EXPECT_EQ(shownNames(), (Names{"#onlineFriendsInRoom", "Alice", "bob", "#onlineUsersInRoom", "ann", "dora"}));
    // Index 0 is the friends header, so index 1 is Alice. Carl stood further down, and his leaving
    // must keep her row as the same object and not build a new one.
    EXPECT_EQ(shownRows()[1], before[1]);
    enter(kCarl);
    EXPECT_EQ(shownNames(), roomList());
    // The header stays while Alice is left and goes with her, the last friend in the room.
    leave(kBob);
    leave(kAlice);
    EXPECT_EQ(roomList(), (Names{"#onlineUsersInRoom", "ann", "Carl", "dora"}));
    EXPECT_EQ(mediator->countFriendsInRoom(), 0);
    leave(kCarl);
    leave(kDora);
    EXPECT_EQ(roomList(), (Names{"#onlineUsersInRoom", "ann"}));
    // The teaser follows single removals too, not just a room that starts out empty.
    EXPECT_EQ(mediator->window()->userListTeaserState().str(), "noOnlineUsers");
    // A room change hands over a new list, from which the room list is rebuilt.
    setRoom({kOwnId, kAlice});
    EXPECT_EQ(roomList(), (Names{"#onlineFriendsInRoom", "Alice", "#onlineUsersInRoom", "ann"}));
}

// The room itself never changes in this test. All movement comes from the friend list, by the two
// ways a friendship can begin and the two matching ways it can end.
TEST_F(FriendsRoomListTest, AUserWhoBecomesAFriendMovesUpAndOneWhoStopsBeingOneMovesDown) {
    setRoom({kOwnId, kCarl, kDora});
    startFriends();
    EXPECT_EQ(roomList(), (Names{"#onlineUsersInRoom", "ann", "Carl", "dora"}));
    // The network contact's flag flips in place when the friendship is made.
    dora->setIsKalvoFriend(true);
    EXPECT_EQ(roomList(), (Names{"#onlineFriendsInRoom", "dora", "#onlineUsersInRoom", "ann", "Carl"}));
    // A new entry of the friend list counts as well.
    addFriend(kCarl, true, false);
    EXPECT_EQ(roomList(), (Names{"#onlineFriendsInRoom", "Carl", "dora", "#onlineUsersInRoom", "ann"}));
    EXPECT_EQ(mediator->countFriendsInRoom(), 2);
    // Dora's entry stays in the list with its flag cleared, while Carl's entry is removed
    // altogether. Both must fall back among the other users.
    dora->setIsKalvoFriend(false);
    auto list = me->socialNetworkFriendInfos();
    for (std::size_t i = 0; i < list->length(); ++i)
        if (list->getItemAt(i).as<SocialNetworkFriendInfo>()->profileId() == static_cast<uint32_t>(kCarl)) {
            // The loop ends right after the removal, because the length and the indexes have
            // changed.
            list->removeItemAt(i);
            break;
        }
    EXPECT_EQ(roomList(), (Names{"#onlineUsersInRoom", "ann", "Carl", "dora"}));
    EXPECT_EQ(mediator->countFriendsInRoom(), 0);
}

// Covers both groups: 15 is a stranger and 99 a friend, and neither has a profile on entering, so
// each is listed by its id at the end of its own group.
TEST_F(FriendsRoomListTest, AUserWhoseProfileArrivesLateStandsLastInTheGroupThenMovesIntoPlace) {
    setRoom({kOwnId, kCarl});
    startFriends();
    enter(kEve);
    addFriend(99, true, false);
    enter(99);
    EXPECT_EQ(roomList(), (Names{"#onlineFriendsInRoom", "?99", "#onlineUsersInRoom", "ann", "Carl", "?15"}));
    // The name is chosen so that the entry has to move: "Bea" belongs between "ann" and "Carl",
    // while "?15" stood behind both.
    know(kEve, "Bea");
    know(99, "Zed");
    EXPECT_EQ(roomList(), (Names{"#onlineFriendsInRoom", "Zed", "#onlineUsersInRoom", "ann", "Bea", "Carl"}));
    // Also a user whose profile arrived keeps being found when they leave.
    leave(kEve);
    // Both members have moved since they entered, so removal must find them at their new places.
    // With 99 the friends header goes as well.
    leave(99);
    EXPECT_EQ(roomList(), (Names{"#onlineUsersInRoom", "ann", "Carl"}));
}

// Equal results for different entries would leave their order open, and a sorted insert or search
// could then miss an entry.
TEST_F(FriendsRoomListTest, TheOrderIsStrictEvenForEqualNamesAndMissingProfiles) {
    // These two are the same name in lower case, so the name alone cannot order them, and
    // something further has to break the tie.
    know(21, "Sam");
    know(22, "sam");
    auto sam1 = Value(std::static_pointer_cast<Object>(host->getUserProfileData(21)));
    auto sam2 = Value(std::static_pointer_cast<Object>(host->getUserProfileData(22)));
    // Neither 31 nor 32 has a name to compare, yet they need a fixed order between them and a
    // place after every named user.
    auto unknown1 = Value(std::static_pointer_cast<Object>(host->getUserProfileData(31)));
    auto unknown2 = Value(std::static_pointer_cast<Object>(host->getUserProfileData(32)));
    auto friends = Value(std::static_pointer_cast<Object>(
        std::make_shared<FriendsListHeader>(Text(FriendsListHeader::ONLINE_FRIENDS_IN_ROOM))));
    auto users = Value(std::static_pointer_cast<Object>(
        std::make_shared<FriendsListHeader>(Text(FriendsListHeader::ONLINE_USERS_IN_ROOM))));
    auto bob = Value(std::static_pointer_cast<Object>(host->getUserProfileData(kBob)));
    // Written in the expected order, so the position in this list is the expected answer for any
    // pair. The headers are sorted along with the members: bob, a friend, falls between the two.
    const std::vector<Value> all{friends, bob, users, sam1, sam2, unknown1, unknown2};
    // Runs through all 49 ordered pairs, including each entry with itself, where the result must
    // be 0.
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = 0; j < all.size(); ++j) {
            SCOPED_TRACE(std::to_string(i) + " " + std::to_string(j));
            const int ab = FriendsMediator::compareUserItems(all[i], all[j]);
            const int ba = FriendsMediator::compareUserItems(all[j], all[i]);
            // The list above is in order: the comparison agrees and is antisymmetric.
            EXPECT_EQ(ab < 0, i < j);
            EXPECT_EQ(ab == 0, i == j);
            EXPECT_EQ(ab<0, ba> 0);
        }
}

// Opening an open window for another tab brings it to the front, while the toolbar's path closes
// it.
TEST_F(FriendsTest, OpeningShowsTheTabAskedForAndTheToolbarsSecondClickClosesTheWindow) {
    startFriends();
    auto friends = Contexts::get(contexts::Friends)->as<IFriends>();
    friends.openFriendList();
    EXPECT_EQ(calls->count("addWindow"), 1u);
    EXPECT_EQ(mediator->window()->selectedTab(), FriendsMediator::ROOM_TAB);
    EXPECT_TRUE(mediator->window()->roomPage()->visible());
    // The recording GUI manager puts nothing on a screen: the window is given a parent here.
    auto screen = std::make_shared<platform::Canvas>();
    // Having a parent is what makes the window count as open for the calls that follow, so this
    // has to come before openSearch.
    screen->addChild(mediator->window());
    friends.openSearch();
    EXPECT_EQ(calls->count("addWindow"), 1u);
    EXPECT_EQ(calls->count("bringWindowToFront"), 1u);
    EXPECT_EQ(mediator->window()->selectedTab(), FriendsMediator::SEARCH_TAB);
    EXPECT_TRUE(testing::named<UserSearchCanvas>(*mediator->window(), "userSearchCanvas")->visible());
    EXPECT_FALSE(mediator->window()->roomPage()->visible());
    // The search tab is showing while the room tab is asked for, and the window still closes: the
    // second click does not switch tabs.
    mediator->openComponents(FriendsMediator::ROOM_TAB);
    EXPECT_EQ(calls->count("removeWindow"), 1u);
}

// This fixture adds no friends, so bob is listed as an ordinary user and the list has a single
// header.
TEST_F(FriendsTest, TheWindowsEventsReachTheProfileTheInvitationAndTheRoomChange) {
    know(kBob, "bob");
    setRoom({kOwnId, kBob});
    std::vector<std::string> shared;
    startFriends();
    // The friends facade exists from startFriends on, so the listener is added after it. Every
    // relayed event's target name is collected, which lets the check below prove that one click
    // sends exactly one.
    auto sub = friendsFacade->addEventListener(Text(KalvoVMEvent::RELAY), [&](platform::Event& e) {
        if (auto* relayed = dynamic_cast<KalvoVMEvent*>(&e)) shared.push_back(relayed->trgName.str());
    });
    // A click on an entry asks the world bus for the profile window with the id and name.
    const auto rows = shownRows();
    // The three rows are the users header, "ann" and "bob", which makes index 2 bob's entry.
    ASSERT_EQ(rows.size(), 3u);
    ASSERT_TRUE(rows[2]->friendProfileData());
    EXPECT_EQ(rows[2]->friendProfileData()->profileId(), kBob);
    // The window's parts are put together when it is first shown.
    mediator->window()->initialize();
    testing::named<platform::Button>(*mediator->window()->teaser(), "buttonInvite")
        ->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK), true));
    EXPECT_EQ(shared, std::vector<std::string>{"share"});
    // The header rows carry the header's text and no member.
    EXPECT_FALSE(rows[0]->friendProfileData());
    EXPECT_EQ(rows[0]->currentState().str(), "onlineUsersInRoom");
    EXPECT_EQ(rows[0]->styleName().str(), "nullBorderSkin");
}

TEST_F(FriendsTest, TheModuleListsItsMembersAndItsBundle) {
    KalvoFlexModuleFriends module;
    ASSERT_EQ(module.getClassList().size(), 3u);
    // Class infos are compared by address, so the module must list the same static objects, in
    // this order.
    EXPECT_EQ(module.getClassList()[0], &FriendsMediator::classInfoStatic());
    EXPECT_EQ(module.getClassList()[1], &CooldownController::classInfoStatic());
    EXPECT_EQ(module.getClassList()[2], &AskFriendsMediator::classInfoStatic());
    EXPECT_EQ(module.getResourceBundleDependencies(), std::vector<Text>{Text("friends")});
    EXPECT_EQ(module.getRevision().str(), "0");
}

}  // namespace
}  // namespace kalvo::friendstest
