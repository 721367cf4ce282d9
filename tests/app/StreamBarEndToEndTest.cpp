// The social side bar in the small world: Smalla, of level 30, signs on; the activation opens the
// bar at once and deletes itself, and the matches sub-view shows ten of the users the search
// service proposes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "core/context/Contexts.h"
#include "core/mvc/IContextFacade.h"
#include "module/userStreamBar/MatchesData.h"
#include "module/userStreamBar/MatchesDataProxy.h"
#include "module/userStreamBar/UserStreamBar.h"
#include "module/userStreamBar/UserStreamBarMediator.h"
#include "module/userStreamBar/UserStreamBarSubViewCanvas.h"
#include "platform/display/Stage.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/List.h"
#include "support/client/WorldClient.h"
#include "support/world/TestWorld.h"
#include "support/world/WorldValues.h"
#include "support/world/services/NotificationService.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/SearchService.h"

namespace kalvo::app {
namespace {

using testing::SearchService;
using testing::SmallWorld;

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

}  // namespace
}  // namespace kalvo::app
