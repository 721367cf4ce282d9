/*
 * Runs clients against one shared test world and checks what their windows show and what the
 * world's services were asked. A test prepares service replies first, then signs a client in,
 * enters the room, opens a window through a context's call proxy and polls with settle() until the
 * expected state appears. The lookup helpers return null while a context or mediator is not there
 * yet, so most waits can call them from the start. Since contexts are found through static calls,
 * the tests look at a given client's objects from inside that client's in() or settle(). The
 * fixture holds the world and two visitors, while the clients are locals of each test and so end
 * before it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/profile/UserProfileData.h"
#include "domain/Shared.gen.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "domain/profile/BaseProfile.api.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "module/alert/AlertContainerV2.h"
#include "module/alert/AlertsMediator.h"
#include "module/alert/providers/AlertView.h"
#include "module/friends/controller/FriendsMediator.h"
#include "module/friends/model/FriendsListHeader.h"
#include "module/friends/model/PageableSearchDataProvider.h"
#include "module/friends/view/FriendsItem.h"
#include "module/friends/view/FriendsListComponent.h"
#include "module/friends/view/FriendsTeaser.h"
#include "module/friends/view/UserSearchCanvas.h"
#include "module/guimanager/controller/GuiManager.h"
#include "module/guimanager/view/GuiContainer.h"
#include "module/guimanager/view/Toolbar.h"
#include "module/roomchooser2/RoomChooser.h"
#include "module/share/IncentivationMediator.h"
#include "module/share/IncentivationPanel.h"
#include "module/share/InvitationCanvas.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MouseEvent.h"
#include "platform/render/PngCodec.h"
#include "platform/render/Renderer.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextInput.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "support/client/Pointer.h"
#include "support/client/WorldClient.h"
#include "support/render/RenderSupport.h"
#include "support/ui/Named.h"
#include "support/world/RoomVisitor.h"
#include "support/world/TestWorld.h"
#include "support/world/WorldValues.h"
#include "support/world/services/Friendships.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/SearchService.h"
#include "support/world/services/SignOnService.h"
#include "uikit/view/controls/IconToggleButtonBar.h"
#include "uikit/view/controls/PageableDataList.h"
#include "uikit/view/images/LazyVIPImage.h"
#include "uikit/view/windows/TeaserPanel.h"

namespace kalvo::app {
namespace {

using testing::SmallWorld;
using Names = std::vector<std::string>;

// Links two steps: the sign-on service gets Bobba's reply under this token, and Bobba's client is
// then built with the same token. Smalla's clients are built without one.
constexpr const char* kBobbaToken = "bobba-sign-on-token";

// Pixels of the object's box on the screen: near the colour, or far from the box's first pixel
// (what is drawn on its background).
int pixelsOf(const platform::BitmapData& shot, const platform::DisplayObject& object, uint32_t color,
             bool ink = false) {
    // The object's own origin gives the top left corner in stage coordinates. Fractions are cut
    // off to reach whole pixels, so a corner at 12.7 starts at pixel 12.
    const auto at = object.localToGlobal({0, 0});
    const int x0 = static_cast<int>(at.x), y0 = static_cast<int>(at.y);
    // A corner outside the picture returns 0 before any pixel is read, the same result as a box
    // without matching pixels.
    if (x0 < 0 || y0 < 0 || x0 >= shot.width() || y0 >= shot.height()) return 0;
    // In ink mode the passed colour is overwritten by the corner pixel, so callers may pass
    // anything for it. The corner must show plain background for the count to mean drawn content.
    if (ink) color = shot.getPixel(x0, y0);
    // The distance is the largest difference in one of the three low bytes; the top byte is
    // ignored. For 0x102030 and 0x10204E it is 30, which is too far for a colour match (at most
    // 24) and too near for ink (above 80), so such a pixel counts in neither mode.
    auto distance = [](uint32_t a, uint32_t b) {
        int d = 0;
        for (int shift : {0, 8, 16}) d = std::max(d, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
        return d;
    };
    int n = 0;
    // Both loops stop at the picture's edge as well as the box's, so a box that reaches past the
    // right or bottom edge is counted only where it is visible.
    for (int y = y0; y < y0 + static_cast<int>(object.height()) && y < shot.height(); ++y)
        for (int x = x0; x < x0 + static_cast<int>(object.width()) && x < shot.width(); ++x)
            n += ink ? distance(shot.getPixel(x, y), color) > 80 : distance(shot.getPixel(x, y), color) <= 24;
    return n;
}

// The room chooser's mediator, once its context runs.
std::shared_ptr<RoomChooserMediator> roomChooser() {
    // Null while the context is not available or its mediator is not registered, which lets a test
    // ask "not open yet" and "open now" with the same expression.
    auto context = Contexts::available(contexts::RoomChooser);
    return context ? std::dynamic_pointer_cast<RoomChooserMediator>(
                         context->facade()->retrieveMediator(Text(RoomChooserMediator::NAME)))
                   : nullptr;
}

// The invitation panel of the share context, once it is made.
std::shared_ptr<IncentivationPanel> invitationPanel() {
    // A missing context and a missing mediator both end in null, so callers test the result before
    // asking whether the panel is on stage.
    auto context = Contexts::available(SmallWorld::kShareContext);
    auto mediator = context ? std::dynamic_pointer_cast<IncentivationMediator>(
                                  context->facade()->retrieveMediator(Text(IncentivationMediator::NAME)))
                            : nullptr;
    return mediator ? mediator->panel() : nullptr;
}

// Searches depth first and returns the first match, testing the object itself before its children.
// A null object, or one that is not a container, simply yields null, so the caller need not check
// what it passes in.
std::shared_ptr<AlertView> alertViewIn(const std::shared_ptr<platform::DisplayObject>& object) {
    if (auto view = std::dynamic_pointer_cast<AlertView>(object)) return view;
    auto container = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(object);
    for (int i = 0; container && i < container->numChildren(); ++i)
        if (auto view = alertViewIn(container->getChildAt(i))) return view;
    return nullptr;
}

// The alert of the friendship offer on the screen, once it shows.
std::shared_ptr<AlertView> offerAlert() {
    auto context = Contexts::available(contexts::Alert);
    auto alerts =
        context
            ? std::dynamic_pointer_cast<AlertsMediator>(context->facade()->retrieveMediator(Text(AlertsMediator::NAME)))
            : nullptr;
    // The mediator can exist before its container does, so both are checked before the envelopes
    // are walked.
    if (!alerts || !alerts->container()) return nullptr;
    for (const auto& envelope : alerts->container()->shownEnvelopes()) {
        // Other kinds of alert may be on the screen too; the type of the envelope's content picks
        // out the friendship offer.
        if (!envelope->content().as<FriendshipOfferMessage>()) continue;
        // An offer whose view is not found does not end the search: the loop goes on to the next
        // envelope, and a polling caller can try again.
        if (auto view = alertViewIn(alerts->container()->alertOf(*envelope))) return view;
    }
    return nullptr;
}

// Smalla's client with the friends window, opened as the toolbar's search opens it; Alice (a
// friend) and Carl stand in the start room.
class FriendsEndToEndTest : public ::testing::Test {
protected:
    // Both visitors are built from the room service of small, so they stand in the start room
    // before a test creates its first client.
    FriendsEndToEndTest()
        : alice(world, small.roomService(), SmallWorld::kStartRoom, SmallWorld::kAliceId, "Alice", 500, 300),
          carl(world, small.roomService(), SmallWorld::kStartRoom, SmallWorld::kCarlId, "Carl", 600, 300) {}

    // ASSERT_TRUE needs a function that returns void, and a failure leaves this helper with the
    // last room status in the message.
    static void enter(WorldClient& client) {
        ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
    }
    // Smalla's friends (Bobba, Alice, Cetta) in the own friend list.
    static void putFriendList(WorldClient& client) {
        client.in([] { SmallWorld::putFriendList(); });
    }
    // Only asks for the window; it does not wait for it. Tests follow it with a settle() on the
    // rows, the search requests or the window itself.
    static void open(WorldClient& client, bool search) {
        client.in([search] {
            // The flag is captured by value in both lambdas, so the callback stays valid even if
            // it runs after open() has returned. With no proxy in the list nothing is opened, and
            // the wait that follows in the test fails.
            Contexts::resolve({Text(SmallWorld::kFriendsContext)}, [search](const std::vector<Value>& proxies) {
                auto friends = proxies.empty() ? nullptr : proxies.front().as<CallProxy>();
                if (!friends) return;
                if (search)
                    friends->as<IFriends>().openSearch();
                else
                    friends->as<IFriends>().openFriendList();
            });
        });
    }
    // Takes no client as a parameter: the tests call it inside in() of the client whose window
    // they mean.
    static std::shared_ptr<FriendsMediator> mediator() {
        auto context = Contexts::available(SmallWorld::kFriendsContext);
        return context ? std::dynamic_pointer_cast<FriendsMediator>(
                             context->facade()->retrieveMediator(Text(FriendsMediator::NAME)))
                       : nullptr;
    }
    // The room list as its rows show it: "#" and a header's label, a member's name.
    static Names rows() {
        // Stays empty while the mediator is missing, which matches no expected list, so a settle()
        // on rows() keeps waiting.
        Names out;
        auto m = mediator();
        if (!m) return out;
        for (const auto& row : m->window()->roomRows()) {
            // The "#" keeps headers apart from members in one flat list, so a single comparison
            // checks grouping, order and names together.
            if (auto header = row->data().as<FriendsListHeader>()) {
                out.push_back("#" + header->label.str());
                continue;
            }
            // A row without a record or profile becomes "?" instead of a null access. It then
            // fails the comparison and can be seen in the joined failure message.
            auto record = row->friendProfileData();
            auto profile = record ? record->baseProfileInfo() : nullptr;
            out.push_back(profile ? profile->name().str() : "?");
        }
        return out;
    }

    testing::TestWorld world;  // outlives every client
    // Declaration order matters: small is built on world, and the visitors below use small's room
    // service. Destruction runs the other way, so the visitors go first and the world last.
    SmallWorld small{world};
    testing::RoomVisitor alice;
    testing::RoomVisitor carl;
};

TEST_F(FriendsEndToEndTest, TheRoomTabListsTheFriendUnderItsHeaderThenTheOthersByName) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    // Bobba and Cetta are in this list too, but they are not in the room and get no row. Only
    // Alice is both a friend and present.
    putFriendList(smalla);
    open(smalla, false);
    const Names expected{"#onlineFriendsInRoom", "Alice", "#onlineUsersInRoom", "Carl", "Smalla"};
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([] { return rows(); }) == expected; }))
        << testing::join(smalla.in([] { return rows(); }));
    // Runs once the rows are right, so the tab and teaser state are read from a filled window. The
    // teaser state differs from the NO_ONLINE_USERS state expected when Smalla is alone.
    smalla.in([] {
        auto window = mediator()->window();
        EXPECT_TRUE(window->onStage());
        EXPECT_EQ(window->selectedTab(), FriendsMediator::ROOM_TAB);
        EXPECT_EQ(window->userListTeaserState().str(), "none");
    });
}

TEST_F(FriendsEndToEndTest, TheSearchTabsFirstShowingSearchesByTheOwnProfileAndShowsAPageOfResults) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    open(smalla, true);
    // The test has typed nothing so far, so the request can only come from the window's own first
    // showing.
    ASSERT_TRUE(smalla.settle([&] { return !small.searchService().requests().empty(); }));
    // Copied out of the service's list, so the checks below do not depend on the list staying as
    // it is while more requests arrive.
    const auto request = small.searchService().requests().front();
    EXPECT_EQ(request.operation, "searchProfiles");
    EXPECT_TRUE(request.withPicOnly);
    EXPECT_EQ(request.page, 0);
    EXPECT_EQ(request.size, 10);
    // Waits for the first page to arrive before the next search starts, so that the result list
    // checked later belongs to the second search.
    ASSERT_TRUE(smalla.settle([&] {
        return smalla.in([] {
            auto m = mediator();
            return m && !m->searchDataProvider()->pagePending() && m->searchDataProvider()->hasSearched();
        });
    }));
    // A quick search by name finds every member of that name, ten a page.
    smalla.in([] {
        auto& view = *testing::named<UserSearchCanvas>(*mediator()->window(), "userSearchCanvas");
        // Set before doSearch(), which then sends "searchProfilesSortedByNick" where the first
        // showing sent "searchProfiles".
        view.setIsInsideAdvancedSearch(false);
        testing::named<platform::TextInput>(view, "nicknameSearchInput")->setText(Text("member"));
        view.doSearch();
    });
    // Two waits for two stages: the second request has reached the service, then its answer has
    // filled the list. The length of 10 is one full page.
    ASSERT_TRUE(smalla.settle([&] { return small.searchService().requests().size() == 2; }));
    ASSERT_TRUE(smalla.settle([&] {
        return smalla.in([] {
            return testing::named<PageableDataList>(*mediator()->window(), "userSearchCanvas/friendsList")
                       ->dataProvider()
                       ->length() == 10u;
        });
    }));
    EXPECT_EQ(small.searchService().requests()[1].operation, "searchProfilesSortedByNick");
    EXPECT_EQ(small.searchService().requests()[1].maxAge, 120);
}

TEST_F(FriendsEndToEndTest, AnInvitationMailIsSentByTheServerAndItsNoteShowsAfterThePreloader) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    smalla.in([] {
        Contexts::resolve({Text(SmallWorld::kShareContext)}, [](const std::vector<Value>& proxies) {
            if (auto share = proxies.empty() ? nullptr : proxies.front().as<CallProxy>())
                share->as<IIncentivation>().openInvitation();
        });
    });
    // Looked up anew at each use, because the panel does not exist until the share context has
    // been resolved and has made it.
    auto panel = [] { return invitationPanel(); };
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([&] { return panel() && panel()->onStage(); }); }));
    smalla.in([&] {
        auto p = panel();
        EXPECT_TRUE(testing::named<TeaserPanel>(*p, "teaserEmail")->visible());
        // No network is connected: its teaser is not offered.
        EXPECT_FALSE(testing::named<TeaserPanel>(*p, "teaserSocialNetwork")->visible());
        // The canvas is filled only after the e-mail teaser has been clicked, in the order a user
        // would go through the panel.
        p->emailClicked();
        testing::named<platform::TextInput>(*p->invitationCanvas(), "externEmail")->setText(Text("friend@example.com"));
        p->invitationCanvas()->message()->setText(Text("Come and see my room!"));
        p->invitationCanvas()->send();
    });
    // Checks the server's side first: one invitation, with the typed address and Smalla as the
    // caller. What the panel shows is checked separately below.
    ASSERT_TRUE(smalla.settle([&] { return small.profileService().invitations().size() == 1u; }));
    EXPECT_EQ(small.profileService().invitations()[0].address, "friend@example.com");
    EXPECT_EQ(small.profileService().invitations()[0].caller, SmallWorld::kUserId);
    // The mail is already with the service, yet the panel still shows "loading" after 1000. The
    // note is expected after 2000 more, 3000 in all.
    smalla.advance(1000);
    EXPECT_EQ(smalla.in([&] { return panel()->currentState().str(); }), "loading");
    smalla.advance(2000);
    EXPECT_EQ(smalla.in([&] { return panel()->invitationCanvas()->messageStyleName().str(); }),
              "greenBackgroundWithRoundedCorners");
}

TEST_F(FriendsEndToEndTest, AnEnteringClientIsInsertedInPlaceAmongTheUsers) {
    // The reply has to be in place before Bobba's client is built, since that client signs on with
    // this token.
    small.signOnService().setReply(
        kBobbaToken, testing::WorldReply::ok(testing::SignOnService::profile(SmallWorld::kBobbaId, "Bobba")));
    small.profileService().setUser({.id = SmallWorld::kBobbaId, .name = "Bobba"});
    WorldClient smalla(small, "smalla");
    enter(smalla);
    open(smalla, false);
    // Compares the complete list, so a row in the wrong place fails just as a missing one does.
    auto shows = [&](const Names& expected) {
        return smalla.settle([&] { return smalla.in([] { return rows(); }) == expected; });
    };
    // Smalla's friend list is not filled in this test, so Alice stands among the users and no
    // friends header appears.
    ASSERT_TRUE(shows({"#onlineUsersInRoom", "Alice", "Carl", "Smalla"}))
        << testing::join(smalla.in([] { return rows(); }));
    {
        WorldClient bobba(small, "bobba", kBobbaToken);
        enter(bobba);
        // Bobba arrives last but must appear between Alice and Carl, which an append at the end of
        // the list would not give.
        ASSERT_TRUE(shows({"#onlineUsersInRoom", "Alice", "Bobba", "Carl", "Smalla"}))
            << testing::join(smalla.in([] { return rows(); }));
    }
}

TEST_F(FriendsEndToEndTest, ALeavingFriendIsRemovedAndTheLastFriendTakesTheFriendsHeaderWithIt) {
    small.signOnService().setReply(
        kBobbaToken, testing::WorldReply::ok(testing::SignOnService::profile(SmallWorld::kBobbaId, "Bobba")));
    WorldClient smalla(small, "smalla");
    enter(smalla);
    // Bobba is in this list, so his row is expected below the friends header when he enters,
    // unlike in the test before.
    putFriendList(smalla);
    open(smalla, false);
    auto shows = [&](const Names& expected) {
        return smalla.settle([&] { return smalla.in([] { return rows(); }) == expected; });
    };
    ASSERT_TRUE(shows({"#onlineFriendsInRoom", "Alice", "#onlineUsersInRoom", "Carl", "Smalla"}))
        << testing::join(smalla.in([] { return rows(); }));
    {
        // The enclosing block sets how long this client lives: it is destroyed at the closing
        // brace, and that is what makes Bobba leave.
        WorldClient bobba(small, "bobba", kBobbaToken);
        enter(bobba);
        ASSERT_TRUE(shows({"#onlineFriendsInRoom", "Alice", "Bobba", "#onlineUsersInRoom", "Carl", "Smalla"}))
            << testing::join(smalla.in([] { return rows(); }));
    }
    // Bobba's client has closed and left the room: its row goes, the friends header stays for Alice.
    ASSERT_TRUE(shows({"#onlineFriendsInRoom", "Alice", "#onlineUsersInRoom", "Carl", "Smalla"}))
        << testing::join(smalla.in([] { return rows(); }));
    // The visitor Alice leaves too: with the last friend the header goes.
    alice.leave();
    // Carl and Smalla must keep their header and order while the whole group above them
    // disappears.
    ASSERT_TRUE(shows({"#onlineUsersInRoom", "Carl", "Smalla"})) << testing::join(smalla.in([] { return rows(); }));
}

TEST_F(FriendsEndToEndTest, AloneInTheRoomTheTeasersRoomButtonPressedWhereItShowsOpensTheRoomChooser) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    // The window is opened while others are still in the room, then both visitors leave and only
    // Smalla remains.
    open(smalla, false);
    alice.leave();
    carl.leave();
    // Kept outside the lambdas because the button found by the last poll is needed again for the
    // click.
    std::shared_ptr<platform::Button> change;
    ASSERT_TRUE(smalla.settle([&] {
        return smalla.in([&] {
            auto teaser = mediator()->window()->teaser();
            change = testing::named<platform::Button>(*teaser, "buttonRoomChange");
            // Laid out: the button shown within the teaser, which the room list follows.
            return mediator()->window()->userListTeaserState() == FriendsTeaser::NO_ONLINE_USERS && change &&
                   change->visible() && change->onStage() && change->width() > 20 && change->y() > 0 &&
                   change->y() + change->height() <= teaser->height();
        });
    }));
    // Makes sure the chooser is not open beforehand, so its appearance below can be put down to
    // the click.
    EXPECT_FALSE(smalla.in([] { return roomChooser() && roomChooser()->window()->onStage(); }));
    // The click gets a point on the screen instead of an event sent straight to the button, so the
    // button must really lie where the layout says.
    const auto at = smalla.in([&] { return Pointer::middleOf(*change); });
    Pointer{smalla}.click(at.x, at.y);
    ASSERT_TRUE(
        smalla.settle([&] { return smalla.in([] { return roomChooser() && roomChooser()->window()->onStage(); }); }));
}

TEST_F(FriendsEndToEndTest, BAcceptingAsFriendshipMovesBUnderTheFriendsHeaderOnAsList) {
    small.signOnService().setReply(
        kBobbaToken, testing::WorldReply::ok(testing::SignOnService::profile(SmallWorld::kBobbaId, "Bobba")));
    small.profileService().setUser({.id = SmallWorld::kBobbaId, .name = "Bobba"});
    // A reference, not a copy: the checks further down must see the offer and the friendship that
    // the clients bring about later.
    auto& friendships = small.profileService().friendships();
    for (int32_t id : {SmallWorld::kUserId, SmallWorld::kBobbaId, SmallWorld::kAliceId, SmallWorld::kCarlId})
        friendships.addUser(id, 1);
    // Here Smalla and Bobba start as strangers.
    friendships.unfriend(SmallWorld::kUserId, SmallWorld::kBobbaId);
    WorldClient smalla(small, "smalla");
    enter(smalla);
    WorldClient bobba(small, "bobba", kBobbaToken);
    enter(bobba);
    // The offer comes to Bobba pushed on his user channel, which a loaded machine may join late.
    ASSERT_TRUE(bobba.settleUserChannel(world, SmallWorld::kBobbaId));
    open(smalla, false);
    auto shows = [&](const Names& expected) {
        return smalla.settle([&] { return smalla.in([] { return rows(); }) == expected; });
    };
    ASSERT_TRUE(shows({"#onlineUsersInRoom", "Alice", "Bobba", "Carl", "Smalla"}))
        << testing::join(smalla.in([] { return rows(); }));
    // Finds the user of whichever client it runs in; calling it inside smalla.in() makes Smalla
    // the one who asks.
    auto user = [] { return Contexts::get(contexts::User)->as<IUserHost>().authUser(); };
    smalla.in([&] { user()->requestFriendship(SmallWorld::kBobbaId, Text("Hi"), true); });
    // The argument order is sender, then receiver. Waiting for the offer here separates a request
    // that was not sent from an alert that was not shown.
    ASSERT_TRUE(smalla.settle([&] { return friendships.hasOffer(SmallWorld::kUserId, SmallWorld::kBobbaId); }));
    // Bobba's client shows the offer's alert; Bobba clicks its "Accept".
    ASSERT_TRUE(bobba.settle([] { return offerAlert() != nullptr; }));
    // Safe to dereference because the wait above has just seen the alert.
    bobba.in([] { offerAlert()->clickButton(0); });
    ASSERT_TRUE(bobba.settle([&] { return friendships.areFriends(SmallWorld::kUserId, SmallWorld::kBobbaId); }));
    // Smalla's friend list was not filled by hand, so the new header and Bobba's move must come
    // from the accepted offer. Alice, also not a friend here, stays among the users.
    ASSERT_TRUE(shows({"#onlineFriendsInRoom", "Bobba", "#onlineUsersInRoom", "Alice", "Carl", "Smalla"}))
        << testing::join(smalla.in([] { return rows(); }));
}

TEST_F(FriendsEndToEndTest, TheToolbarsInviteAndTheFriendsWindowsInviteButtonOpenTheInvitation) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    // Used for both ways of opening; it accepts a panel that does not exist yet and simply keeps
    // waiting.
    auto onStage = [&] {
        return smalla.settle(
            [&] { return smalla.in([] { return invitationPanel() && invitationPanel()->onStage(); }); });
    };
    smalla.in([] {
        auto gui = std::dynamic_pointer_cast<GuiManager>(
            Contexts::get(contexts::GuiManager)->facade()->retrieveMediator(Text(GuiManager::NAME)));
        // ASSERT_TRUE returns from the lambda only, which is enough to keep the dispatch below
        // from using a null toolbar.
        ASSERT_TRUE(gui && gui->guiContainer()->toolbar);
        gui->guiContainer()->toolbar->dispatchEvent(
            std::make_shared<platform::Event>(Text(Toolbar::OPEN_INVITE), true));
    });
    ASSERT_TRUE(onStage());
    smalla.in(
        [] { invitationPanel()->dispatchEvent(std::make_shared<platform::Event>(Text(IncentivationPanel::CLOSE))); });
    // The panel must be gone before the second way is tried; otherwise the last check would pass
    // on the panel left over from the first.
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([] { return !invitationPanel()->onStage(); }); }));
    open(smalla, false);
    // The button is looked up in the window, so mediator and window have to be there first.
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([] { return mediator() && mediator()->window()->onStage(); }); }));
    smalla.in([] {
        testing::named<platform::Button>(*mediator()->window()->teaser(), "buttonInvite")
            ->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK), true));
    });
    ASSERT_TRUE(onStage());
}

TEST_F(FriendsEndToEndTest, TheFriendSynchronisationRunsAtSignOnAndItsEndLoadsThePromotions) {
    WorldClient smalla(small, "smalla");
    // The registry comes with the client's start, well before the sign-on.
    ASSERT_TRUE(smalla.settle([&] {
        // getInstance() throws until the registry exists. Turning the Error into false lets
        // settle() try again instead of ending the test.
        return smalla.in([] {
            try {
                Contexts::getInstance();
                return true;
            } catch (const Error&) {
                return false;
            }
        });
    }));
    // Shared with the callback by value: this local is destroyed before smalla, so a reference to
    // it could dangle if the callback ran while the client shuts down.
    auto started = std::make_shared<bool>(false);
    // Watching starts before the sign-on because the context may come and go quickly; polling for
    // its presence could miss it altogether.
    smalla.in(
        [started] { Contexts::watch(SmallWorld::kFriendSyncContext, [started](const auto&) { *started = true; }); });
    enter(smalla);
    // No network is connected: it ends at once, and the promotions (none here) are asked for.
    ASSERT_TRUE(smalla.settle([&] {
        // The started flag is needed because "context not there" is also true before the
        // synchronisation has begun. Only both together mean that it ran and ended.
        return *started && smalla.in([] { return !Contexts::has(SmallWorld::kFriendSyncContext); }) &&
               world.callCount("ProfileService", "getPromotions") >= 1;
    }));
}

TEST_F(FriendsEndToEndTest, TheRoomTabDrawsItsTabsWholeItsTwoHeadersAndAVipBadge) {
    // Set before the client starts, so the first profile it loads for Alice already carries the
    // status.
    small.profileService().setUser({.id = SmallWorld::kAliceId, .name = "Alice", .vipStatus = "GOLD_VIP"});
    WorldClient smalla(small, "smalla");
    enter(smalla);
    putFriendList(smalla);
    open(smalla, false);
    // The positions are used again below as row numbers: 0 and 2 are the headers, 1 is Alice, 3 is
    // Carl and 4 is Smalla.
    const Names expected{"#onlineFriendsInRoom", "Alice", "#onlineUsersInRoom", "Carl", "Smalla"};
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([] { return rows(); }) == expected; }))
        << testing::join(smalla.in([] { return rows(); }));
    // The row can show its name before the badge has its status, so matching rows alone are not
    // enough for taking the picture.
    ASSERT_TRUE(smalla.settle([&] {
        return smalla.in([] {
            return testing::named<LazyVIPImage>(*mediator()->window()->roomRows()[1], "vipImage")->vipStatus() ==
                   "GOLD_VIP";
        });
    }));
    smalla.advance(1000);
    // Both tab labels stand on one line, and the tabs fit in the bar: nothing to scroll to.
    smalla.in([] {
        const auto& bar = testing::named<IconToggleButtonBar>(*mediator()->window(), "toggleButtonBar");
        // Adds up the button widths: two of 90 would use 180 and need a bar at least that wide.
        double used = 0;
        for (const auto& button : bar->buttons()) {
            EXPECT_LE(button->height(), bar->height()) << button->label().str();
            used += button->width();
        }
        EXPECT_LE(used, bar->width());
    });
    platform::Renderer renderer;
    // All pixel counts below read this one picture, so they describe the same moment.
    auto shot = smalla.in([&] { return renderer.snapshot(*smalla.stage()); });
    platform::testing::keepScreenshot(*shot, "friends-room-tab");
    smalla.in([&] {
        const auto rowsShown = mediator()->window()->roomRows();
        // Both headers carry their text; the friend's row its gold badge, the others none.
        for (int header : {0, 2}) {
            SCOPED_TRACE(header);
            EXPECT_TRUE(testing::named<platform::Label>(*rowsShown[header], "headerLabel")->visible());
            // Ink mode, so the 0 is ignored. Visibility alone would also hold for an empty label;
            // more than 20 contrasting pixels show that text was drawn.
            EXPECT_GT(pixelsOf(*shot, *testing::named<platform::Label>(*rowsShown[header], "headerLabel"), 0, true),
                      20);
        }
        EXPECT_GT(pixelsOf(*shot, *testing::named<LazyVIPImage>(*rowsShown[1], "vipImage"), VipBadgeArt::GOLD_COLOR),
                  60);
        // Carl's row is the counterpart: his badge image exists by name as well, but no pixel in
        // its box may come within 24 of the gold.
        EXPECT_EQ(pixelsOf(*shot, *testing::named<LazyVIPImage>(*rowsShown[3], "vipImage"), VipBadgeArt::GOLD_COLOR),
                  0);
    });
}

}  // namespace
}  // namespace kalvo::app
