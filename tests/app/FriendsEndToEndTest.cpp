#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/context/Contexts.h"
#include "core/mvc/IContextFacade.h"
#include "core/profile/UserProfileData.h"
#include "domain/profile/BaseProfile.api.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "module/friends/data/FriendsListHeader.h"
#include "module/friends/data/PageableSearchDataProvider.h"
#include "module/friends/flex/FriendsItem.h"
#include "module/friends/flex/FriendsListComponent.h"
#include "module/friends/flex/UserSearchCanvas.h"
#include "module/friends/view/FriendsMediator.h"
#include "module/share/IncentivationMediator.h"
#include "module/share/IncentivationPanel.h"
#include "module/share/InvitationCanvas.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextInput.h"
#include "support/client/WorldClient.h"
#include "support/world/RoomVisitor.h"
#include "support/world/TestWorld.h"
#include "support/world/WorldValues.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/SearchService.h"
#include "uikit/PageableDataList.h"
#include "uikit/TeaserPanel.h"

namespace kalvo::app {
namespace {

using testing::SmallWorld;
using Names = std::vector<std::string>;

// Smalla's client with the friends window, opened as the toolbar's search opens it; Alice (a
// friend) and Carl stand in the start room.
class FriendsEndToEndTest : public ::testing::Test {
protected:
    FriendsEndToEndTest()
        : alice(world, small.roomService(), SmallWorld::kStartRoom, SmallWorld::kAliceId, "Alice", 500, 300),
          carl(world, small.roomService(), SmallWorld::kStartRoom, SmallWorld::kCarlId, "Carl", 600, 300) {}

    static void enter(WorldClient& client) {
        ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
    }
    // Alice becomes a friend of the own user's friend list, as the user data keeps it.
    static void befriendAlice(WorldClient& client) {
        client.in([] {
            auto profile = Contexts::get("com.kalvo::User")->as<IUserHost>().authUser()->profile();
            auto entry = std::make_shared<SocialNetworkFriendInfo>();
            entry->setProfileId(SmallWorld::kAliceId);
            entry->setIsKalvoFriend(true);
            profile->socialNetworkFriendInfos()->addItem(Value(std::static_pointer_cast<Object>(entry)));
        });
    }
    static void open(WorldClient& client, bool search) {
        client.in([search] {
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
    static std::shared_ptr<FriendsMediator> mediator() {
        auto context = Contexts::available(SmallWorld::kFriendsContext);
        return context ? std::dynamic_pointer_cast<FriendsMediator>(
                             context->facade()->retrieveMediator(Text(FriendsMediator::NAME)))
                       : nullptr;
    }
    // The room list as its rows show it: "#" and a header's label, a member's name.
    static Names rows() {
        Names out;
        auto m = mediator();
        if (!m) return out;
        for (const auto& row : m->window()->roomRows()) {
            if (auto header = row->data().as<FriendsListHeader>()) {
                out.push_back("#" + header->label.str());
                continue;
            }
            auto record = row->friendProfileData();
            auto profile = record ? record->baseProfileInfo() : nullptr;
            out.push_back(profile ? profile->name().str() : "?");
        }
        return out;
    }

    testing::TestWorld world;  // outlives every client
    SmallWorld small{world};
    testing::RoomVisitor alice;
    testing::RoomVisitor carl;
};

TEST_F(FriendsEndToEndTest, TheRoomTabListsTheFriendUnderItsHeaderThenTheOthersByName) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    befriendAlice(smalla);
    open(smalla, false);
    const Names expected{"#onlineFriendsInRoom", "Alice", "#onlineUsersInRoom", "Carl", "Smalla"};
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([] { return rows(); }) == expected; }))
        << testing::join(smalla.in([] { return rows(); }));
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
    ASSERT_TRUE(smalla.settle([&] { return !small.searchService().requests().empty(); }));
    const auto request = small.searchService().requests().front();
    EXPECT_EQ(request.operation, "searchProfiles");
    EXPECT_TRUE(request.withPicOnly);
    EXPECT_EQ(request.page, 0);
    EXPECT_EQ(request.size, 10);
    ASSERT_TRUE(smalla.settle([&] {
        return smalla.in([] {
            auto m = mediator();
            return m && !m->searchDataProvider()->pagePending() && m->searchDataProvider()->hasSearched();
        });
    }));
    // A quick search by name finds every member of that name, ten a page.
    smalla.in([] {
        auto& view = *mediator()->window()->searchView();
        view.setIsInsideAdvancedSearch(false);
        view.nicknameSearchInput()->setText(Text("member"));
        view.doSearch();
    });
    ASSERT_TRUE(smalla.settle([&] { return small.searchService().requests().size() == 2; }));
    ASSERT_TRUE(smalla.settle([&] {
        return smalla.in(
            [] { return mediator()->window()->searchView()->friendsList()->dataProvider()->length() == 10u; });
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
    auto panel = [] {
        auto context = Contexts::available(SmallWorld::kShareContext);
        auto mediator = context ? std::dynamic_pointer_cast<IncentivationMediator>(
                                      context->facade()->retrieveMediator(Text(IncentivationMediator::NAME)))
                                : nullptr;
        return mediator ? mediator->panel() : nullptr;
    };
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([&] { return panel() && panel()->onStage(); }); }));
    smalla.in([&] {
        auto p = panel();
        EXPECT_TRUE(p->teaserEmail()->visible());
        // No network is connected: its teaser is not offered.
        EXPECT_FALSE(p->teaserSocialNetwork()->visible());
        p->emailClicked();
        p->invitationCanvas()->externEmail()->setText(Text("friend@example.com"));
        p->invitationCanvas()->message()->setText(Text("Come and see my room!"));
        p->invitationCanvas()->send();
    });
    ASSERT_TRUE(smalla.settle([&] { return small.profileService().invitations().size() == 1u; }));
    EXPECT_EQ(small.profileService().invitations()[0].address, "friend@example.com");
    EXPECT_EQ(small.profileService().invitations()[0].caller, SmallWorld::kUserId);
    smalla.advance(1000);
    EXPECT_EQ(smalla.in([&] { return panel()->currentState().str(); }), "loading");
    smalla.advance(2000);
    EXPECT_EQ(smalla.in([&] { return panel()->invitationCanvas()->messageStyleName().str(); }),
              "greenBackgroundWithRoundedCorners");
}

}  // namespace
}  // namespace kalvo::app
