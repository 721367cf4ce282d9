/*
 * Checks the rankings from the request for a list to what the window says about it. Creating the
 * Highscore context sends a first request at once, and further ones come from openHighscore or
 * from events on the mediator's window. The test answers or fails recorded calls by their index;
 * accepted replies land in the controller's dictionary, keyed by category and period, and in the
 * proxy that the window shows. A manual clock decides when a cached list is due. The remaining
 * tests cover static helpers for page paths, hints, countdown steps, medals and scores, and the
 * bar that picks the period.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.rec.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/features/FeatureHost.h"
#include "domain/DomainTypeBridges.h"
#include "domain/Shared.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "module/highscore/HighscoreController.h"
#include "module/highscore/HighscoreMediator.h"
#include "module/highscore/HighscoreProxy.h"
#include "module/highscore/HighscoreRankItemRenderer.h"
#include "module/highscore/HighscoreSelectionEvent.h"
#include "module/highscore/HighscoreServerData.h"
#include "module/highscore/HighscoreWindow.h"
#include "module/highscore/KalvoModuleHighscore.h"
#include "platform/display/MouseEvent.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/controls/Alert.h"
#include "platform/ui/controls/Button.h"
#include "platform/value/Coerce.h"
#include "runtime/context/ContextLoader.h"
#include "support/client/CoreTest.h"
#include "support/client/RecordingMember.h"
#include "support/client/RecordingRPCManager.h"
#include "support/client/RpcMember.h"
#include "uikit/view/controls/IconToggleButtonBar.h"
#include "uikit/view/controls/ToggleButtonBarRemindingSelection.h"

namespace kalvo {
namespace {

// "com.kalvo::RPCManager": hands out one gaming service stub whose calls are recorded.

std::shared_ptr<HighscoreRank> rank(int32_t place, int32_t profileId, double score) {
    // Leaves the other fields of the entry at their defaults; the tests tell entries apart by
    // profile id and score.
    auto r = std::make_shared<HighscoreRank>();
    r->setRank(place);
    r->setProfileId(profileId);
    r->setScore(score);
    return r;
}

// The rankings context as its declaration makes it (model, controller, mediator, in that order) on a
// manual clock, with recording analytics and GUI manager and a gaming service the test answers.
class HighscoreTest : public testing::CoreTest {
protected:
    HighscoreTest() {
        // The loop and the type bridges are in place before the first context is created, as the
        // contexts may use them from their start.
        EventLoop::install(runtime, loop);
        registerPlatformTypeBridges(TypeBridges::of(runtime));
        registerCoreTypeBridges(TypeBridges::of(runtime));
        registerDomainTypeBridges(TypeBridges::of(runtime));
        registerServiceTypeBridges(TypeBridges::of(runtime));
        // The services come before the rankings, because starting those already sends a call and
        // tracks a page.
        facade->createContext(contexts::RPCManager, Text(), {},
                              {std::make_shared<testing::RpcMember<GamingService>>(rpc)});
        facade->createContext(contexts::Analytics, Text(), {}, {analytics});
        facade->createContext(contexts::GuiManager, Text(), {}, {gui});
        // Created last. In each test of this fixture call 0 is therefore the start's request for
        // FAME_POINTS_DAILY, unless the test clears the recorded calls.
        facade->createContext(contexts::Highscore, Text(), {proxy}, {controller, mediator});
    }
    // Fetches the context anew on each use and goes through the interface, as a caller outside the
    // module would.
    IHighscore::Stub highscore() { return Contexts::get(contexts::Highscore)->as<IHighscore>(); }

    // The calls sent so far as "CATEGORY_PERIOD".
    std::vector<std::string> sent() const {
        // Each entry starts with the operation's name, as in "getHighscores LEVEL_WEEKLY", so a
        // call to a different operation would show up too.
        std::vector<std::string> out;
        for (const auto& call : rpc->calls) {
            auto category = call.args.at(0).as<HighscoreCategory>();
            auto period = call.args.at(1).as<HighscoreType>();
            out.push_back(call.operation + " " + category->val().str() + "_" + period->val().str());
        }
        return out;
    }
    // The entries begin with the method's name, followed by the page path.
    std::vector<std::string> tracked() const { return log->of("trackPage"); }

    // Answers call `index` with a list of one entry whose score is `score`.
    void answer(std::size_t index, double score, Value seconds) {
        auto reply = makeObject();
        // Two entries go in: profile 11 in first place with the given score, and profile 12 in
        // second place with one point less. The second is also sent as the user's own rank.
        auto list = makeArray({Value(rank(1, 11, score)), Value(rank(2, 12, score - 1))});
        reply->set(Text("top500"), Value(list));
        reply->set(Text("ownRank"), Value(rank(2, 12, score - 1)));
        reply->set(Text("previousUserRank"), Value(rank(1, 11, score)));
        // An undefined value leaves the property out altogether, which is a different case from
        // sending 0.
        if (!seconds.isUndefined()) reply->set(Text("secondsToNextUpdate"), seconds);
        // The index counts from the last time the recorded calls were cleared. Calls can be
        // answered in a different order than they were sent, which is how the tests make a reply
        // late.
        rpc->calls.at(index).responder->result(Value(std::make_shared<ResultEvent>(Value(reply), nullptr, nullptr)));
    }
    // Answers call `index` with a list the user is not in.
    void answerWithoutOwnRank(std::size_t index) {
        // Neither ownRank nor previousUserRank is set, so the user's amount has to come from
        // somewhere other than the reply.
        auto reply = makeObject();
        reply->set(Text("top500"), Value(makeArray({Value(rank(1, 11, 100))})));
        reply->set(Text("secondsToNextUpdate"), Value(120));
        rpc->calls.at(index).responder->result(Value(std::make_shared<ResultEvent>(Value(reply), nullptr, nullptr)));
    }
    void fail(std::size_t index) {
        // Goes to the same responder as a result would, but through its fault side.
        auto fault = std::make_shared<FaultEvent>(std::make_shared<Fault>(Text("x"), Text("down")), nullptr, nullptr);
        rpc->calls.at(index).responder->fault(Value(fault));
    }
    double shownScore() const {
        // Gives -1 while there is no list or the list is empty; the scores used in the tests are
        // positive, so the two cannot be confused.
        auto data = proxy->actualData();
        return data && !data->top500Entries.empty() ? data->top500Entries.front()->score() : -1;
    }
    void select(const char* category, const char* period) {
        // The choice goes in as an event on the window, so the whole way from the window to the
        // request is exercised and not just the controller.
        auto event = std::make_shared<HighscoreSelectionEvent>(Text(HighscoreSelectionEvent::UPDATE_HIGHSCORE),
                                                               std::make_shared<HighscoreCategory>(Text(category)),
                                                               std::make_shared<HighscoreType>(Text(period)));
        mediator->window()->dispatchEvent(event);
    }

    // Members are built in the order they are declared: the loop takes the clock, and the two
    // recording members take the log, so each has to stand below what it uses.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(clock, 1);
    std::shared_ptr<testing::RecordingRPCManager> rpc = std::make_shared<testing::RecordingRPCManager>();
    // Shared by analytics and the GUI manager, which keeps their calls in one sequence; the tests
    // pick them apart by method name.
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    std::shared_ptr<testing::RecordingMember<IAnalytics>> analytics =
        std::make_shared<testing::RecordingMember<IAnalytics>>("Analytics", log);
    std::shared_ptr<testing::RecordingMember<IGuiManager>> gui =
        std::make_shared<testing::RecordingMember<IGuiManager>>("GuiManager", log);
    std::shared_ptr<HighscoreProxy> proxy = std::make_shared<HighscoreProxy>();
    std::shared_ptr<HighscoreController> controller = std::make_shared<HighscoreController>();
    std::shared_ptr<HighscoreMediator> mediator = std::make_shared<HighscoreMediator>();
};

TEST_F(HighscoreTest, TheStartLoadsFamePointsDailyOnceAndOpeningShowsItOnTheModalStack) {
    // Nothing has been called yet in this test: the request and the tracked page both come from
    // creating the context in the fixture.
    EXPECT_EQ(sent(), std::vector<std::string>{"getHighscores FAME_POINTS_DAILY"});
    EXPECT_EQ(tracked(), std::vector<std::string>{"trackPage /Client/highscore/FP/daily/Display"});
    EXPECT_TRUE(proxy->isLoadingData());
    EXPECT_EQ(mediator->window()->proxy(), proxy);

    // Opening without arguments shows the selection that is already loading and sends no second
    // request.
    highscore().openHighscore();
    EXPECT_EQ(rpc->calls.size(), 1u);
    EXPECT_EQ(log->count("addModalDialog"), 1u);
    // The log keeps arguments as text, so the two flags are looked for as neighbouring words.
    EXPECT_NE(log->of("addModalDialog").front().find("false true"), std::string::npos)
        << log->of("addModalDialog").front();

    answer(0, 90, Value(120));
    EXPECT_FALSE(proxy->isLoadingData());
    EXPECT_EQ(shownScore(), 90);
    ASSERT_TRUE(proxy->actualData()->userScoreEntry);
    EXPECT_EQ(proxy->actualData()->userScoreEntry->profileId(), 12);
    EXPECT_EQ(proxy->actualData()->previousUserScoreEntry->profileId(), 11);
    EXPECT_EQ(proxy->actualData()->top500Entries.size(), 2u);
    // The 120 seconds of the reply become a point in time: now plus 120 * 1000 ms. The manual
    // clock stands still, so the comparison can be exact.
    EXPECT_EQ(proxy->actualData()->timeForNextUpdate, clock->nowMs() + 120000);
}

TEST_F(HighscoreTest, OpeningWithACategoryAloneKeepsThePeriodAndAPeriodAloneOnlyShows) {
    highscore().openHighscore(Text("HOME_VALUE"), Text("WEEKLY"));
    // A null period keeps WEEKLY from the call before, which makes the pair LEVEL_WEEKLY.
    highscore().openHighscore(Text("LEVEL"), Text());
    // An empty category counts like a null one: the period given with it is ignored and nothing is
    // requested.
    highscore().openHighscore(Text(""), Text("ALLTIME"));
    highscore().openHighscore(Text(), Text("DAILY"));
    EXPECT_EQ(sent(), (std::vector<std::string>{"getHighscores FAME_POINTS_DAILY", "getHighscores HOME_VALUE_WEEKLY",
                                                "getHighscores LEVEL_WEEKLY"}));
    EXPECT_EQ(tracked(), (std::vector<std::string>{"trackPage /Client/highscore/FP/daily/Display",
                                                   "trackPage /Client/highscore/HV/weekly/Display",
                                                   "trackPage /Client/highscore/Level/weekly/Display"}));
    // Each of the four calls shows the window, including the two that load nothing.
    EXPECT_EQ(log->count("addModalDialog"), 4u);
    EXPECT_EQ(proxy->currentCategory()->val().str(), "LEVEL");
}

TEST_F(HighscoreTest, AFreshListIsServedFromTheCacheUntilItsNextUpdateAndTrackedEachTime) {
    // Gives the fame points list a life of 60 seconds; the level list below gets 600, so the two
    // can be told apart by moving the clock.
    answer(0, 90, Value(60));
    select("LEVEL", "DAILY");
    answer(1, 50, Value(600.9));  // the fraction is cut
    select("FAME_POINTS", "DAILY");
    // Going back to the fame points sent nothing, yet it was tracked as a third page view.
    EXPECT_EQ(rpc->calls.size(), 2u);
    EXPECT_EQ(shownScore(), 90);
    EXPECT_EQ(tracked().size(), 3u);
    EXPECT_EQ(tracked().back(), "trackPage /Client/highscore/FP/daily/Display");

    // 600.9 seconds are cut to 600 before they are turned into milliseconds, hence 600000 and not
    // 600900.
    EXPECT_EQ(controller->loadedDataDictionary().at("LEVEL_DAILY")->timeForNextUpdate, clock->nowMs() + 600000);
    // The clock lands exactly on the fame points' next update, and that moment already counts as
    // due; the level list has 540 seconds left.
    loop->advance(60000);  // the fame-points list is due: asked again, the level list is not
    select("LEVEL", "DAILY");
    select("FAME_POINTS", "DAILY");
    EXPECT_EQ(sent(), (std::vector<std::string>{"getHighscores FAME_POINTS_DAILY", "getHighscores LEVEL_DAILY",
                                                "getHighscores FAME_POINTS_DAILY"}));
    // The outdated entry is still in the dictionary while its replacement is on the way.
    EXPECT_EQ(controller->loadedDataDictionary().size(), 2u);
}

TEST_F(HighscoreTest, AListWithoutTimeToItsUpdateIsShownButNeverServedFromTheCache) {
    // Three replies without a usable time: zero, no property at all, and a text that is not a
    // number.
    for (Value seconds : {Value(0), Value(), Value(Text("soon"))}) {
        // Drops the calls of the start or of the previous round, so that index 0 is this round's
        // request.
        rpc->calls.clear();
        select("DIMES", "WEEKLY");
        ASSERT_EQ(rpc->calls.size(), 1u);
        answer(0, 7, seconds);
        EXPECT_EQ(shownScore(), 7);
        select("DIMES", "WEEKLY");
        // The same pair selected again goes to the server, since the list just answered was not
        // fit to be reused.
        EXPECT_EQ(rpc->calls.size(), 2u) << platform::toDisplayText(seconds).str();
    }
}

TEST_F(HighscoreTest, ALateReplyForAPairNoLongerSelectedIsDropped) {
    // Two requests are now open: call 0 for the fame points and call 1 for the level list.
    select("LEVEL", "DAILY");
    answer(0, 90, Value(600));  // fame points, no longer selected
    // The late reply is neither shown nor cached, and it does not clear the loading flag, which
    // belongs to the request still open.
    EXPECT_EQ(proxy->actualData(), nullptr);
    EXPECT_TRUE(controller->loadedDataDictionary().empty());
    EXPECT_TRUE(proxy->isLoadingData());
    answer(1, 40, Value(600));
    EXPECT_EQ(shownScore(), 40);
    EXPECT_FALSE(proxy->isLoadingData());
    select("FAME_POINTS", "DAILY");  // its reply was dropped: asked again
    EXPECT_EQ(rpc->calls.size(), 3u);
}

TEST_F(HighscoreTest, RefreshCallsDespiteAFreshEntryAndTheReplyReplacesIt) {
    answer(0, 90, Value(600));
    // Kept to show below that the refresh brings in a new object rather than filling the old one.
    auto first = proxy->actualData();
    int changes = 0;
    auto sub = proxy->addEventListener(Text(HighscoreProxy::ACTUAL_DATA_CHANGED), [&](platform::Event&) { ++changes; });
    // The entry has 600 seconds left and would be served from the cache for a plain selection; a
    // refresh goes past it.
    mediator->window()->dispatchEvent(std::make_shared<platform::Event>(Text(HighscoreWindow::REFRESH)));
    EXPECT_EQ(rpc->calls.size(), 2u);
    EXPECT_EQ(tracked().size(), 1u);  // a refresh tracks no page
    answer(1, 95, Value(600));
    EXPECT_EQ(shownScore(), 95);
    EXPECT_NE(proxy->actualData(), first);
    // The dictionary and the proxy hold the same object, so the refreshed list is also what a
    // later selection would get.
    EXPECT_EQ(controller->loadedDataDictionary().at("FAME_POINTS_DAILY"), proxy->actualData());
    EXPECT_EQ(changes, 1);
    // The setter compares with the list it already holds, so listeners are not told of a change
    // that did not happen.
    proxy->setActualData(proxy->actualData());  // the same list again changes nothing
    EXPECT_EQ(changes, 1);
}

TEST_F(HighscoreTest, AFaultForTheSelectedPairClearsTheLoadingFlagAndKeepsTheList) {
    // A time of 0 makes the list unfit for reuse. Coming back to the fame points therefore asks
    // again, and the calls are 0 for fame points, 1 for level and 2 for fame points.
    answer(0, 90, Value(0));
    select("LEVEL", "DAILY");
    select("FAME_POINTS", "DAILY");
    fail(1);  // LEVEL: not selected, the flag stays
    EXPECT_TRUE(proxy->isLoadingData());
    fail(2);
    EXPECT_FALSE(proxy->isLoadingData());
    // The list from call 0 remains on show, so a failed reload does not leave the window empty.
    EXPECT_EQ(shownScore(), 90);
    // The one entry is the list from call 0: it is stored even though its time of 0 keeps it from
    // being served.
    EXPECT_EQ(controller->loadedDataDictionary().size(), 1u);
}

// An item inventory that cannot be loaded leaves the amount unknown; the next look at the list asks again.
TEST_F(HighscoreTest, AnItemInventoryThatFailsToLoadIsAskedForAgainOnTheNextLook) {
    std::vector<ContextLoader*> loads;
    // Collects the loaders and leaves them open, so the test decides when a load ends. The lambda
    // writes to a local vector by reference, so loads may be requested only while that vector
    // lives.
    facade->getContextManager().setDefinitionSource([&](ContextLoader& loader) { loads.push_back(&loader); });
    // Fresh for 120 seconds on a clock that stands still, so the later visit to this list needs no
    // call.
    answer(0, 90, Value(120));
    highscore().openHighscore(Text("PRODUCT"), Text("ALLTIME"));
    // Without an own rank in the reply, the amount has to be counted from the item inventory,
    // which triggers the load.
    answerWithoutOwnRank(1);
    ASSERT_EQ(loads.size(), 1u) << "the item inventory is loaded for the own amount";
    loads[0]->fail();

    select("FAME_POINTS", "DAILY");
    EXPECT_EQ(loads.size(), 1u) << "only the item list needs the amount";
    // The list itself comes from the cache, so the new load is caused by showing it and not by a
    // new reply.
    select("PRODUCT", "ALLTIME");
    ASSERT_EQ(loads.size(), 2u) << "the next look asks for the inventory again";
    EXPECT_EQ(rpc->calls.size(), 2u) << "both lists came from the cache";
    // Ends the second load as well, so that none is left open when the test finishes.
    loads[1]->fail();
}

TEST_F(HighscoreTest, ACloseEventIsStoppedAndTakesTheWindowOffTheModalStack) {
    highscore().openHighscore();
    auto close = std::make_shared<platform::CloseEvent>(Text(platform::CloseEvent::CLOSE));
    // The window is closed by its own event; the listener has to take the dialog off the stack and
    // keep the event from travelling further.
    mediator->window()->dispatchEvent(close);
    EXPECT_EQ(log->count("removeModalDialog"), 1u);
    EXPECT_TRUE(close->isPropagationStopped());
}

TEST_F(HighscoreTest, OnAPhoneTheWindowFollowsTheOrientation) {
    auto& features = features::host();
    // Switched on before the second mediator is made; the fixture's mediator was created earlier
    // and stands for the desktop in the last check.
    features.enable(features::mobile);
    auto phone = std::make_shared<HighscoreMediator>();
    // A context name of its own lets this mediator live beside the one the fixture registered.
    facade->createContext(Text("com.kalvo::HighscoreOnPhone"), Text(), {}, {phone});
    features.enable(features::landscape);
    // The flag is changed before the event goes out, so a listener that reads it sees the new
    // orientation.
    features.dispatchEvent(std::make_shared<platform::Event>(Text("landscapeChanged")));
    EXPECT_EQ(phone->window()->width(), HighscoreMediator::LANDSCAPE_WIDTH);
    features.disable(features::landscape);
    features.dispatchEvent(std::make_shared<platform::Event>(Text("landscapeChanged")));
    EXPECT_EQ(phone->window()->width(), HighscoreMediator::PORTRAIT_WIDTH);
    // The desktop's window keeps its size.
    EXPECT_EQ(mediator->window()->width(), HighscoreWindow::WIDTH);
}

TEST(HighscorePagePathTest, NamesEachCategoryAndPeriod) {
    struct Case {
        const char* category;
        const char* period;
        const char* path;
    };
    // A category without a name for its page leaves its part of the path empty, which gives the
    // double slash. A period that is not known, as MONTHLY, gives an empty path as a whole.
    const Case cases[] = {
        {"FAME_POINTS", "DAILY", "/Client/highscore/FP/daily/Display"},
        {"HOME_VALUE", "WEEKLY", "/Client/highscore/HV/weekly/Display"},
        {"LEVEL", "ALLTIME", "/Client/highscore/Level/allTime/Display"},
        {"PRODUCT", "DAILY", "/Client/highscore/Product/daily/Display"},
        {"SOCIAL_POINTS", "DAILY", "/Client/highscore/SocialPoints/daily/Display"},
        {"PRESTIGE", "WEEKLY", "/Client/highscore/Prestige/weekly/Display"},
        {"BOOST", "DAILY", "/Client/highscore//daily/Display"},
        {"DIMES", "ALLTIME", "/Client/highscore//allTime/Display"},
        {"STYLE_VALUE", "DAILY", "/Client/highscore//daily/Display"},
        {"FAME_POINTS", "MONTHLY", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HighscoreController::pagePath(c.category, c.period), c.path) << c.category << " " << c.period;
}

TEST(KalvoModuleHighscoreTest, ListsTheMediatorAndTheBundle) {
    std::vector<std::string> names;
    for (const ClassInfo* cls : KalvoModuleHighscore().getClassList()) names.emplace_back(cls->qualifiedName());
    // The proxy and the controller are absent from the class list; the comparison fails if any
    // other class is added.
    EXPECT_EQ(names, std::vector<std::string>{"com.kalvo.highscore::HighscoreMediator"});
    EXPECT_EQ(KalvoModuleHighscore().getResourceBundleDependencies(), std::vector<Text>{Text("highscore")});
    EXPECT_EQ(KalvoModuleHighscore().getRevision().str(), "0");
}

// A runtime for the texts of the amounts.
class HighscoreWindowTest : public testing::CoreTest {};

TEST_F(HighscoreWindowTest, TheHintSaysHowFarTheUserIsFromTheList) {
    // The third value is the score of the last entry in the list and the fourth the user's own;
    // either can be missing. A null amount means that the hint carries none.
    struct Case {
        const char* category;
        const char* period;
        std::optional<double> last;
        std::optional<double> own;
        const char* key;
        const char* amount;
    };
    // For ALLTIME the gap is last minus own: 1000 - 900 = 100, and a gap of 0 or less gives
    // "userWouldHaveBeentop500". The shorter periods give "userNotRanked" whatever the scores are.
    // A missing score gives no hint where a gap would be needed, whereas DIMES and PRESTIGE do
    // without one. A gap of exactly 1 takes the singular text, as in the SOCIAL_POINTS case.
    const Case cases[] = {
        {"FAME_POINTS", "ALLTIME", 1000, 900, "userNotTop500_FAME_POINTS", "100 amountText_famepoints"},
        {"FAME_POINTS", "ALLTIME", 1000, 1000, "userWouldHaveBeentop500", nullptr},
        {"FAME_POINTS", "ALLTIME", 1000, 1200, "userWouldHaveBeentop500", nullptr},
        {"FAME_POINTS", "ALLTIME", std::nullopt, 900, "", nullptr},
        {"FAME_POINTS", "DAILY", 1000, 900, "userNotRanked", nullptr},
        {"LEVEL", "WEEKLY", std::nullopt, 3, "userNotRanked", nullptr},
        {"HOME_VALUE", "ALLTIME", 50.9, 10, "userNotTop500_HOME_VALUE", "40"},  // cut to a whole number
        {"LEVEL", "ALLTIME", 40, 30, "userNotTop500_LEVEL", "10"},
        {"BOOST", "ALLTIME", 12, 2, "userNotTop500_BOOST", "10 amountText_energy"},
        {"SOCIAL_POINTS", "ALLTIME", 12, 11, "userNotTop500_SOCIAL_POINTS", "1 amountText_socialpoints_one"},
        {"PRODUCT", "ALLTIME", 100, std::nullopt, "", nullptr},  // the amount not known yet
        {"PRODUCT", "ALLTIME", 100, 42, "userNotTop500_PRODUCT", "58"},
        {"DIMES", "ALLTIME", 100, 1, "userWouldHaveBeentop500", nullptr},  // no gap is counted
        {"PRESTIGE", "ALLTIME", 100, std::nullopt, "userWouldHaveBeentop500", nullptr},
    };
    for (const auto& c : cases) {
        const auto hint = HighscoreWindow::hintFor(c.category, c.period, c.last, c.own);
        EXPECT_EQ(hint.key, c.key) << c.category << " " << c.period;
        // Spells a null amount as "null" on both sides, because a std::string cannot be built from
        // a null pointer and an empty text would be a different result.
        EXPECT_EQ(hint.amount.isNull() ? std::string("null") : hint.amount.str(), c.amount ? c.amount : "null")
            << c.category << " " << c.period;
    }
}

TEST(HighscoreWindowStepsTest, TheCountdownTakesMinuteStepsAboveAMinuteAndSecondStepsBelow) {
    struct Case {
        int64_t left;
        int64_t stepMs;
        int64_t count;
    };
    // Above 60000 ms the steps are minutes, and they stop with about one minute left: 180000 gives
    // 2 steps, down to 60000, from where 60 steps of a second follow. Exactly 60000 already counts
    // in seconds. Parts of a step are cut, so 1999 gives 1, and the count does not fall below 1
    // even for zero or negative time.
    const Case cases[] = {
        {90000, 60000, 1}, {60001, 60000, 1}, {3600000, 60000, 59}, {3659999, 60000, 59},
        {60000, 1000, 60}, {30000, 1000, 30}, {1999, 1000, 1},      {500, 1000, 1},
        {0, 1000, 1},      {-5000, 1000, 1},  {180000, 60000, 2},
    };
    for (const auto& c : cases) {
        const auto steps = HighscoreWindow::stepsFor(c.left);
        EXPECT_EQ(steps.stepMs, c.stepMs) << c.left;
        EXPECT_EQ(steps.count, c.count) << c.left;
    }
}

TEST(HighscoreRankItemRendererTest, MedalsGoToTheFirstNineAndGainsCarryAPlus) {
    // The places on both sides of each limit are listed: 9 is the last with a ribbon and 10 the
    // first without. Zero and negative places get no medal either.
    const std::pair<int32_t, std::string_view> medals[] = {{1, "IconContestGold"},
                                                           {2, "IconContestSilver"},
                                                           {3, "IconContestBronze"},
                                                           {4, "IconContestRibbon"},
                                                           {9, "IconContestRibbon"},
                                                           {10, ""},
                                                           {500, ""},
                                                           {-1, ""},
                                                           {0, ""}};
    for (const auto& [rank, medal] : medals) EXPECT_EQ(HighscoreRankItemRenderer::medalFor(rank), medal) << rank;
    // Daily and weekly scores are gains, so zero gets a plus as well, while a negative one keeps
    // just its minus. An ALLTIME score is a total and is shown without a plus.
    EXPECT_EQ(HighscoreRankItemRenderer::scoreText(0, "WEEKLY").str(), "+0");
    EXPECT_EQ(HighscoreRankItemRenderer::scoreText(-5, "WEEKLY").str(), "-5");
    EXPECT_EQ(HighscoreRankItemRenderer::scoreText(12, "DAILY").str(), "+12");
    EXPECT_EQ(HighscoreRankItemRenderer::scoreText(12, "ALLTIME").str(), "12");
    EXPECT_EQ(HighscoreRankItemRenderer::scoreText(0, "ALLTIME").str(), "0");
}

// The period bar of the rankings: plain items, a click reports its item, the selection is kept.
class ToggleButtonBarRemindingSelectionTest : public testing::CoreTest {
protected:
    static Value item(const char* label) {
        auto o = makeObject();
        o->set(Text("label"), Value(Text(label)));
        return Value(o);
    }
    // Sends the click to the button itself, as a mouse would; at() throws on an index beyond the
    // buttons instead of reading past them.
    void click(int index) {
        bar.buttons()
            .at(static_cast<std::size_t>(index))
            ->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    }
    ToggleButtonBarRemindingSelection bar;
};

TEST_F(ToggleButtonBarRemindingSelectionTest, AClickReportsItsItemAndTheSelectionOutlivesANewList) {
    // Kept as values, because the bar finds its selection again by strict equality: the second
    // list has to hold the same objects, not new ones with equal labels.
    const Value daily = item("Daily"), weekly = item("Weekly"), ever = item("Ever");
    bar.setDataProvider(std::make_shared<ArrayCollection>(ValueList{daily, weekly, ever}));
    ASSERT_EQ(bar.buttons().size(), 3u);
    EXPECT_EQ(bar.buttons()[1]->label().str(), "Weekly");
    std::vector<std::string> clicked;
    auto sub = bar.addEventListener(Text(platform::ToggleButtonBar::ITEM_CLICK), [&](platform::Event& e) {
        // Casting to a reference throws if the event is of another type, so a wrong event cannot
        // pass unnoticed.
        auto& click = dynamic_cast<TabBarItemEvent&>(e);
        clicked.push_back(ToggleButtonBarRemindingSelection::labelOf(click.item).str() + " " +
                          std::to_string(click.index));
    });
    click(2);
    // The second click is reported again although the selection does not move, and it does not
    // switch the button off.
    click(2);  // the selected one stays selected
    EXPECT_EQ(clicked, (std::vector<std::string>{"Ever 2", "Ever 2"}));
    EXPECT_EQ(bar.selectedIndex(), 2);
    EXPECT_TRUE(bar.buttons()[2]->selected());
    EXPECT_FALSE(bar.buttons()[0]->selected());
    // A new list: the selected item is found where it stands now; without it, the index stays as
    // far as the list reaches.
    bar.setDataProvider(std::make_shared<ArrayCollection>(ValueList{ever, daily}));
    // The selected item stood at 2 in the old list and stands at 0 in the new one, so the index
    // moves with it.
    EXPECT_EQ(bar.selectedIndex(), 0);
    EXPECT_TRUE(strictEquals(bar.selectedItem(), ever));
    click(1);
    // The selected item, at index 1, is missing from this list of one, so the index is drawn back
    // to 0. The item is a plain text here, which serves as its own label.
    bar.setDataProvider(std::make_shared<ArrayCollection>(ValueList{Value(Text("Only"))}));
    EXPECT_EQ(bar.selectedIndex(), 0);
    EXPECT_EQ(bar.buttons()[0]->label().str(), "Only");
}

}  // namespace
}  // namespace kalvo
