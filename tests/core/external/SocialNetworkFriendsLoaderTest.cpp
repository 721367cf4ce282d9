/*
 * Runs the import of a player's network friends from start to finish: the page or the web view
 * names the friends, one request turns their network ids into profile ids, a second fetches
 * levels, and the result is merged into the player's friend list. A flag on Mapping then reports
 * the import as done. The loader removes its own context when it ends, on success and on failure
 * alike, so the tests wait for that before they look at the list, the flag and the recorded
 * requests. The fixture sets up a known set of ids that covers duplicates, the player's own id and
 * an unknown id.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/external/SocialNetworkControllers.h"
#include "core/external/SocialNetworkFriendsLoader.h"
#include "core/mapping/Mapping.h"
#include "core/mapping/MappingChangeEvent.h"
#include "core/vm/KalvoVMGlobals.h"
#include "support/RecordingFirebaseBridge.h"
#include "support/RecordingPageHost.h"
#include "support/client/ProfileCacheTest.h"
#include "support/world/WorldValues.h"

namespace kalvo::profiletest {
namespace {

using kalvo::testing::RecordingFirebaseBridge;
using kalvo::testing::RecordingPageHost;

// The uid is a Value and not a text, because a network may send it as a number; one test passes 6
// and expects it to be treated as "6".
Value person(const char* first, const char* last, Value uid) {
    auto map = makeObject();
    map->set(Text("first_name"), Value(Text(first)));
    map->set(Text("last_name"), Value(Text(last)));
    map->set(Text("uid"), std::move(uid));
    return Value(map);
}

// With withList false the "friends" member is absent altogether, which is a different case from an
// empty array.
Value answerOf(std::vector<Value> friends, bool withUser = true, bool withList = true) {
    auto map = makeObject();
    if (withUser) map->set(Text("user"), person("Own", "Self", Value(Text("u0"))));
    if (withList) map->set(Text("friends"), Value(makeArray(ValueList(friends.begin(), friends.end()))));
    return Value(map);
}

// The signed-on user 1000 in a hosting page whose network is Sorvat, with the loader's context.
class FriendsLoaderTest : public ProfileCacheTest {
protected:
    FriendsLoaderTest() {
        auto app = std::make_shared<Application>(stage, std::map<std::string, std::string>{}, page);
        KalvoVMGlobals::create(app, app->systemManager(), nullptr);
        // The page only notes the call and returns nothing useful. The friends arrive later, when
        // a test fires the callback, so the request and the answer can be checked apart.
        page->onCall = [this](const RecordingPageHost::Call& c) {
            pageCalls.push_back(c.function);
            return Value();
        };
        // The network has to be active before an import starts, since the ids below are looked up
        // under its identifier "sorvat".
        facade->createContext(Text("com.kalvo::Sorvat"), Text(), {}, {std::make_shared<SorvatController>()});
        own = std::make_shared<SocialNetworkFriendInfo>();
        own->setProfileId(kOwnId);
        me->setMySocialNetworkFriendInfo(own);
        // Counts changes of this one property and ignores the other Mapping events, so a test can
        // tell a flag set once from one set repeatedly or never.
        flagEvents = Mapping::getInstance().staticEventDispatcher().addEventListener(
            Text(MappingChangeEvent::PROPERTY_CHANGE), [this](Event& e) {
                auto* change = dynamic_cast<MappingChangeEvent*>(&e);
                if (change && change->property() == "socialNetworkFriendInfosLoaded") ++flagChanges;
            });
        // u1 and u2 share profile 2001, and u3 is the player's own profile. The tests use u4 as an
        // id without a profile, so it must stay out of this table.
        for (auto [uid, id] : std::vector<std::pair<const char*, int32_t>>{
                 {"u1", 2001}, {"u2", 2001}, {"u3", kOwnId}, {"u5", 2002}, {"6", 2003}})
            profiles.setExternalId("sorvat", uid, id);
        profiles.setUser({.id = 2001, .name = "Ada", .level = 7});
        profiles.setUser({.id = 2002, .name = "Bo", .level = 9});
        profiles.setUser({.id = 2003, .name = "Cy", .level = 4});
        facade->createContext(Text(SocialNetworkFriendsLoader::CONTEXT), Text(), {}, {loader});
    }

    void load() {
        Contexts::get(SocialNetworkFriendsLoader::CONTEXT)->as<ISocialNetworkFriendsLoader>().loadFriendProfiles();
    }
    // The end of an import shows as the disappearance of its context; there is no other completion
    // signal here.
    bool loaderGone() { return !Contexts::has(SocialNetworkFriendsLoader::CONTEXT); }
    // The collection is keyed by the profile id as a number, hence the cast to double. The result
    // is null when the player has no such entry.
    std::shared_ptr<SocialNetworkFriendInfo> entry(int32_t id) {
        return std::static_pointer_cast<DictionaryCollection>(me->socialNetworkFriendInfos())
            ->itemByKey(Value(static_cast<double>(id)))
            .as<SocialNetworkFriendInfo>();
    }

    std::shared_ptr<RecordingPageHost> page = std::make_shared<RecordingPageHost>();
    std::vector<std::string> pageCalls;
    std::shared_ptr<SocialNetworkFriendsLoader> loader = std::make_shared<SocialNetworkFriendsLoader>();
    std::shared_ptr<SocialNetworkFriendInfo> own;
    Subscription flagEvents;
    int flagChanges = 0;
};

TEST_F(FriendsLoaderTest, NetworkFriendsJoinTheFriendListOnceEachWithTheirLevels) {
    auto listed = addFriend(2002, true, false);
    // Starts at 1 so that the 9 expected later can only come from the level request.
    listed->setLevel(1);
    load();
    EXPECT_EQ(pageCalls, (std::vector<std::string>{"Kalvo.Virality.getFriendInfos"}));
    ASSERT_TRUE(page->hasCallback("onGetFriendInfos"));
    page->fire("onGetFriendInfos",
               {answerOf({person("Ada", "A", Value(Text("u1"))), person("Ada2", "Twin", Value(Text("u2"))),
                          person("Me", "Again", Value(Text("u3"))), person("Nobody", "Here", Value(Text("u4"))),
                          person("Bo", "B", Value(Text("u5"))), person("Cy", "C", Value(6))})});
    EXPECT_FALSE(page->hasCallback("onGetFriendInfos"));
    ASSERT_TRUE(wait([&] { return loaderGone(); }));

    // The six ids go out in one request, in the page's order. The level request then has three:
    // 2001 once for u1 and u2, the own id and the unknown u4 dropped.
    EXPECT_EQ(profiles.requests("getUserIdsByExternalUserId"),
              (std::vector<std::vector<std::string>>{{"u1", "u2", "u3", "u4", "u5", "6"}}));
    EXPECT_EQ(profiles.requests("getLevels"), (std::vector<std::vector<std::string>>{{"2001", "2002", "2003"}}));
    // The "user" part of the answer fills the player's own entry, apart from the friends.
    EXPECT_EQ(own->socialNetworkInfo()->socialNetworkId(), "u0");
    EXPECT_EQ(own->socialNetworkInfo()->socialNetworkFirstname(), "Own");

    EXPECT_EQ(me->socialNetworkFriendInfos()->length(), 3u);
    // The listed friend is updated in place.
    EXPECT_EQ(entry(2002), listed);
    EXPECT_TRUE(listed->isSocialNetworkFriend());
    EXPECT_TRUE(listed->isKalvoFriend());
    EXPECT_EQ(listed->level(), 9);
    EXPECT_EQ(listed->socialNetworkInfo()->socialNetworkFirstname(), "Bo");
    ASSERT_NE(entry(2001), nullptr);
    // When two network ids lead to the same profile, the first one named wins: Ada from u1, not
    // Ada2 from u2.
    EXPECT_EQ(entry(2001)->socialNetworkInfo()->socialNetworkFirstname(), "Ada");
    EXPECT_EQ(entry(2001)->level(), 7);
    EXPECT_TRUE(entry(2001)->isSocialNetworkFriend());
    ASSERT_NE(entry(2003), nullptr);
    EXPECT_EQ(entry(2003)->socialNetworkInfo()->socialNetworkId(), "6");
    EXPECT_EQ(entry(kOwnId), nullptr);
    EXPECT_TRUE(Mapping::getInstance().socialNetworkFriendInfosLoaded());
    EXPECT_EQ(flagChanges, 1);
}

TEST_F(FriendsLoaderTest, AFriendMissingFromTheLevelsGetsLevelZeroAndTheImportFinishes) {
    // The level answer will lack 2003 while still holding 2001. Cy comes first in the list, so a
    // gap must not stop the friends after it.
    profiles.leaveOut("2003");
    load();
    page->fire("onGetFriendInfos",
               {answerOf({person("Cy", "C", Value(Text("6"))), person("Ada", "A", Value(Text("u1")))})});
    ASSERT_TRUE(wait([&] { return loaderGone(); }));
    ASSERT_NE(entry(2003), nullptr);
    EXPECT_EQ(entry(2003)->level(), 0);
    EXPECT_EQ(entry(2001)->level(), 7);
    EXPECT_TRUE(Mapping::getInstance().socialNetworkFriendInfosLoaded());
}

TEST_F(FriendsLoaderTest, AnswersThatLeaveNoFriendEndWithTheFlagSetAndNoFurtherRequest) {
    struct Row {
        const char* name;
        Value answer;
        bool idRequest;
    };
    const std::vector<Row> rows{
        {"no list", answerOf({}, true, false), false},
        {"empty list", answerOf({}), false},
        {"only unknown and own ids",
         answerOf({person("Me", "Again", Value(Text("u3"))), person("N", "H", Value(Text("u4")))}), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A finished loader has removed its context, so each row after the first needs a new
        // loader under the same name.
        if (loaderGone())
            facade->createContext(Text(SocialNetworkFriendsLoader::CONTEXT), Text(), {},
                                  {std::make_shared<SocialNetworkFriendsLoader>()});
        // The flag and the own entry are reset, or the previous row's result would satisfy the
        // checks of this one.
        Mapping::getInstance().setSocialNetworkFriendInfosLoaded(false);
        own->setSocialNetworkInfo(nullptr);
        // Recorded requests pile up over the rows, so the check compares against the count before
        // this row.
        const auto idRequests = profiles.requests("getUserIdsByExternalUserId").size();
        load();
        page->fire("onGetFriendInfos", {row.answer});
        ASSERT_TRUE(wait([&] { return loaderGone(); }));
        EXPECT_TRUE(Mapping::getInstance().socialNetworkFriendInfosLoaded());
        EXPECT_EQ(own->socialNetworkInfo()->socialNetworkLastname(), "Self");
        EXPECT_EQ(profiles.requests("getUserIdsByExternalUserId").size(), idRequests + (row.idRequest ? 1 : 0));
    }
    // Even the row that asks for ids ends before the level request, because no friend is left to
    // ask about.
    EXPECT_TRUE(profiles.requests("getLevels").empty());
    EXPECT_EQ(me->socialNetworkFriendInfos()->length(), 0u);
}

TEST_F(FriendsLoaderTest, AFailedLookupEndsTheLoaderWithoutTouchingTheListOrTheFlag) {
    // The first pass fails while ids are resolved, the second gets through that step and fails on
    // the levels. In both, friends already resolved must not reach the list half finished.
    for (const char* failing : {"getUserIdsByExternalUserId", "getLevels"}) {
        SCOPED_TRACE(failing);
        if (loaderGone())
            facade->createContext(Text(SocialNetworkFriendsLoader::CONTEXT), Text(), {},
                                  {std::make_shared<SocialNetworkFriendsLoader>()});
        world.script("ProfileService", failing, 1, WorldReply::failure("Server.Processing", "down"));
        load();
        // A second name each time, so the profile cache asks the world again.
        page->fire("onGetFriendInfos",
                   {answerOf({person("Ada", "A", Value(Text("u1"))), person(failing, "x", Value(Text(failing)))})});
        ASSERT_TRUE(wait([&] { return loaderGone(); }));
        EXPECT_FALSE(Mapping::getInstance().socialNetworkFriendInfosLoaded());
        EXPECT_EQ(me->socialNetworkFriendInfos()->length(), 0u);
    }
    // The flag was not even set and taken back in between, which checking its final value alone
    // would not show.
    EXPECT_EQ(flagChanges, 0);
}

TEST_F(FriendsLoaderTest, OnTheDesktopTheWebViewNamesTheFriendsAndWithoutItNothingIsAsked) {
    page->pageAvailable = false;
    load();
    settle();
    // With nobody to ask, the loader stays in place instead of ending, so the same one can be
    // started again below.
    EXPECT_FALSE(loaderGone());
    EXPECT_TRUE(profiles.requests("getUserIdsByExternalUserId").empty());

    // Creating the bridge registers it as the runtime's current one; the loader finds it there and
    // is not handed it.
    auto bridge = std::make_shared<RecordingFirebaseBridge>();
    bridge->viralityAnswers["getFriendInfos"] = answerOf({person("Ada", "A", Value(Text("u1")))});
    load();
    ASSERT_TRUE(wait([&] { return loaderGone(); }));
    ASSERT_EQ(bridge->calls.size(), 1u);
    EXPECT_EQ(bridge->calls[0].page, "getFriendInfos");
    EXPECT_EQ(entry(2001)->level(), 7);
    EXPECT_TRUE(pageCalls.empty());
}

}  // namespace
}  // namespace kalvo::profiletest
