/*
 * Runs the rankings window in a client against the gaming service of the small world, covering the
 * cache, late replies, hints, rows, scrolling, the countdown and the tabs. A test sets the lists
 * it needs, signs on with enter(), asks for a category and period with open(), and waits on
 * shown() or showing() before it reads anything. The chosen pair and its data live in the
 * HighscoreProxy, from which shown() reads, while showing() also waits for the window's rows.
 * calls() counts the requests that reached the world, which is how a cached list is told from a
 * fetched one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "domain/Shared.gen.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "module/highscore/HighscoreMediator.h"
#include "module/highscore/HighscoreProxy.h"
#include "module/highscore/HighscoreRankItemRenderer.h"
#include "module/highscore/HighscoreServerData.h"
#include "module/highscore/HighscoreWindow.h"
#include "platform/display/MouseEvent.h"
#include "platform/render/Renderer.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/List.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "support/client/WorldClient.h"
#include "support/ui/Named.h"
#include "support/world/TestWorld.h"
#include "support/world/services/FunctionalItemShop.h"
#include "support/world/services/GamingService.h"
#include "uikit/view/controls/IconToggleButtonBar.h"
#include "uikit/view/controls/ToggleButtonBarRemindingSelection.h"
#include "uikit/view/images/RankingArt.h"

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
            // An argument left out is handed on as a default-made Text. With both left out, the
            // first opening shows FAME_POINTS_DAILY.
            const Text c = category ? Text(category) : Text();
            const Text p = period ? Text(period) : Text();
            // The context may still have to load, so the callback can run after open() has
            // returned. It therefore holds c and p by value, and callers have to wait for the
            // result with shown() or showing().
            Contexts::resolve({Text(SmallWorld::kHighscoreContext)}, [c, p](const std::vector<Value>& proxies) {
                if (auto highscore = proxies.empty() ? nullptr : proxies.front().as<CallProxy>())
                    highscore->as<IHighscore>().openHighscore(c, p);
            });
        });
    }
    // Only looks the context up and never loads it: null until an open() has brought it in.
    static std::shared_ptr<HighscoreProxy> model() {
        auto context = Contexts::available(SmallWorld::kHighscoreContext);
        if (!context) return nullptr;
        return std::dynamic_pointer_cast<HighscoreProxy>(context->facade()->retrieveProxy(Text(HighscoreProxy::NAME)));
    }
    // "CATEGORY_PERIOD own-rank top-score" of the list shown, empty while none is.
    static std::string shown(WorldClient& client) {
        return client.in([] {
            auto m = model();
            // While a list is loading the result is empty, so a wait cannot be met by the data of
            // the list before it.
            if (!m || !m->actualData() || m->isLoadingData()) return std::string();
            auto data = m->actualData();
            // "FAME_POINTS_DAILY 3 500" means own rank 3 and a best score of 500; "DIMES_ALLTIME -
            // 5000" means that the user has no entry in the list.
            const std::string own = data->userScoreEntry ? std::to_string(data->userScoreEntry->rank()) : "-";
            const std::string top =
                data->top500Entries.empty() ? "-" : std::to_string(static_cast<int>(data->top500Entries[0]->score()));
            return m->currentCategory()->val().str() + "_" + m->currentPeriod()->val().str() + " " + own + " " + top;
        });
    }
    // Counts from the start of the test and over all lists, including the request made when the
    // context starts.
    int calls() const { return world.callCount(GamingService::destination, "getHighscores"); }
    static std::shared_ptr<HighscoreWindow> window() {
        auto context = Contexts::available(SmallWorld::kHighscoreContext);
        auto mediator = context ? std::dynamic_pointer_cast<HighscoreMediator>(
                                      context->facade()->retrieveMediator(Text(HighscoreMediator::NAME)))
                                : nullptr;
        return mediator ? mediator->window() : nullptr;
    }
    // The window is on the stage, showing the pair with its rows made.
    bool showing(WorldClient& client, const std::string& pair) {
        // shown() enters client.in() itself, so one in() runs inside another here. The space after
        // the pair ends the match at a whole word and lets a caller add the own rank, as in
        // "DIMES_WEEKLY 501". An empty list has no rows to wait for and is accepted by its length.
        const bool there = client.settle([&] {
            return client.in([&] {
                auto w = window();
                return w && w->onStage() && shown(client).starts_with(pair + " ") &&
                       (testing::named<platform::ListBase>(*w, "mainHighscoreList")->visibleRenderers().size() > 0 ||
                        testing::named<platform::ListBase>(*w, "mainHighscoreList")->dataProvider()->length() == 0);
            });
        });
        // The rows validated, the deferred steps run.
        client.advance(100);
        // The time is advanced even if the wait failed; the caller gets the outcome of the wait.
        return there;
    }
    // "rank name score medal" of the rows in view, top first.
    static std::vector<std::string> rows() {
        // An entry is the rank label, the score label and the medal's name, such as "5 +50
        // IconContestRibbon", or "-" in place of the name when the row has no medal picture.
        std::vector<std::string> out;
        for (const auto& r : testing::named<platform::ListBase>(*window(), "mainHighscoreList")->visibleRenderers()) {
            auto row = std::dynamic_pointer_cast<HighscoreRankItemRenderer>(r);
            // Renderers that are hidden or of another type do not count as rows.
            if (!row || !row->visible()) continue;
            // The medal's name is worked out from the rank shown, and the row only decides whether
            // there is one. The placeholder "---" is mapped to -1 first, because std::stoi throws
            // on text without a number.
            const auto medal = HighscoreRankItemRenderer::medalFor(
                testing::named<platform::Label>(*row, "rankLabel")->text() == "---"
                    ? -1
                    : std::stoi(testing::named<platform::Label>(*row, "rankLabel")->text().str()));
            out.push_back(testing::named<platform::Label>(*row, "rankLabel")->text().str() + " " +
                          testing::named<platform::Label>(*row, "scoreLabel")->text().str() + " " +
                          (row->medal() ? std::string(medal) : "-"));
        }
        return out;
    }
    // Rank, name and score of the user's own row, such as "3 Smalla +70", or "--- Smalla 900"
    // outside the list.
    static std::string ownRow() {
        auto w = window();
        return testing::named<platform::Label>(*w->ownUser(), "rankLabel")->text().str() + " " +
               testing::named<platform::Label>(*w->ownUser(), "nameLabel")->text().str() + " " +
               testing::named<platform::Label>(*w->ownUser(), "scoreLabel")->text().str();
    }
    // Until the own entry carries the own name, which comes with the own profile: a loaded machine
    // may bring it after the list.
    static void awaitOwnName(WorldClient& client) {
        // Call this before comparing ownRow(), since the name and the list arrive separately.
        ASSERT_TRUE(client.settle([&] {
            return client.in([] { return ownRow().find(SmallWorld::kUserName) != std::string::npos; });
        })) << client.in([] { return ownRow(); });
    }
    // Changes the profile held by the client, not the world's data. The hint for a list takes up
    // the new figure when the list is opened again.
    static void setFamePoints(WorldClient& client, double points) {
        client.in(
            [points] { Contexts::get(contexts::User)->as<IUserHost>().authUser()->profile()->setFamePoints(points); });
    }
    // Gives the text whether or not the canvas around it is visible.
    static std::string hint() { return testing::named<platform::Label>(*window(), "hintLabel")->text().str(); }
    // n entries ranked from 1 with scores falling by 10 from top; Smalla at rank `own` when given.
    static std::vector<GamingService::Entry> list(int n, double top, int own = 0, int32_t ownRankField = 0) {
        // list(3, 30, 1) gives Smalla 30, then 5002 with 20 and 5003 with 10. ownRankField changes
        // only the rank that Smalla's entry states, not its position: list(500, 6000, 500, 501)
        // puts it last with the rank 501. Zero for either argument means no own entry or no
        // changed rank. Scores are not held at zero, so list(3, 5) ends at -15.
        std::vector<GamingService::Entry> out;
        for (int i = 1; i <= n; ++i)
            out.push_back({i == own && ownRankField ? ownRankField : i, i == own ? SmallWorld::kUserId : 5000 + i,
                           top - 10 * (i - 1)});
        return out;
    }

    testing::TestWorld world;  // outlives every client
    SmallWorld small{world};
};

// Follows the request count through five openings, of which only those that need a new list may
// raise it.
TEST_F(HighscoreEndToEndTest, TheFirstOpeningAsksOnceAndSwitchingBackBeforeTheUpdateAsksNoMore) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    open(smalla);
    ASSERT_TRUE(smalla.settle([&] { return shown(smalla) == "FAME_POINTS_DAILY 3 500"; })) << shown(smalla);
    // The start of the context and the opening both want the daily list, yet only one request goes
    // out.
    EXPECT_EQ(calls(), 1);

    open(smalla, "LEVEL");  // keeps the period
    ASSERT_TRUE(smalla.settle([&] { return shown(smalla) == "LEVEL_DAILY 3 500"; })) << shown(smalla);
    open(smalla, "", "WEEKLY");  // a period alone only shows the window
    // The list is expected to stay as it is, so there is no change to wait for; time is advanced
    // instead.
    smalla.advance(100);
    EXPECT_EQ(shown(smalla), "LEVEL_DAILY 3 500");
    open(smalla, "FAME_POINTS", "ALLTIME");
    ASSERT_TRUE(smalla.settle([&] { return shown(smalla) == "FAME_POINTS_ALLTIME - 5000"; })) << shown(smalla);
    // One request for each of the three lists shown so far; the opening with a period alone added
    // none.
    EXPECT_EQ(calls(), 3);
    open(smalla, "FAME_POINTS", "DAILY");  // still fresh: from the cache
    ASSERT_TRUE(smalla.settle([&] { return shown(smalla) == "FAME_POINTS_DAILY 3 500"; })) << shown(smalla);
    EXPECT_EQ(calls(), 3);
}

// Holds back one reply, moves on to another list and then lets the old reply through, which must
// not replace what is shown.
TEST_F(HighscoreEndToEndTest, ALateReplyForAListNoLongerSelectedIsDropped) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    open(smalla);
    ASSERT_TRUE(smalla.settle([&] { return shown(smalla) == "FAME_POINTS_DAILY 3 500"; })) << shown(smalla);
    small.gamingService().hold("LEVEL", "WEEKLY");
    open(smalla, "LEVEL", "WEEKLY");
    // The request has to be waiting at the world before the selection changes. Otherwise the
    // switch might come first and there would be no late reply to drop.
    ASSERT_TRUE(smalla.settle([&] { return world.waitingCount(GamingService::holdKey("LEVEL", "WEEKLY")) == 1; }));
    open(smalla, "DIMES", "ALLTIME");
    ASSERT_TRUE(smalla.settle([&] { return shown(smalla) == "DIMES_ALLTIME - 5000"; })) << shown(smalla);
    world.release(GamingService::holdKey("LEVEL", "WEEKLY"));
    // Gives the released reply time to arrive, so that the unchanged list below is a real result.
    smalla.advance(500);
    EXPECT_EQ(shown(smalla), "DIMES_ALLTIME - 5000");
    // Ends the hold, so the next request for this list is answered at once.
    small.gamingService().hold("LEVEL", "WEEKLY", false);
    open(smalla, "LEVEL", "WEEKLY");  // its reply was dropped: asked again
    ASSERT_TRUE(smalla.settle([&] { return shown(smalla) == "LEVEL_WEEKLY 3 500"; })) << shown(smalla);
    // The daily list, the held LEVEL_WEEKLY, DIMES_ALLTIME, and LEVEL_WEEKLY again. Had the
    // dropped reply been cached, the count would be 3.
    EXPECT_EQ(calls(), 4);
}

// Goes through the texts for a user without an entry: points missing, an empty list, enough points
// by now, and a category without an own figure.
TEST_F(HighscoreEndToEndTest, OutsideAListTheOwnRowIsAPlaceholderWithAHintHowFarTheUserIs) {
    small.gamingService().setHighscores("FAME_POINTS", "ALLTIME", list(5, 1040), 3600);  // the last has 1000
    small.gamingService().setHighscores("BOOST", "DAILY", list(3, 30), 3600);
    small.gamingService().setHighscores("HOME_VALUE", "ALLTIME", {}, 3600);
    WorldClient smalla(small, "smalla");
    enter(smalla);
    // Set before the opening, so the first hint counts from 900: the last entry has 1000, which
    // leaves 100 to gain.
    setFamePoints(smalla, 900);
    open(smalla, "FAME_POINTS", "ALLTIME");
    ASSERT_TRUE(showing(smalla, "FAME_POINTS_ALLTIME")) << shown(smalla);
    awaitOwnName(smalla);
    smalla.in([&] {
        EXPECT_EQ(hint(), "You only need 100 Fame Points to break into the top 500!");
        EXPECT_EQ(ownRow(), "--- Smalla 900");
        // The placeholder entry has rank -1, which the row shows as "---".
        EXPECT_EQ(window()->fakedHighscoreRank()->rank(), -1);
        EXPECT_TRUE(testing::named<platform::Canvas>(*window(), "hintCanvas")->visible());
        EXPECT_FALSE(testing::named<HighscoreRankItemAdditional>(*window(), "previousUser")->visible());
    });
    // Now equal to the last score in the list. No points are missing, so the hint must change its
    // wording instead of asking for 0 more.
    setFamePoints(smalla, 1000);
    open(smalla, "HOME_VALUE", "ALLTIME");  // an empty list: no hint, the no-list text
    // Passes through the branch of showing() for an empty list, as no row will ever come.
    ASSERT_TRUE(showing(smalla, "HOME_VALUE_ALLTIME")) << shown(smalla);
    smalla.in([&] {
        EXPECT_EQ(hint(), "");
        EXPECT_TRUE(testing::named<platform::Label>(*window(), "noDataHint")->visible());
    });
    open(smalla, "FAME_POINTS", "ALLTIME");  // from the cache, with the new own figure
    ASSERT_TRUE(showing(smalla, "FAME_POINTS_ALLTIME")) << shown(smalla);
    // The list is the cached one, but the hint is worked out again from the profile.
    smalla.in([&] { EXPECT_EQ(hint(), "You would have made it into the last Top 500 with your current score!"); });
    open(smalla, "BOOST", "DAILY");
    ASSERT_TRUE(showing(smalla, "BOOST_DAILY")) << shown(smalla);
    awaitOwnName(smalla);
    smalla.in([&] {
        // For BOOST the own row shows no score, so no distance can be given and the hint stays
        // general.
        EXPECT_EQ(hint(), "You have not made it into this leaderboard.");
        EXPECT_EQ(ownRow(), "--- Smalla ---");
        EXPECT_FALSE(testing::named<platform::Label>(*window(), "noDataHint")->visible());
    });
}

// Compares a list of gains, where scores carry a sign, with an all-time list, where they do not.
TEST_F(HighscoreEndToEndTest, RowsShowMedalsSignedGainsAndTheOwnEntryWithThePreviousUser) {
    // Scores run from 90 down in steps of 10. The changes below leave rank 10 with no gain and
    // rank 11 with a loss of 5, and make Smalla rank 3 with 70.
    auto weekly = list(11, 90);
    weekly[9].score = 0;
    weekly[10].score = -5;
    weekly[2].profileId = SmallWorld::kUserId;
    small.gamingService().setHighscores("LEVEL", "WEEKLY", weekly, 3600);
    small.gamingService().setHighscores("LEVEL", "ALLTIME", list(3, 5), 3600);
    WorldClient smalla(small, "smalla");
    enter(smalla);
    open(smalla, "LEVEL", "WEEKLY");
    ASSERT_TRUE(showing(smalla, "LEVEL_WEEKLY")) << shown(smalla);
    // The position counts rows: at 4 the entry with index 4, rank 5, is on top, and the seven rows
    // in view reach down to rank 11, the last.
    smalla.in(
        [&] { testing::named<platform::ListBase>(*window(), "mainHighscoreList")->setVerticalScrollPosition(4); });
    // The rows are made anew after a scroll, so both their number and the first rank are awaited.
    ASSERT_TRUE(smalla.settle(
        [&] { return smalla.in([] { return rows().size() == 7 && rows().front().starts_with("5 "); }); }));
    awaitOwnName(smalla);
    smalla.in([&] {
        // In a list of gains a medal needs a score above zero: rank 9 with +10 has a ribbon, while
        // +0 and -5 have none.
        EXPECT_EQ(rows(), (std::vector<std::string>{"5 +50 IconContestRibbon", "6 +40 IconContestRibbon",
                                                    "7 +30 IconContestRibbon", "8 +20 IconContestRibbon",
                                                    "9 +10 IconContestRibbon", "10 +0 -", "11 -5 -"}));
        // The own entry with the previous user's above it; no hint.
        EXPECT_EQ(ownRow(), "3 Smalla +70");
        EXPECT_TRUE(testing::named<HighscoreRankItemAdditional>(*window(), "previousUser")->visible());
        EXPECT_FALSE(testing::named<platform::Canvas>(*window(), "hintCanvas")->visible());
        // The user shown above the own entry is the one just ahead, rank 2 for Smalla's 3.
        EXPECT_EQ(testing::named<platform::Label>(
                      *testing::named<HighscoreRankItemAdditional>(*window(), "previousUser"), "rankLabel")
                      ->text()
                      .str(),
                  "2");
        // Back to the top, where the medals of the first three ranks can be read.
        testing::named<platform::ListBase>(*window(), "mainHighscoreList")->setVerticalScrollPosition(0);
    });
    ASSERT_TRUE(smalla.settle(
        [&] { return smalla.in([] { return rows().size() == 7 && rows().front().starts_with("1 "); }); }));
    smalla.in([&] {
        const auto top = rows();
        EXPECT_EQ(
            std::vector<std::string>(top.begin(), top.begin() + 3),
            (std::vector<std::string>{"1 +90 IconContestGold", "2 +80 IconContestSilver", "3 +70 IconContestBronze"}));
    });
    open(smalla, "LEVEL", "ALLTIME");
    ASSERT_TRUE(showing(smalla, "LEVEL_ALLTIME")) << shown(smalla);
    smalla.in([&] {
        // Without the sign for gains the medals go by rank alone: second place keeps its silver
        // with -5. The scores are 5, 5 - 10 and 5 - 20.
        EXPECT_EQ(rows(), (std::vector<std::string>{"1 5 IconContestGold", "2 -5 IconContestSilver",
                                                    "3 -15 IconContestBronze"}));
    });
}

// Uses two lists with Smalla's entry in the same last place, which differ only in the rank the
// entry states: 500 in one and 501 in the other.
TEST_F(HighscoreEndToEndTest, TheListScrollsToTheOwnEntryOnlyWithinTheTop500) {
    small.gamingService().setHighscores("DIMES", "DAILY", list(500, 6000, 500), 3600);
    small.gamingService().setHighscores("DIMES", "WEEKLY", list(500, 6000, 500, 501), 3600);
    WorldClient smalla(small, "smalla");
    enter(smalla);
    open(smalla, "DIMES", "DAILY");
    ASSERT_TRUE(showing(smalla, "DIMES_DAILY")) << shown(smalla);
    // Index 499 is the entry with rank 500. It has a renderer only once the list has scrolled to
    // it, so this waits for the scrolling as well as for the row.
    ASSERT_TRUE(smalla.settle([&] {
        return smalla.in([] {
            return testing::named<platform::ListBase>(*window(), "mainHighscoreList")->indexToItemRenderer(499) !=
                   nullptr;
        });
    }));
    smalla.in([&] {
        // Just far enough: the own entry, the last, is the bottom row.
        EXPECT_EQ(testing::named<platform::ListBase>(*window(), "mainHighscoreList")->verticalScrollPosition(),
                  testing::named<platform::ListBase>(*window(), "mainHighscoreList")->maxVerticalScrollPosition());
        // Guards against a maximum that is itself too small, which the comparison above would not
        // notice. With about seven rows in view, the end of 500 entries lies near 493.
        EXPECT_GT(testing::named<platform::ListBase>(*window(), "mainHighscoreList")->verticalScrollPosition(), 480);
        // The scroll bar has to follow a scroll that the user did not make.
        EXPECT_EQ(testing::named<platform::ScrollBar>(*window(), "mainHighscoreListScrollBar")->scrollPosition(),
                  testing::named<platform::ListBase>(*window(), "mainHighscoreList")->verticalScrollPosition());
        // Rows only for what is in view.
        EXPECT_LE(testing::named<platform::ListBase>(*window(), "mainHighscoreList")->rendererCount(), 8);
    });
    open(smalla, "DIMES", "WEEKLY");
    // The own rank is part of the awaited text, which proves that the entry with rank 501 has
    // arrived before the position is checked.
    ASSERT_TRUE(showing(smalla, "DIMES_WEEKLY 501")) << shown(smalla);
    // Leaves time for a scroll that should not happen. The 0 below also shows that the position of
    // the daily list is not carried over.
    smalla.advance(200);
    smalla.in([&] {
        EXPECT_EQ(testing::named<platform::ListBase>(*window(), "mainHighscoreList")->verticalScrollPosition(), 0);
    });
}

// The own figure for PRODUCT comes from the inventory and not from the profile, so the reply with
// it is held back to see the window before and after.
TEST_F(HighscoreEndToEndTest, TheProductListCountsTheSweetsOnceTheInventoryHasThem) {
    small.gamingService().setHighscores("PRODUCT", "ALLTIME", list(4, 130), 3600);  // the last has 100
    small.functionalItemShop().setCount(SmallWorld::kCandyPointsSku, SmallWorld::kCandyPoints);
    // The reply keeps its usual content and is only delayed, until release() is called with the
    // same key.
    world.script(testing::FunctionalItemShop::destination, "getFunctionalItemInventory", 1,
                 testing::WorldReply::asUsual().held("inventory"));
    WorldClient smalla(small, "smalla");
    enter(smalla);
    open(smalla, "PRODUCT", "ALLTIME");
    ASSERT_TRUE(showing(smalla, "PRODUCT_ALLTIME")) << shown(smalla);
    // The request must be waiting before the window is checked, or -1 would only mean that nobody
    // had asked yet.
    ASSERT_TRUE(smalla.settle([&] { return world.waitingCount("inventory") == 1; }));
    smalla.in([&] {
        // -1 stands for an amount not known yet. No hint is shown meanwhile, since a distance
        // worked out without the amount would be wrong.
        EXPECT_EQ(window()->fiAmount(), -1);
        EXPECT_EQ(hint(), "");
        // PRODUCT has no tab: the category tabs stay where they were.
        EXPECT_EQ(testing::named<IconToggleButtonBar>(*window(), "categoryToggleButtonBar")->selectedIndex(), 0);
    });
    world.release("inventory");
    ASSERT_TRUE(
        smalla.settle([&] { return smalla.in([] { return window()->fiAmount() == SmallWorld::kCandyPoints; }); }));
    // The amount is shown at the window's next validation.
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([] { return !hint().empty(); }); }));
    awaitOwnName(smalla);
    smalla.in([&] {
        // The last entry has 130 - 30 = 100 and the user 42, which leaves 58.
        EXPECT_EQ(hint(), "You only need 58 Sweet Points to break into the top 500!");
        EXPECT_EQ(ownRow(), "--- Smalla 42");
    });
}

// Follows the label through the whole countdown and makes sure that its end asks for the list
// once.
TEST_F(HighscoreEndToEndTest, ACountdownOf90SecondsTakesAMinuteStepThenSecondStepsThenRefreshesOnce) {
    small.gamingService().setHighscores("HOME_VALUE", "DAILY", list(3, 30, 1), 90);
    WorldClient smalla(small, "smalla");
    enter(smalla);
    open(smalla, "HOME_VALUE", "DAILY");
    ASSERT_TRUE(showing(smalla, "HOME_VALUE_DAILY")) << shown(smalla);
    // Taken after the opening, since earlier requests count too; the checks below look only at the
    // difference.
    const int before = calls();
    auto timeText = [&] {
        return smalla.in(
            [] { return testing::named<platform::Label>(*window(), "timeToNextUpdateLabelTime")->text().str(); });
    };
    // 90 seconds are shown as whole minutes, so the half minute is dropped.
    EXPECT_EQ(timeText(), "1min");
    smalla.advance(59000);
    // 31 seconds are left, but the label changes only when the minute step is over.
    EXPECT_EQ(timeText(), "1min");
    smalla.advance(1000);
    // 90 - 60 = 30 seconds are left, and from here the label moves every second.
    EXPECT_EQ(timeText(), "30s");
    smalla.advance(29000);
    EXPECT_EQ(timeText(), "1s");
    // One second is left, and the list must not have been asked for early.
    EXPECT_EQ(calls(), before);
    // The last second: the countdown reaches zero and the request goes out.
    smalla.advance(1000);
    ASSERT_TRUE(smalla.settle([&] { return calls() == before + 1; }));
    ASSERT_TRUE(smalla.settle([&] { return timeText() == "1min"; })) << timeText();  // the new list's countdown
    // Checked again once the new countdown shows, so a second request for the same end would be
    // seen.
    EXPECT_EQ(calls(), before + 1);
}

// Opens the profile of the first row and expects the rankings to close behind it.
TEST_F(HighscoreEndToEndTest, AClickOnARowOpensTheProfileAndClosesTheRankings) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    open(smalla);
    ASSERT_TRUE(showing(smalla, "FAME_POINTS_DAILY")) << shown(smalla);
    smalla.in([&] {
        auto first = std::dynamic_pointer_cast<HighscoreRankItemRenderer>(
            testing::named<platform::ListBase>(*window(), "mainHighscoreList")->visibleRenderers().front());
        // Calls the row's method itself and sends no mouse event.
        first->openProfile();
    });
    ASSERT_TRUE(smalla.settle([&] {
        // The context of a profile window is named by a prefix and the user's id; here it is the
        // user in first place.
        return smalla.hasContext(std::string(contexts::OwnProfileWindow) + std::to_string(SmallWorld::kBobbaId));
    }));
    smalla.in([&] {
        EXPECT_FALSE(window()->onStage());
        // The window object outlives its closing, so the countdown must be stopped or it would go
        // on asking for lists unseen.
        EXPECT_FALSE(window()->countdownRunning());
    });
}

// Checks real pixels, which shows that the colours are drawn and not just set on the objects.
TEST_F(HighscoreEndToEndTest, TheScreenShowsTheOwnRowInYellowAndTheGoldMedal) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    open(smalla);
    ASSERT_TRUE(showing(smalla, "FAME_POINTS_DAILY")) << shown(smalla);
    smalla.advance(500);  // pictures and names in place
    smalla.in([&] {
        auto w = window();
        platform::Renderer renderer;
        auto shot = renderer.snapshot(*smalla.stage());
        // Bounds are taken relative to the stage, so they can serve as pixel positions in the
        // snapshot of the stage.
        const auto own = w->ownUser()->getBounds(smalla.stage().get());
        // Two pixels in from the left edge at half height, where the row's background is expected
        // and not its labels.
        EXPECT_EQ(shot->getPixel(static_cast<int>(own.x) + 2, static_cast<int>(own.y + own.height / 2)),
                  HighscoreRankItemRenderer::OWN_COLOR);
        auto first = std::dynamic_pointer_cast<HighscoreRankItemRenderer>(
            testing::named<platform::ListBase>(*w, "mainHighscoreList")->visibleRenderers().front());
        ASSERT_TRUE(first && first->medal());
        const auto medal = first->medal()->getBounds(smalla.stage().get());
        // The middle of the medal across and five eighths of the way down, so a medal 16 high is
        // read 10 below its top. The position depends on the drawing: if the picture changes, this
        // point may have to move.
        EXPECT_EQ(shot->getPixel(static_cast<int>(medal.x + medal.width / 2),
                                 static_cast<int>(medal.y + medal.height * 5 / 8)),
                  IconContestGold::COLOR);
    });
}

// Changes the pair once by each tab bar and once by a call, and expects model and tabs to agree
// each time.
TEST_F(HighscoreEndToEndTest, ACategoryTabKeepsThePeriodAndAPeriodTabKeepsTheCategory) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    open(smalla);
    ASSERT_TRUE(showing(smalla, "FAME_POINTS_DAILY")) << shown(smalla);
    // Sends the event straight to the button, so its place on the stage does not matter.
    auto click = [](const std::shared_ptr<platform::Button>& button) {
        button->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    };
    smalla.in([&] {
        click(testing::named<IconToggleButtonBar>(*window(), "categoryToggleButtonBar")->buttons().at(3));
    });  // Level
    // The category has changed and DAILY is still there, as chosen by the first opening.
    ASSERT_TRUE(showing(smalla, "LEVEL_DAILY")) << shown(smalla);
    smalla.in([&] {
        click(testing::named<ToggleButtonBarRemindingSelection>(*window(), "timeToggleButtonBar")->buttons().at(2));
    });  // All time
    ASSERT_TRUE(showing(smalla, "LEVEL_ALLTIME")) << shown(smalla);
    smalla.in([&] {
        EXPECT_EQ(testing::named<IconToggleButtonBar>(*window(), "categoryToggleButtonBar")->selectedIndex(), 3);
        EXPECT_EQ(testing::named<ToggleButtonBarRemindingSelection>(*window(), "timeToggleButtonBar")->selectedIndex(),
                  2);
    });
    // Opened by a call and not by a tab, with both parts changed, so the two bars have to move
    // without a click: category from 3 to 1 and period from 2 to 1.
    open(smalla, "HOME_VALUE", "WEEKLY");  // the tabs follow the model
    ASSERT_TRUE(showing(smalla, "HOME_VALUE_WEEKLY")) << shown(smalla);
    smalla.advance(100);
    smalla.in([&] {
        EXPECT_EQ(testing::named<IconToggleButtonBar>(*window(), "categoryToggleButtonBar")->selectedIndex(), 1);
        EXPECT_EQ(testing::named<ToggleButtonBarRemindingSelection>(*window(), "timeToggleButtonBar")->selectedIndex(),
                  1);
    });
}

}  // namespace
}  // namespace kalvo::app
