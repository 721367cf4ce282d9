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
#include "support/client/WorldClient.h"
#include "support/world/TestWorld.h"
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

}  // namespace
}  // namespace kalvo::app
