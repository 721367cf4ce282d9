/*
 * Drives the football predictor's model against a recorded service, with the test supplying each
 * answer by hand. A request starts a chain of three calls, fixtures, then tips, then high score,
 * in which each answer sets off the next call, so answers must be given in that order. The
 * finished tournament reaches the waiting responders only after the last one, and a failure on the
 * way deletes the context instead. Further tests cover the rules for placing a tip, the refresh of
 * a single match and of the high score, the ranking, and the texts looked up by number.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "core/user/UserHost.h"
#include "domain/DomainTypeBridges.h"
#include "domain/Shared.gen.h"
#include "domain/profile/HighscoreEntryImpl.h"
#include "domain/services/CallerServices.gen.h"
#include "module/sportBets/KalvoModuleSportBets.h"
#include "module/sportBets/Match.h"
#include "module/sportBets/SportBetEvent.h"
#include "module/sportBets/SportBetsProxy.h"
#include "module/sportBets/SportBetsWindow.h"
#include "module/sportBets/Tournament.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Responder.h"
#include "runtime/context/Contexts.h"
#include "support/client/CoreTest.h"
#include "support/client/RecordingRPCManager.h"
#include "support/client/RpcMember.h"

namespace kalvo {
namespace {

// The signed-in user's profile id; the high score entry with this id is the one to be marked as
// own.
constexpr int32_t kOwnId = 1001;

// "com.kalvo::RPCManager": hands out one football service stub whose calls are recorded.

void addBundle(const char* locale, std::vector<std::pair<const char*, const char*>> texts) {
    auto bundle = std::make_shared<platform::ResourceBundle>(Text(locale), Text("sportBets"));
    for (const auto& [key, text] : texts) bundle->set(Text(key), Value(Text(text)));
    platform::ResourceManager::getInstance().addResourceBundle(bundle);
}

// The matches are deliberately out of kick-off order, and the last two entries are malformed and
// must be skipped without spoiling the rest. Match 9 has already kicked off at the time the tip
// test uses; matches 1 and 2 have not. Match 1 brings its own tip of 0, a draw.
const char* kFixtures = R"({"matches": [
    {"id": 2, "type": 4, "home": 773, "away": 762, "kickOff": 4102531200000},
    {"id": 1, "type": 1, "home": 808, "away": 801, "kickOff": 4102444800000, "tip": 0},
    {"id": 9, "type": 1, "home": 825, "away": 758, "kickOff": 1528988400000, "score": [0, 1], "finished": true,
     "points": 0},
    "not a match", {"type": 1}
]})";

// The rank is left unset, because working it out is the proxy's job.
std::shared_ptr<HighscoreEntryImpl> entry(int32_t profileId, double score) {
    auto e = std::make_shared<HighscoreEntryImpl>();
    e->setProfileId(profileId);
    e->setScore(score);
    return e;
}

// The football context's model for a German user: the bundle "sportBets" of de_DE translates the
// texts, only en_US carries the settings. The service answers as the test says.
class SportBetsTest : public testing::CoreTest {
protected:
    SportBetsTest() {
        // The loop and the type bridges are installed before any context is created.
        EventLoop::install(runtime, loop);
        registerPlatformTypeBridges(TypeBridges::of(runtime));
        registerCoreTypeBridges(TypeBridges::of(runtime));
        registerDomainTypeBridges(TypeBridges::of(runtime));
        registerServiceTypeBridges(TypeBridges::of(runtime));
        // The draw settings are keyed by the match's type: type 1 takes a draw, type 4 does not.
        // They and the competition number are missing from de_DE, so they are found only if the
        // lookup goes on along the locale chain.
        addBundle("en_US", {{"competition", "467"}, {"title", "Predictor"}, {"draw_1", "1"}, {"draw_4", "0"}});
        addBundle("de_DE", {{"title", "Tippspiel"}});
        platform::ResourceManager::getInstance().setLocaleChain({Text("de_DE"), Text("en_US")});
        record->setProfileId(kOwnId);
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(user);
        // The user and RPC contexts come before the football one, so they are there when the proxy
        // needs them.
        facade->createContext(contexts::User, Text(), {}, {host});
        facade->createContext(contexts::RPCManager, Text(), {},
                              {std::make_shared<testing::RpcMember<SportBetService>>(rpc)});
        facade->createContext(contexts::SportBets, Text(), {proxy}, {});
    }
    // One line per recorded call: the operation, followed by its first argument if that is a
    // number. "getFixtures 467" is such a line, while a placed tip shows as plain "bet".
    std::vector<std::string> sent() const {
        std::vector<std::string> out;
        for (const auto& call : rpc->calls) {
            std::string line = call.operation;
            if (!call.args.empty() && call.args[0].isNumber())
                line += " " + std::to_string(int(call.args[0].asNumber()));
            out.push_back(line);
        }
        return out;
    }
    // The index counts calls since the list was last cleared. at() throws if the expected call was
    // never sent, so a broken chain fails the test instead of reading past the end.
    void answer(std::size_t index, Value result) {
        rpc->calls.at(index).responder->result(Value(std::make_shared<ResultEvent>(result, nullptr, nullptr)));
    }
    void fail(std::size_t index) {
        auto fault = std::make_shared<FaultEvent>(std::make_shared<Fault>(Text("x"), Text("down")), nullptr, nullptr);
        rpc->calls.at(index).responder->fault(Value(fault));
    }
    // Already sorted by score, with the own entry level with another at 80 so that a shared rank
    // and the own mark are tested together.
    Value highscore() const {
        return Value(makeArray(
            {Value(entry(1002, 90)), Value(entry(1003, 80)), Value(entry(kOwnId, 80)), Value(entry(1004, 70))}));
    }
    // Runs the load chain to its end.
    void load() {
        // Needs a requestData() beforehand and a call list holding only that request, as the
        // indexes 0, 1 and 2 are fixed. Each answer causes the call that the next line answers.
        answer(0, Value(Text(kFixtures)));
        auto bet = std::make_shared<Bet>();
        bet->setMatchId(2);
        // 762 is the away team of match 2, so this tip is on an away win.
        bet->setTip(762);
        answer(1, Value(makeArray({Value(bet)})));
        answer(2, highscore());
    }
    std::shared_ptr<IResponder> recorder(std::vector<std::shared_ptr<Tournament>>& got) {
        // The responder keeps a reference to the caller's vector, which must therefore outlive the
        // load.
        return makeResponder([&got](const Value& v) { got.push_back(v.as<Tournament>()); }, nullptr);
    }

    // Members are initialised in the order they are declared, so the clock must stay above the
    // loop and the record above the user.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(clock, 1);
    std::shared_ptr<testing::RecordingRPCManager> rpc = std::make_shared<testing::RecordingRPCManager>();
    std::shared_ptr<ProtectedUserData> record = std::make_shared<ProtectedUserData>();
    std::shared_ptr<UserData> user = std::make_shared<UserData>(record);
    std::shared_ptr<SportBetsProxy> proxy = std::make_shared<SportBetsProxy>();
};

TEST_F(SportBetsTest, AGermanUserLoadsFixturesTipsAndHighScoreOfTheEnglishCompetitionInOrder) {
    EXPECT_EQ(proxy->competitionId(), 467);
    std::vector<std::shared_ptr<Tournament>> first, second;
    proxy->requestData(recorder(first));
    proxy->requestData(recorder(second));  // during the load: answered by it
    EXPECT_EQ(sent(), std::vector<std::string>{"getFixtures 467"});
    answer(0, Value(Text(kFixtures)));
    EXPECT_EQ(sent(), (std::vector<std::string>{"getFixtures 467", "getBets 467"}));
    // The tournament exists as soon as the fixtures are read, though the requesters are not
    // answered yet.
    ASSERT_TRUE(proxy->tournament());
    auto bet = std::make_shared<Bet>();
    bet->setMatchId(2);
    bet->setTip(762);
    answer(1, Value(makeArray({Value(bet)})));
    EXPECT_EQ(sent().back(), "getHighScore 467");
    EXPECT_TRUE(first.empty());
    answer(2, highscore());
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    // Both requesters get the same object, not a copy each.
    EXPECT_EQ(first[0], second[0]);
    auto t = first[0];
    // The match holds the very tip object the service returned, since pointers are compared here.
    EXPECT_EQ(t->matchById(2)->bet, bet);
    std::vector<std::string> ranks;
    for (const auto& row : t->highscore->items()) {
        auto e = row.as<HighscoreEntryImpl>();
        ranks.push_back(std::to_string(e->rank()) + (e->isOwn() ? "*" : ""));
    }
    // A rank is one more than the number of higher scores: the two entries at 80 have one above
    // them and share 2, and 70 has three above it and gets 4. The star marks the own entry.
    EXPECT_EQ(ranks, (std::vector<std::string>{"1", "2", "2*", "4"}));
    // Held: a request without force is answered at once, with force it loads again.
    std::vector<std::shared_ptr<Tournament>> third;
    proxy->requestData(recorder(third));
    EXPECT_EQ(third, first);
    proxy->requestData(recorder(third), true);
    // A forced request disposes the old tournament at once, before any new fixtures arrive, so
    // holders of it must not wait for the answer.
    EXPECT_TRUE(t->disposed());
    EXPECT_EQ(sent().back(), "getFixtures 467");
}

TEST_F(SportBetsTest, TheFixturesDocumentGivesMatchesInKickOffOrderAndTipsFollowTheRules) {
    proxy->requestData(nullptr);
    load();
    auto t = proxy->tournament();
    std::vector<int32_t> ids;
    for (const auto& m : t->matches()) ids.push_back(m->id);
    EXPECT_EQ(ids, (std::vector<int32_t>{9, 1, 2}));
    // The tips answer names only match 2, so this tip can only come from the fixtures document.
    EXPECT_EQ(t->matchById(1)->bet->tip(), Match::DRAW);
    EXPECT_EQ(t->matchById(9)->homeGoals, 0);
    EXPECT_EQ(t->matchById(9)->awayGoals, 1);
    EXPECT_TRUE(t->matchById(9)->finished);
    std::vector<int32_t> placed;
    auto sub = t->addEventListener(Text(SportBetEvent::PLACE_BET), [&](platform::Event& e) {
        placed.push_back(dynamic_cast<SportBetEvent&>(e).match->id);
    });
    // Lies after the kick-off of match 9 and before those of matches 1 and 2. Passing the time in
    // keeps the outcome independent of the real clock.
    const double now = 1600000000000;
    EXPECT_TRUE(t->placeBet(1, 808, now));
    EXPECT_TRUE(t->placeBet(1, Match::DRAW, now));   // a group match takes a draw
    EXPECT_FALSE(t->placeBet(2, Match::DRAW, now));  // a knock-out match does not
    EXPECT_FALSE(t->placeBet(2, 808, now));          // not a team of the match
    EXPECT_FALSE(t->placeBet(9, 825, now));          // kicked off
    // An unknown match id is refused like any other invalid tip.
    EXPECT_FALSE(t->placeBet(77, 825, now));
    // Only accepted tips raise the event. Match 1 appears twice because a tip may be replaced
    // before kick-off.
    EXPECT_EQ(placed, (std::vector<int32_t>{1, 1}));
    // The tip travels to the server; its success reaches the match.
    ASSERT_EQ(sent().back(), "bet");
    int updated = 0;
    auto matchSub =
        t->matchById(1)->addEventListener(Text(SportBetEvent::MATCH_UPDATED), [&](platform::Event&) { ++updated; });
    // The bet is the latest call, hence the last index. A null result still counts as success.
    answer(rpc->calls.size() - 1, Value::null());
    EXPECT_EQ(updated, 1);

    // One fixture again: the match takes its new score.
    proxy->update(t->matchById(2));
    EXPECT_EQ(sent().back(), "getFixture 2");
    // The service sends a single match as JSON text, and the first number of the score is the home
    // side's.
    answer(rpc->calls.size() - 1, Value(Text(R"({"id": 2, "score": [2, 2], "finished": false})")));
    EXPECT_EQ(t->matchById(2)->homeGoals, 2);
}

TEST_F(SportBetsTest, AFixturesTextThatIsNotJsonOrAFailedDataCallDeletesTheContext) {
    struct Case {
        const char* name;
        std::size_t failAt;
        const char* fixtures;
    };
    // With a text in fixtures, that text answers the first call. With null, the calls before
    // failAt are answered properly and the call at failAt gets the fault.
    const Case cases[] = {{"not JSON", 0, "<html>"},
                          {"no matches", 0, R"({"games": []})"},
                          {"fixtures fault", 0, nullptr},
                          {"tips fault", 1, nullptr},
                          {"high score fault", 2, nullptr}};
    for (const auto& c : cases) {
        // The previous case has deleted the context, so a new proxy is needed; the first case uses
        // the one from the fixture.
        if (!Contexts::has(contexts::SportBets)) {
            proxy = std::make_shared<SportBetsProxy>();
            facade->createContext(contexts::SportBets, Text(), {proxy}, {});
        }
        // Makes index 0 the first call of this case again.
        rpc->calls.clear();
        std::vector<std::shared_ptr<Tournament>> got;
        proxy->requestData(recorder(got));
        if (c.fixtures) {
            answer(0, Value(Text(c.fixtures)));
        } else {
            if (c.failAt > 0) answer(0, Value(Text(kFixtures)));
            // An empty list of tips is a valid answer, so the chain goes on to the high score.
            if (c.failAt > 1) answer(1, Value(makeArray()));
            fail(c.failAt);
        }
        EXPECT_FALSE(Contexts::has(contexts::SportBets)) << c.name;
        // The requester's result function must not run on a failure.
        EXPECT_TRUE(got.empty()) << c.name;
    }
}

TEST_F(SportBetsTest, ARefreshedHighScoreKeepsTheRanksAndTheOwnMark) {
    proxy->requestData(nullptr);
    load();
    auto t = proxy->tournament();
    int updated = 0;
    auto sub = t->addEventListener(Text(SportBetEvent::HIGHSCORE_UPDATED), [&](platform::Event&) { ++updated; });
    t->invalidateHighscore();
    EXPECT_EQ(sent().back(), "getHighScore 467");
    // The new entries arrive without ranks or marks, so both must be worked out afresh. With 95
    // the own entry now leads.
    answer(rpc->calls.size() - 1, Value(makeArray({Value(entry(kOwnId, 95)), Value(entry(1002, 90))})));
    EXPECT_EQ(updated, 1);
    // The list is read through the tournament again, so this sees the refreshed one.
    auto first = t->highscore->items().at(0).as<HighscoreEntryImpl>();
    EXPECT_EQ(first->rank(), 1);
    EXPECT_TRUE(first->isOwn());
    EXPECT_EQ(t->highscore->items().at(1).as<HighscoreEntryImpl>()->rank(), 2);
}

// Teams and kinds of match are named by number along the chain; one the bundles do not name shows
// no name rather than its key.
TEST_F(SportBetsTest, TeamAndMatchNamesComeFromTheBundlesByNumberAndAnUnnamedOneHasNone) {
    addBundle("de_DE", {{"title", "Tippspiel"}, {"team_773", "England"}, {"match_4", "Achtelfinale"}});
    struct Case {
        Text shown;
        const char* text;
    };
    const Case cases[] = {{SportBetsWindow::teamText(773), "England"},
                          {SportBetsWindow::teamText(999), ""},
                          {SportBetsWindow::matchText(4), "Achtelfinale"},
                          {SportBetsWindow::matchText(7), ""}};
    // A missing name may come back as a null text, which is turned into an empty string before the
    // comparison.
    for (const auto& c : cases) EXPECT_EQ(c.shown.isNull() ? std::string() : c.shown.str(), c.text);
}

TEST(SportBetsRankTest, EqualScoresShareARankAndTheNextSkips) {
    const std::vector<std::pair<std::vector<double>, std::vector<int32_t>>> cases = {
        {{90, 80, 80, 70}, {1, 2, 2, 4}},
        {{5, 5, 5}, {1, 1, 1}},
        {{}, {}},
        {{10, 20}, {2, 1}},  // out of order: still the entries with a higher score
    };
    for (const auto& [scores, ranks] : cases) {
        ValueList rows;
        for (double s : scores) rows.push_back(Value(entry(7, s)));
        auto list = makeArray(std::move(rows));
        // Ranks are written into the entries of the list passed in, which is why the same list is
        // read afterwards.
        SportBetsProxy::rankHighscore(Value(list), 7);
        std::vector<int32_t> got;
        for (const auto& row : list->items()) got.push_back(row.as<HighscoreEntryImpl>()->rank());
        EXPECT_EQ(got, ranks);
    }
}

TEST(KalvoModuleSportBetsTest, ListsTheMembersAndTheBundle) {
    std::vector<std::string> names;
    for (const ClassInfo* cls : KalvoModuleSportBets().getClassList()) names.emplace_back(cls->qualifiedName());
    // The comparison covers the order too: the proxy is listed before the mediator.
    EXPECT_EQ(names, (std::vector<std::string>{"com.kalvo.sportBets::SportBetsProxy",
                                               "com.kalvo.sportBets::SportBetsMediator"}));
    EXPECT_EQ(KalvoModuleSportBets().getResourceBundleDependencies(), std::vector<Text>{Text("sportBets")});
}

}  // namespace
}  // namespace kalvo
