// The social side bar in the small world: Smalla, of level 30, signs on; the activation opens the
// bar at once and deletes itself, and the matches sub-view shows ten of the users the search
// service proposes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "domain/Messages.gen.h"
#include "domain/Shared.gen.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/services/ProfileService.gen.h"
#include "module/userStreamBar/controller/ActionBubbleMediator.h"
#include "module/userStreamBar/controller/UserStreamBarMediator.h"
#include "module/userStreamBar/model/ActionBubbleDescription.h"
#include "module/userStreamBar/model/MatchesData.h"
#include "module/userStreamBar/model/MatchesDataProxy.h"
#include "module/userStreamBar/model/TickerDataProxy.h"
#include "module/userStreamBar/view/ActionBubble.h"
#include "module/userStreamBar/view/BaseUserStreamBarRenderer.h"
#include "module/userStreamBar/view/TickerItemWrapper.h"
#include "module/userStreamBar/view/UserStreamBar.h"
#include "module/userStreamBar/view/UserStreamBarSubViewCanvas.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "platform/render/PngCodec.h"
#include "platform/ui/collections/ListCollectionView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/List.h"
#include "platform/value/Responder.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "support/client/WorldClient.h"
#include "support/render/RenderSupport.h"
#include "support/ui/Named.h"
#include "support/world/PlantedRoom.h"
#include "support/world/TestWorld.h"
#include "support/world/WorldValues.h"
#include "support/world/services/NotificationService.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/RoomManagementService.h"
#include "support/world/services/SearchService.h"
#include "support/world/services/SignOnService.h"

namespace kalvo::app {
namespace {

using testing::SearchService;
using testing::SmallWorld;
using testing::WorldReply;

constexpr const char* kBobToken = "bob-sign-on-token";
constexpr int32_t kAnn = SmallWorld::kUserId;
constexpr int32_t kBob = SmallWorld::kBobbaId;

class StreamBarEndToEndTest : public ::testing::Test {
protected:
    StreamBarEndToEndTest() {
        std::vector<int32_t> ids;
        for (int32_t id = 2001; id <= 2100; ++id) ids.push_back(id);
        small.searchService().setMatches(ids);
    }
    static std::shared_ptr<UserStreamBarMediator> bar() {
        auto context = Contexts::available(SmallWorld::kStreamBarContext);
        if (!context || !context->facade()) return nullptr;
        return std::dynamic_pointer_cast<UserStreamBarMediator>(
            context->facade()->retrieveMediator(Text(UserStreamBarMediator::NAME)));
    }
    // The shown matches' ids, top row first.
    static std::vector<int32_t> shownMatches() {
        std::vector<int32_t> ids;
        auto context = Contexts::available(SmallWorld::kStreamBarContext);
        if (!context || !context->facade()) return ids;
        auto data =
            std::dynamic_pointer_cast<MatchesDataProxy>(context->facade()->retrieveProxy(Text(MatchesDataProxy::NAME)));
        if (!data || !data->data()) return ids;
        for (const Value& v : data->data()->shownMatchesCollection()->items())
            if (auto match = v.as<MatchesItemWrapper>()) ids.push_back(static_cast<int32_t>(match->profileId()));
        return ids;
    }

    // The texts of a sub-view's rows in view, top first (a ticker row's text is html).
    static std::vector<std::string> rowTexts(int subView) {
        std::vector<std::string> texts;
        auto view = std::dynamic_pointer_cast<UserStreamBarListView>(bar()->view()->getChildAt(subView));
        if (!view) return texts;
        for (const auto& row : view->list()->visibleRenderers())
            if (auto label = std::dynamic_pointer_cast<platform::Label>(row))
                texts.push_back(label->htmlText().isNull() || label->htmlText().view().empty()
                                    ? label->text().str()
                                    : label->htmlText().str());
        return texts;
    }
    static bool hasRow(int subView, const std::string& part) {
        for (const auto& text : rowTexts(subView))
            if (text.find(part) != std::string::npos) return true;
        return false;
    }

    static std::shared_ptr<IContextFacade> barFacade() {
        auto context = Contexts::available(SmallWorld::kStreamBarContext);
        return context ? context->facade() : nullptr;
    }
    // The ticker's shown entries, newest first.
    static std::vector<std::shared_ptr<TickerItemWrapper>> tickerEntries() {
        std::vector<std::shared_ptr<TickerItemWrapper>> entries;
        auto f = barFacade();
        auto data =
            f ? std::dynamic_pointer_cast<TickerDataProxy>(f->retrieveProxy(Text(TickerDataProxy::NAME))) : nullptr;
        if (!data) return entries;
        for (const Value& v : data->tickerCollection()->toArray())
            if (auto entry = v.as<TickerItemWrapper>()) entries.push_back(entry);
        return entries;
    }
    static std::shared_ptr<platform::List> tickerList() {
        auto view = std::dynamic_pointer_cast<UserStreamBarListView>(bar()->view()->getChildAt(0));
        return view ? view->list() : nullptr;
    }
    static std::shared_ptr<ActionBubbleMediator> bubbleOwner() {
        auto f = barFacade();
        return f ? std::dynamic_pointer_cast<ActionBubbleMediator>(f->retrieveMediator(Text(IActionBubbleOwner::NAME)))
                 : nullptr;
    }
    // The pointer rests on a row of the ticker's list: its bubble shows.
    static void restOn(WorldClient& client, int row) {
        auto renderer = client.in([&] { return tickerList()->indexToItemRenderer(row); });
        ASSERT_TRUE(renderer);
        client.in([&] {
            renderer->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::ROLL_OVER)));
        });
        client.advance(BaseUserStreamBarRenderer::STAY_OVER_MS + 20);
        ASSERT_TRUE(client.in([] { return bubbleOwner() && bubbleOwner()->isBubbleShown(); }));
    }

    testing::TestWorld world;  // outlives every client
    SmallWorld small{world, SmallWorld::Options{.streamBar = true}};
};

TEST_F(StreamBarEndToEndTest, TheActivationOpensTheBarAtOnceAndTheMatchesShowTenProposedUsers) {
    WorldClient smalla(small, "smalla");
    ASSERT_TRUE(smalla.settle([&] { return smalla.roomStatus() == "roomEntered"; })) << smalla.roomStatus();
    ASSERT_TRUE(smalla.settle([&] {
        auto b = bar();
        return b && b->view() && b->view()->parentRaw() != nullptr;
    }));
    // Its one interest met, the activation's context is gone.
    EXPECT_TRUE(smalla.settle([&] { return !Contexts::has(SmallWorld::kStreamBarActivationContext); }));
    // The bar stacks the three sub-views.
    EXPECT_EQ(smalla.in([&] { return bar()->view()->numChildren(); }), 3);
    ASSERT_TRUE(smalla.settle([&] { return shownMatches().size() == 10; }));
    const auto shown = smalla.in([&] { return shownMatches(); });
    EXPECT_EQ(shown.front(), 2010);
    EXPECT_EQ(shown.back(), 2001);
    // A pool of 90: no second request.
    smalla.advance(1000);
    EXPECT_EQ(small.searchService().tokens(), std::vector<std::string>{""});
}

// The run's second user signs on beside the proposed users: her side bar proposes the others,
// never herself.
TEST_F(StreamBarEndToEndTest, NobodyIsProposedToHerself) {
    small.plantSecondUser();
    small.searchService().setMatches({1003, SmallWorld::kSecondUserId, 1005});
    WorldClient dora(small, "dora", SmallWorld::kSecondSignOnToken);
    ASSERT_TRUE(dora.settle([&] { return dora.roomStatus() == "roomEntered"; })) << dora.roomStatus();
    ASSERT_TRUE(dora.settle([&] { return dora.in([] { return shownMatches().size() == 2; }); }));
    auto shown = dora.in([] { return shownMatches(); });
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<int32_t>{1003, 1005}));
}

// As the run shows it: Bobba, her friend, visited her room; Carl is proposed. The bar stands at the
// screen's right edge, clear of the chat at the left, its headers and rows filled once the
// side bar's texts and the users' profiles have arrived after the bar was built.
TEST_F(StreamBarEndToEndTest, TheBarStandsAtTheRightEdgeAndItsRowsSayWhoDidWhat) {
    small.profileService().setUser({.id = SmallWorld::kBobbaId, .name = "Bobba"});
    small.profileService().setUser({.id = 1003, .name = "Carl"});
    small.searchService().setMatches({SmallWorld::kBobbaId, 1003});
    small.profileService().setTraces({{SmallWorld::kBobbaId, 1.0e12}}, {});
    small.notificationService().store(SmallWorld::kUserId, "FRIENDSHIP_1002",
                                      testing::typedObject("com.kalvo.domain.FriendshipOfferAcceptanceMessage",
                                                           {{"profileId", Value(SmallWorld::kBobbaId)},
                                                            {"friendshipAcceptorId", Value(SmallWorld::kBobbaId)},
                                                            {"level", Value(12)}}),
                                      1.6e12);
    WorldClient smalla(small, "smalla");
    ASSERT_TRUE(smalla.settle([&] { return smalla.roomStatus() == "roomEntered"; })) << smalla.roomStatus();
    ASSERT_TRUE(smalla.settle([&] {
        auto b = bar();
        return b && b->view() && b->view()->parentRaw() != nullptr;
    }));
    ASSERT_TRUE(smalla.settle([&] {
        return hasRow(0, "Bobba has visited one of your rooms") && hasRow(1, "Bobba") && hasRow(2, "Carl");
    })) << smalla.in([] { return rowTexts(0).size() + 10 * rowTexts(1).size() + 100 * rowTexts(2).size(); });
    smalla.in([&] {
        auto& view = *bar()->view();
        const double stageWidth = smalla.stage()->stageWidth();
        const auto left = view.localToGlobal({0, 0});
        EXPECT_DOUBLE_EQ(left.x + view.width(), stageWidth);
        EXPECT_DOUBLE_EQ(view.width(), UserStreamBar::BROUGHT_IN_WIDTH);
        EXPECT_DOUBLE_EQ(left.y, UserStreamBar::TOP_MARGIN);
        EXPECT_DOUBLE_EQ(left.y + view.height(), smalla.stage()->stageHeight() - UserStreamBar::BOTTOM_MARGIN);
        // The sub-views take the bar's width: nothing scrolls sideways.
        for (int i = 0; i < view.numChildren(); ++i) {
            auto sub = std::dynamic_pointer_cast<UserStreamBarListView>(view.getChildAt(i));
            ASSERT_TRUE(sub);
            EXPECT_DOUBLE_EQ(sub->width(), view.width());
            EXPECT_FALSE(sub->title()->text().view().empty()) << i;
        }
        // Bobba, now a friend, is no longer proposed.
        EXPECT_FALSE(hasRow(2, "Bobba"));
    });
}

// Two clients: Bob enters Ann's empty room while she stands in the start room. Her ticker shows
// his visit on top, new, and brings it into view; what came with the first loads is not new.
// Resting on the row shows his bubble beside it; blacklisting Bob hides his rows and they no
// longer count, taking him off shows them again.
TEST_F(StreamBarEndToEndTest, BobsVisitOfAnnsEmptyRoomTopsHerTickerNewAndInView) {
    const std::string annsRoom = "0-" + std::to_string(kAnn) + "-0";
    {
        testing::PlantedRoom room;
        room.info = {.isrn = annsRoom, .name = "Ann's room", .owner = kAnn, .totalUserCount = 0};
        testing::plantRoom(world, small.roomManagementService(), small.repositoryService(), room);
    }
    small.signOnService().setReply(kBobToken, WorldReply::ok(testing::SignOnService::profile(kBob, "Bob")));
    small.profileService().setUser({.id = kBob, .name = "Bob"});
    // What the first loads bring: Bob's message notice, and enough old visits that the list scrolls.
    small.notificationService().store(kAnn, "CONVERSATION_1002",
                                      testing::typedObject("com.kalvo.domain.MessageNotification",
                                                           {{"profileId", Value(kBob)}, {"lastReadId", Value(0)}}),
                                      1.5e12);
    std::vector<testing::ProfileService::Visit> visits;
    for (int32_t i = 0; i < 20; ++i) {
        small.profileService().setUser({.id = 3000 + i, .name = "Visitor " + std::to_string(i)});
        visits.push_back({3000 + i, 1.0e12 + i});
    }
    small.profileService().setTraces(visits, {});

    WorldClient ann(small, "smalla");
    ASSERT_TRUE(ann.settle([&] { return ann.roomStatus() == "roomEntered"; })) << ann.roomStatus();
    ASSERT_TRUE(ann.settle([&] {
        const auto entries = tickerEntries();
        return entries.size() == 21 && bar()->view()->parentRaw() && tickerList()->maxVerticalScrollPosition() > 3;
    })) << ann.in([] { return tickerEntries().size(); });
    EXPECT_TRUE(ann.in([] {
        for (const auto& e : tickerEntries())
            if (e->isNew()) return false;
        return true;
    })) << "the first loads bring nothing new";
    ann.in([] { tickerList()->setVerticalScrollPosition(3); });

    WorldClient bob(small, "bob", kBobToken);
    ASSERT_TRUE(bob.settle([&] { return bob.roomStatus() == "roomEntered"; })) << bob.roomStatus();
    bob.in([&] {
        Contexts::available(SmallWorld::kWorldContext)->as<IWorldController>().requestRoomChange(Text(annsRoom), true);
    });
    ASSERT_TRUE(ann.settle([&] {
        bob.advance(20);
        const auto entries = tickerEntries();
        return entries.size() == 22 && entries.front()->profileId() == static_cast<uint32_t>(kBob);
    })) << "Ann's ticker heard of no visit";
    ann.in([] {
        const auto top = tickerEntries().front();
        EXPECT_TRUE(top->isNew());
        EXPECT_TRUE(std::dynamic_pointer_cast<UserRoomEnteredMessage>(top->content()));
        EXPECT_EQ(tickerList()->verticalScrollPosition(), 0) << "the newest row comes into view";
    });
    ASSERT_TRUE(ann.settle([] { return hasRow(0, "Bob has visited one of your rooms"); }));
    EXPECT_EQ(ann.in([] { return rowTexts(0).front(); }), "Bob has visited one of your rooms");

    // The bubble beside the row, the visit's text in it.
    restOn(ann, 0);
    ann.advance(300);
    ann.in([&] {
        auto bubble = bubbleOwner()->bubble();
        auto row = tickerList()->indexToItemRenderer(0);
        const auto rowCorner = row->localToGlobal({0, 0});
        const auto corner = bubble->localToGlobal({0, 0});
        // At the size it shows: the pop-up layer magnifies the bubble.
        const double shownWidth = bubble->width() * bubble->scaleX();
        // Its place is cut to whole pixels.
        EXPECT_NEAR(corner.x + shownWidth, std::floor(rowCorner.x), 1) << "left of the row";
        EXPECT_DOUBLE_EQ(corner.y, std::floor(rowCorner.y)) << "level with it";
        EXPECT_EQ(bubble->bubbleDescription()->profileId(), kBob);
        EXPECT_NE(testing::named<platform::Label>(*bubble, "nameText")->htmlText().str().find("Bob"),
                  std::string::npos);
        platform::BitmapData shot(ann.stage()->stageWidth(), ann.stage()->stageHeight(), false, 0xFF000000);
        shot.draw(*ann.stage());
        platform::testing::keepScreenshot(shot, "stream-bar-bubble");
        // The bubble's card is drawn where it stands: its middle is no longer the room.
        const auto middle = shot.getPixel(static_cast<int>(corner.x + shownWidth / 2),
                                          static_cast<int>(corner.y + bubble->height() / 2));
        const auto room = shot.getPixel(static_cast<int>(corner.x) - 40, static_cast<int>(corner.y + 20));
        EXPECT_NE(middle, room);
    });
    // While the bubble shows, a new row leaves the list where the user put it.
    ann.in([] {
        tickerList()->setVerticalScrollPosition(2);
        EXPECT_FALSE(bubbleOwner()->isBubbleShown()) << "scrolling closes the bubble";
    });
    ann.advance(100);  // the rows in view take their new items
    restOn(ann, 2);
    ann.in([] {
        auto office = IMessagingPostOffice::Stub(Contexts::get(contexts::Alert));
        auto notice = std::make_shared<MessageNotification>();
        notice->setProfileId(3005);
        office.addNotificationEnvelope(office.createNotificationEnvelope(notice));
    });
    ASSERT_TRUE(ann.settle([] { return tickerEntries().size() == 23; }));
    EXPECT_EQ(ann.in([] { return tickerList()->verticalScrollPosition(); }), 2);

    // Blacklisted through the profile service, Bob's rows are hidden and uncounted; taken off,
    // they come back.
    auto blacklist = [&](bool add) {
        ann.in([add] {
            auto service = std::dynamic_pointer_cast<ProfileService>(
                IRPCManager::Stub(Contexts::get(contexts::RPCManager)).getRemoteService(Text("ProfileService")));
            ASSERT_TRUE(service);
            auto ignore = platform::makeResponder([](const Value&) {}, [](const Value&) {});
            if (add)
                service->addToBlackList(ignore, kBob);
            else
                service->removeFromBlackList(ignore, kBob);
        });
    };
    blacklist(true);
    ASSERT_TRUE(ann.settle([] { return tickerEntries().size() == 21; })) << "his visit and his message hidden";
    ann.in([] {
        for (const auto& e : tickerEntries()) EXPECT_NE(e->profileId(), static_cast<uint32_t>(kBob));
    });
    blacklist(false);
    ASSERT_TRUE(ann.settle([] { return tickerEntries().size() == 23; }));
    EXPECT_EQ(ann.in([] {
        int bobs = 0;
        for (const auto& e : tickerEntries()) bobs += e->profileId() == static_cast<uint32_t>(kBob);
        return bobs;
    }),
              2);
}

// Below the second level and starting in her own (private) room, Smalla has no bar: the
// activation waits until she enters a public room, then opens it and deletes its context.
TEST_F(StreamBarEndToEndTest, InAPrivateRoomBelowTheSecondLevelTheActivationWaitsForAPublicRoom) {
    WorldClient smalla(small, "smalla", SmallWorld::kSignOnToken, true, SmallWorld::kUserRoom);
    ASSERT_TRUE(smalla.settle([&] {
        return smalla.roomStatus() == "roomEntered" &&
               smalla.hasContext(std::string(contexts::WorldRoom) + std::string(SmallWorld::kUserRoom));
    })) << smalla.roomStatus();
    ASSERT_TRUE(smalla.settle([&] { return smalla.hasContext(SmallWorld::kStreamBarActivationContext); }));
    smalla.advance(3000);
    EXPECT_TRUE(smalla.hasContext(SmallWorld::kStreamBarActivationContext)) << "still waiting";
    EXPECT_FALSE(smalla.in([] {
        auto b = bar();
        return b && b->view() && b->view()->parentRaw() != nullptr;
    })) << "no bar in a private room at level 1";

    smalla.in([] {
        Contexts::available(SmallWorld::kWorldContext)
            ->as<IWorldController>()
            .requestRoomChange(Text(SmallWorld::kStartRoom), true);
    });
    ASSERT_TRUE(smalla.settle([&] {
        auto b = bar();
        return b && b->view() && b->view()->parentRaw() != nullptr;
    })) << "the public room opened no bar";
    EXPECT_TRUE(smalla.settle([&] { return !smalla.hasContext(SmallWorld::kStreamBarActivationContext); }));
}

}  // namespace
}  // namespace kalvo::app
