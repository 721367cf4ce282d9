/*
 * Runs a BadwordsController in its context and checks which list filters a text, when a list is
 * requested, and what a reader gets while none is there. The user's world picks a domain, the
 * domain's list is requested from the profile service, and texts throw a shared pending error
 * until the answer comes. The tests hold, fail or release those answers and then look at the
 * returned texts, the requested domains and the log lines. Words and held or failed answers have
 * to be set up before the step that sends the request, which is startFilter() or a user event.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "core/mapping/Mapping.h"
#include "core/utils/BadwordsController.h"
#include "core/utils/ExternalIDFilter.h"
#include "support/client/LogTestSupport.h"
#include "support/client/RPCTestFixture.h"
#include "support/world/services/ProfileService.h"

namespace kalvo::rpctest {
namespace {

using kalvo::testing::BadWordLists;
using kalvo::testing::ProfileService;

// The signed-on user as the filter reads it: world, domain, profile data and two events.
class FakeUser : public Recording<IUserData> {
public:
    bool hasProfileData() override { return hasProfile; }
    int32_t currentWorld() override { return world; }
    int32_t currentDomain() override { return domain; }
    int32_t profileId() override { return 77; }
    // The new world is stored before the event goes out, because the controller reads it back
    // while handling the event: currentDomain() is already right when this returns.
    void enterWorld(int32_t w) {
        world = w;
        dispatchEvent(std::make_shared<Event>(Text("currentWorldChanged")));
    }
    void signOn() {
        hasProfile = true;
        dispatchEvent(std::make_shared<Event>(Text("profileIdChanged")));
    }
    bool hasProfile = true;
    // Tests set this directly before startFilter(), which sends no event; the controller picks the
    // value up when it starts.
    int32_t world = -1;
    int32_t domain = 1;
};

class BadwordsControllerTest : public RPCManagerTest {
protected:
    // The world passed on is the fixture's, which holds and releases answers, not FakeUser's
    // number. The mapping table is a singleton, so it is assigned whole here, which drops entries
    // pushed by an earlier test.
    BadwordsControllerTest() : profile(world) {
        start();
        // Worlds 1 and 2 are of domain 1, world 3 of domain 2; the cases below add their own.
        Mapping::getInstance().worldMappings = {{1, "one", 1, ""}, {2, "two", 1, ""}, {3, "three", 2, ""}};
        client.user(user);
        auto target = std::make_shared<kalvo::testing::RecordingTarget>();
        log = target;
        Log::instance().addTarget(target);
    }
    void startFilter() { facade->createContext(Text(BadwordsController::CONTEXT), Text(), {}, {controller}); }
    IBadwords::Stub filter() { return IBadwords::Stub(Contexts::get(BadwordsController::CONTEXT)); }
    // The error a pending list throws; none when the text came back.
    std::optional<ItemPendingError> pendingOf(const std::string& text) {
        try {
            filter().matchBadwords(Text(text));
        } catch (const ItemPendingError& e) {
            // The copy still stands for the same pending item, so a responder added to it is
            // called when the list arrives or fails.
            return e;
        }
        return std::nullopt;
    }
    // True means only that texts are not pending. That is also so after a failed list, when texts
    // pass unfiltered, so it cannot tell that a filter is in place.
    bool loaded() { return !pendingOf("x"); }
    std::vector<std::string> linesWith(const std::string& part) const {
        std::vector<std::string> found;
        for (const auto& l : log->lines)
            if (l.find(part) != std::string::npos) found.push_back(l);
        return found;
    }

    ProfileService profile;
    // Initialised from profile, so it must stay declared below it.
    BadWordLists& words = profile.badWords();
    std::shared_ptr<FakeUser> user = std::make_shared<FakeUser>();
    std::shared_ptr<BadwordsController> controller = std::make_shared<BadwordsController>();
    std::shared_ptr<kalvo::testing::RecordingTarget> log;
};

TEST_F(BadwordsControllerTest, FiltersTextsWithTheListOfTheUsersDomain) {
    struct Case {
        std::vector<std::string> words;
        std::string text;
        std::string expected;
    } cases[] = {
        {{"bad", "ugly"}, "Bad ugLy badness", "BEEP BEEP BEEPness"},
        {{"a.c"}, "abc a-c a.c", "BEEP BEEP BEEP"},
        {{"bad", "badness"}, "badness", "BEEPness"},
        {{"bad"}, "bad in the middle bad", "BEEP in the middle BEEP"},
        {{"bad", "ugly"}, "nothing to see", "nothing to see"},
        {{}, "bad ugly", "bad ugly"},
        {{"", " "}, "bad ugly", "bad ugly"},
    };
    // Each case in a world and domain of its own, from 10 on.
    for (int32_t id = 10; id < 10 + int32_t(std::size(cases)); ++id)
        Mapping::getInstance().worldMappings.push_back({id, "case", uint32_t(id), ""});
    user->world = 1;
    startFilter();
    int32_t next = 10;
    for (const Case& c : cases) {
        // World and domain share the id, 10 to 16 for the seven cases, so entering the next world
        // changes the domain and requests a new list. The words must be there before that.
        words.setWords(next, c.words);
        user->enterWorld(next++);
        ASSERT_TRUE(wait([&] { return loaded(); })) << c.text;
        EXPECT_EQ(filter().matchBadwords(Text(c.text)).str(), c.expected) << c.text;
    }
    // A null text stays null and does not become an empty one.
    EXPECT_TRUE(filter().matchBadwords(Text()).isNull());
    // The replacement text must itself survive the external ID filter unchanged.
    EXPECT_EQ(ExternalIDFilter::matchExternalIds(Text("BEEP 42")), "BEEP 42");
}

TEST_F(BadwordsControllerTest, ALineAskedForWhileTheListLoadsIsFilteredWhenItArrives) {
    words.setWords(1, {"bad"});
    words.setWords(2, {"ugly"});
    // The 1 is the number of the request, not a domain.
    words.holdRequest(1, "first");
    user->world = 1;
    startFilter();
    EXPECT_EQ(controller->currentDomain(), 1);

    auto pending = pendingOf("a bad line");
    ASSERT_TRUE(pending);
    EXPECT_STREQ(pending->what(), "Badwords pending");
    EXPECT_TRUE(pendingOf("again")->sameAs(*pending)) << "one error for every reader";
    std::vector<std::string> sent;
    // The responder ignores the value it is given and filters the original line again. This works
    // only if the list is in place before responders run; otherwise the call would throw pending
    // once more.
    ItemPendingError(*pending).addResponder(
        makeResponder([&](const Value&) { sent.push_back(filter().matchBadwords(Text("a bad line")).str()); }));

    // Another world of the same domain while the list is on its way: no second request.
    ASSERT_TRUE(wait([&] { return world.waitingCount("first") == 1; }));
    user->enterWorld(2);
    world.release("first");
    ASSERT_TRUE(wait([&] { return !sent.empty(); }));
    EXPECT_EQ(sent, std::vector<std::string>{"a BEEP line"});
    EXPECT_EQ(words.requests(), std::vector<int32_t>{1});
    user->enterWorld(1);
    EXPECT_EQ(words.requests(), std::vector<int32_t>{1});

    // A world of another domain: texts are pending again until its own list is there. A world
    // missing from the table is of domain 0.
    user->enterWorld(3);
    // Checked without a wait: the list of domain 1 must not be applied to domain 2 in the
    // meantime.
    EXPECT_TRUE(pendingOf("ugly"));
    ASSERT_TRUE(wait([&] { return loaded(); }));
    EXPECT_EQ(filter().matchBadwords(Text("bad ugly")), "bad BEEP");
    user->enterWorld(99);
    EXPECT_EQ(controller->currentDomain(), 0);
    ASSERT_TRUE(wait([&] { return loaded(); }));
    EXPECT_EQ(words.requests(), (std::vector<int32_t>{1, 2, 0}));
    // World 0 is the user's own domain at the first choice.
    user->enterWorld(0);
    EXPECT_EQ(controller->currentDomain(), 1);
    // No wait here either: the list of domain 1 was kept while domains 2 and 0 were current, or
    // this call would throw.
    EXPECT_EQ(filter().matchBadwords(Text("bad")), "BEEP");
}

TEST_F(BadwordsControllerTest, TheListIsAskedForOnceTheUserHasProfileData) {
    words.setWords(1, {"bad"});
    user->hasProfile = false;
    user->world = 1;
    startFilter();
    auto pending = pendingOf("bad");
    ASSERT_TRUE(pending);
    std::string heard;
    ItemPendingError(*pending).addResponder(makeResponder([&](const Value&) { heard = "result"; }));
    // The condition is never true, so the loop runs to its limit and a request sent too early
    // would show up.
    loop->runUntil([] { return false; }, 50);
    EXPECT_TRUE(words.requests().empty());

    // The error handed out before sign-on is the one completed now, although no request existed
    // when it was thrown.
    user->signOn();
    ASSERT_TRUE(wait([&] { return !heard.empty(); }));
    EXPECT_EQ(filter().matchBadwords(Text("bad")), "BEEP");
    EXPECT_EQ(words.requests(), std::vector<int32_t>{1});
}

TEST_F(BadwordsControllerTest, AFailedListPassesTextsAndIsAskedForAgain) {
    words.setWords(1, {"bad"});
    words.failRequest(1, "Server.Processing", "no words today");
    words.failRequest(2, "Server.Processing", "still none");
    user->world = 1;
    startFilter();
    auto pending = pendingOf("bad");
    ASSERT_TRUE(pending);
    std::string faultCode;
    ItemPendingError(*pending).addResponder(
        makeResponder(nullptr, [&](const Value& v) { faultCode = v.as<FaultEvent>()->fault->faultCode.str(); }));
    ASSERT_TRUE(wait([&] { return !faultCode.empty(); }));
    EXPECT_EQ(faultCode, "Server.Processing");
    EXPECT_EQ(linesWith("returns fault"),
              std::vector<std::string>{"ERROR com.kalvo.core.utils.BadwordsController Servicemethod getBadWords of "
                                       "service ProfileService returns fault. fault: no words today"});

    // Unfiltered meanwhile, with one warning; within the minute nothing is asked again.
    EXPECT_EQ(filter().matchBadwords(Text("bad")), "bad");
    EXPECT_EQ(filter().matchBadwords(Text("bad")), "bad");
    EXPECT_EQ(linesWith("pass unfiltered").size(), 1u);
    EXPECT_EQ(words.requests().size(), 1u);

    // The next choice of the domain asks again (and fails again: the texts still pass).
    user->enterWorld(2);
    ASSERT_TRUE(wait([&] { return linesWith("returns fault").size() == 2; }));
    EXPECT_EQ(filter().matchBadwords(Text("bad")), "bad");

    // A minute later a text asks again, and the list that arrives filters from then on.
    loop->advance(BadwordsController::retryIntervalMs);
    // This call starts the third request, yet it returns the text unfiltered and does not throw
    // pending.
    EXPECT_EQ(filter().matchBadwords(Text("bad")), "bad");
    // Waiting for loaded() would end at once here, so the filtered text itself is polled. The
    // polling adds no requests, as the count of three shows.
    ASSERT_TRUE(wait([&] { return filter().matchBadwords(Text("bad")) == "BEEP"; }));
    EXPECT_EQ(words.requests(), (std::vector<int32_t>{1, 1, 1}));
}

TEST_F(BadwordsControllerTest, AfterDisposeNeitherALateListNorTheUserReachesTheFilter) {
    words.holdRequest(1, "late");
    user->world = 1;
    startFilter();
    // The request has to be at the service before the context goes, so that its answer really
    // comes late.
    ASSERT_TRUE(wait([&] { return world.waitingCount("late") == 1; }));
    facade->deleteContext(Text(BadwordsController::CONTEXT));
    EXPECT_EQ(controller->currentDomain(), -1);
    world.release("late");
    // World 3 is of domain 2, so a controller still listening would change its domain and send a
    // second request.
    user->enterWorld(3);
    loop->runUntil([] { return false; }, 100);
    EXPECT_EQ(controller->currentDomain(), -1);
    EXPECT_EQ(words.requests(), std::vector<int32_t>{1});
    // Asked directly, since filter() goes through the deleted context. The text comes back as it
    // was, with no pending error.
    EXPECT_EQ(controller->matchBadwords(Text("bad")), "bad");
}

TEST_F(BadwordsControllerTest, AWordThatIsNoPatternIsLoggedOnceAndMatchedLiterally) {
    words.setWords(1, {"a(b", "x[y", "ok"});
    user->world = 1;
    startFilter();
    ASSERT_TRUE(wait([&] { return loaded(); }));
    // The "ab" left alone shows that "a(b" matches only as written.
    EXPECT_EQ(filter().matchBadwords(Text("a(b x[y ab ok")), "BEEP BEEP ab BEEP");
    EXPECT_EQ(linesWith("no valid patterns"),
              std::vector<std::string>{"WARN com.kalvo.core.utils.BadwordsController 2 bad words of domain 1 are no "
                                       "valid patterns and match as literal text"});
}

}  // namespace
}  // namespace kalvo::rpctest
