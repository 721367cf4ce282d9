#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/context/Contexts.h"
#include "core/mvc/IContextFacade.h"
#include "domain/Shared.gen.h"
#include "module/highscore/HighscoreProxy.h"
#include "module/highscore/HighscoreServerData.h"
#include "support/client/WorldClient.h"
#include "support/world/TestWorld.h"
#include "support/world/services/GamingService.h"

namespace kalvo::app {
namespace {

using testing::GamingService;
using testing::SmallWorld;

// Smalla's client with the world rankings: the context is loaded on first use, and its start asks
// for the daily fame-points list.
class HighscoreEndToEndTest : public ::testing::Test {
protected:
    static void enter(WorldClient& client) {
        ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
    }
    static void open(WorldClient& client, const char* category = nullptr, const char* period = nullptr) {
        client.in([&] {
            const Text c = category ? Text(category) : Text();
            const Text p = period ? Text(period) : Text();
            Contexts::resolve({Text(SmallWorld::kHighscoreContext)}, [c, p](const std::vector<Value>& proxies) {
                if (auto highscore = proxies.empty() ? nullptr : proxies.front().as<CallProxy>())
                    highscore->as<IHighscore>().openHighscore(c, p);
            });
        });
    }
    static std::shared_ptr<HighscoreProxy> model() {
        auto context = Contexts::available(SmallWorld::kHighscoreContext);
        if (!context) return nullptr;
        return std::dynamic_pointer_cast<HighscoreProxy>(context->facade()->retrieveProxy(Text(HighscoreProxy::NAME)));
    }
    // "CATEGORY_PERIOD own-rank top-score" of the list shown, empty while none is.
    static std::string shown(WorldClient& client) {
        return client.in([] {
            auto m = model();
            if (!m || !m->actualData() || m->isLoadingData()) return std::string();
            auto data = m->actualData();
            const std::string own = data->userScoreEntry ? std::to_string(data->userScoreEntry->rank()) : "-";
            const std::string top =
                data->top500Entries.empty() ? "-" : std::to_string(static_cast<int>(data->top500Entries[0]->score()));
            return m->currentCategory()->val().str() + "_" + m->currentPeriod()->val().str() + " " + own + " " + top;
        });
    }
    int calls() const { return world.callCount(GamingService::destination, "getHighscores"); }

    testing::TestWorld world;  // outlives every client
    SmallWorld small{world};
};

TEST_F(HighscoreEndToEndTest, TheFirstOpeningAsksOnceAndSwitchingBackBeforeTheUpdateAsksNoMore) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    open(smalla);
    ASSERT_TRUE(smalla.settle([&] { return shown(smalla) == "FAME_POINTS_DAILY 3 500"; })) << shown(smalla);
    EXPECT_EQ(calls(), 1);

    open(smalla, "LEVEL");  // keeps the period
    ASSERT_TRUE(smalla.settle([&] { return shown(smalla) == "LEVEL_DAILY 3 500"; })) << shown(smalla);
    open(smalla, "", "WEEKLY");  // a period alone only shows the window
    smalla.advance(100);
    EXPECT_EQ(shown(smalla), "LEVEL_DAILY 3 500");
    open(smalla, "FAME_POINTS", "ALLTIME");
    ASSERT_TRUE(smalla.settle([&] { return shown(smalla) == "FAME_POINTS_ALLTIME - 5000"; })) << shown(smalla);
    EXPECT_EQ(calls(), 3);
    open(smalla, "FAME_POINTS", "DAILY");  // still fresh: from the cache
    ASSERT_TRUE(smalla.settle([&] { return shown(smalla) == "FAME_POINTS_DAILY 3 500"; })) << shown(smalla);
    EXPECT_EQ(calls(), 3);
}

TEST_F(HighscoreEndToEndTest, ALateReplyForAListNoLongerSelectedIsDropped) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    open(smalla);
    ASSERT_TRUE(smalla.settle([&] { return shown(smalla) == "FAME_POINTS_DAILY 3 500"; })) << shown(smalla);
    small.gamingService().hold("LEVEL", "WEEKLY");
    open(smalla, "LEVEL", "WEEKLY");
    ASSERT_TRUE(smalla.settle([&] { return world.waitingCount(GamingService::holdKey("LEVEL", "WEEKLY")) == 1; }));
    open(smalla, "DIMES", "ALLTIME");
    ASSERT_TRUE(smalla.settle([&] { return shown(smalla) == "DIMES_ALLTIME - 5000"; })) << shown(smalla);
    world.release(GamingService::holdKey("LEVEL", "WEEKLY"));
    smalla.advance(500);
    EXPECT_EQ(shown(smalla), "DIMES_ALLTIME - 5000");
    small.gamingService().hold("LEVEL", "WEEKLY", false);
    open(smalla, "LEVEL", "WEEKLY");  // its reply was dropped: asked again
    ASSERT_TRUE(smalla.settle([&] { return shown(smalla) == "LEVEL_WEEKLY 3 500"; })) << shown(smalla);
    EXPECT_EQ(calls(), 4);
}

}  // namespace
}  // namespace kalvo::app
