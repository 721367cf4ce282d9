#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/KalvoVMEvent.h"
#include "core/mvc/RemoteService.h"
#include "domain/Groups.gen.h"
#include "domain/Profile.gen.h"
#include "domain/Shared.gen.h"
#include "domain/catalogue/Catalogue.api.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/Friends.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "module/groups/model/GroupChallengeData.h"
#include "module/groups/utils/GroupImageLoader.h"
#include "module/groups/utils/GroupUtils.h"
#include "module/groups/view/GroupImageView.h"
#include "platform/display/BitmapData.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/render/PngCodec.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/ByteArray.h"
#include "platform/value/Coerce.h"
#include "support/client/WorldClient.h"
#include "support/world/TestWorld.h"
#include "support/world/WorldValues.h"
#include "support/world/services/GroupService.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/SearchService.h"

namespace kalvo::app {
namespace {

using testing::GroupService;
using testing::SmallWorld;
using testing::typedObject;

Value enumOf(const char* alias, const char* value) {
    return typedObject(alias, {{"val", Value(Text(value))}});
}

// Smalla's client over loopback, with Smalla leading "Kalvo Crew" (three members) in the middle of a
// challenge against "Rivals", whose last one the crew won.
class GroupsEndToEndTest : public ::testing::Test {
protected:
    GroupsEndToEndTest() {
        small.groupService().addGroup({.id = "G-1",
                                       .name = "Kalvo Crew",
                                       .rankingCategory = "GOLD_2",
                                       .globalRanking = 4,
                                       .rating = 1600,
                                       .numberOfCurrentSlots = 12,
                                       .members = {{SmallWorld::kUserId, "Smalla", "LEADER", 40, 100},
                                                   {SmallWorld::kBobbaId, "Bobba", "MEMBER", 25, 5000},
                                                   {1003, "Cecco", "OFFICER", 0, 200}},
                                       .coins = 70});
        const auto summary = [](const char* id, const char* name, const char* result, int32_t reward) {
            return typedObject("com.kalvo.domain.GroupChallengeSummary",
                               {{"id", Value(Text(id))},
                                {"name", Value(Text(name))},
                                {"image", Value(Text(""))},
                                {"rankingCategory", enumOf("com.kalvo.domain.GroupRankingCategory", "GOLD_2")},
                                {"score", Value(30)},
                                {"groupChallengeResult", enumOf("com.kalvo.domain.GroupChallengeResult", result)},
                                {"reward", Value(reward)}});
        };
        small.groupService().setChallengeOverview(
            "G-1",
            typedObject("com.kalvo.domain.GroupChallengeOverview",
                        {{"challengeStatus", Value::null()},
                         {"challengeBegin", Value(1000.0)},
                         {"challengeEnd", Value(9000.0)},
                         {"challengeObjectiveType", enumOf("com.kalvo.domain.GroupChallengeObjectiveType", "FI")},
                         {"challengeObjectiveId", Value(Text(SmallWorld::kGroupChallengeItemSku))},
                         {"nextChallenge", typedObject("com.kalvo.domain.GroupNextChallengeOverview",
                                                       {{"timeChallengeBegin", Value(7'200'000)}})},
                         {"lastChallenge",
                          typedObject("com.kalvo.domain.GroupLastChallengeOverview",
                                      {{"challengeStatus", enumOf("com.kalvo.domain.ChallengeStatus", "CANCELED")},
                                       {"ownSummary", summary("G-1", "Kalvo Crew", "WIN", 50)},
                                       {"competitorSummary", summary("G-9", "Rivals", "LOOSE", 0)}})}}));
        auto byLeague = makeObject();
        for (const char* league : {"DIAMOND", "PLATINUM", "GOLD", "SILVER", "BRONZE"}) {
            auto list = std::make_shared<platform::ArrayCollection>();
            if (std::string(league) == "GOLD")
                list->addItem(GroupService::highscoreValue(small.groupService().group("G-1"), 1, 2, 20));
            byLeague->set(Text(league), typedObject("com.kalvo.domain.HighscoresWithTopMembers",
                                                    {{"groupHighscores", Value(std::static_pointer_cast<Object>(list))},
                                                     {"topMembers", Value::null()}}));
        }
        small.groupService().setLeagueHighscores(typedObject(
            "com.kalvo.domain.GroupLeagueHighscoresWithTopMembers",
            {{"highscoresByLeague", Value(byLeague)},
             {"groupChallengeObjectiveType", enumOf("com.kalvo.domain.GroupChallengeObjectiveType", "FAMEPOINTS")}}));
    }

    static void enter(WorldClient& client) {
        ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
    }
    // Calls one operation of the group service and waits for its result.
    template <class Call>
    Value ask(WorldClient& client, Call call) {
        auto answer = std::make_shared<Value>();
        auto done = std::make_shared<bool>(false);
        client.in([&] {
            auto service = remoteService<kalvo::GroupService>(kalvo::GroupService::NAME);
            EXPECT_TRUE(service);
            if (service)
                call(*service, makeResponder(
                                   [answer, done](const Value& a) {
                                       *answer = platform::resultOf(a);
                                       *done = true;
                                   },
                                   [done](const Value&) { *done = true; }));
        });
        EXPECT_TRUE(client.settle([&] { return *done; }));
        return *answer;
    }

    testing::TestWorld world;  // outlives every client
    SmallWorld small{world};
};

TEST_F(GroupsEndToEndTest, TheGroupServicesAnswersDecodeIntoTypedRecords) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    const Value group = ask(smalla, [](kalvo::GroupService& s, auto r) { s.getOwnGroup(r); });
    const Value overview =
        ask(smalla, [](kalvo::GroupService& s, auto r) { s.getGroupChallengeOverview(r, Text("G-1")); });
    const Value leagues = ask(smalla, [](kalvo::GroupService& s, auto r) { s.getLeagueHighscores(r); });
    const Value membership = ask(smalla, [](kalvo::GroupService& s, auto r) { s.getMyGroupMemberInfo(r); });
    smalla.in([&] {
        auto g = group.as<Group>();
        ASSERT_TRUE(g);
        EXPECT_EQ(g->name(), Text("Kalvo Crew"));
        EXPECT_EQ(g->rankingCategory()->val(), Text("GOLD_2"));
        EXPECT_EQ(g->numberOfCurrentSlots(), 12);
        auto members = g->get("members").as<ArrayCollection>();
        ASSERT_TRUE(members);
        ASSERT_EQ(members->length(), 3u);
        std::vector<std::string> rows;
        for (const auto& m : members->items()) {
            auto member = m.as<GroupMember>();
            ASSERT_TRUE(member);
            rows.push_back(member->name().str() + " " + member->role()->val().str());
        }
        EXPECT_EQ(rows, (std::vector<std::string>{"Smalla LEADER", "Bobba MEMBER", "Cecco OFFICER"}));

        auto o = overview.as<GroupChallengeOverview>();
        ASSERT_TRUE(o);
        EXPECT_EQ(o->challengeStatus(), nullptr);
        ASSERT_TRUE(std::dynamic_pointer_cast<GroupNextChallengeOverview>(o->nextChallenge()));
        auto last = std::dynamic_pointer_cast<GroupLastChallengeOverview>(o->lastChallenge());
        ASSERT_TRUE(last);
        ASSERT_TRUE(std::dynamic_pointer_cast<GroupChallengeSummary>(last->ownSummary()));
        // The state the window would show: the won challenge, two hours until the next one.
        auto state = groups::GroupChallengeData::create(o, g);
        EXPECT_EQ(state->timeUntilTheChallengeEnd(), 7200);
        EXPECT_EQ(state->challengeResult()->val(), Text("WIN"));
        EXPECT_EQ(state->challengeReward(), 50u);
        EXPECT_EQ(state->competitorGroupName(), Text("Rivals"));

        auto l = leagues.as<GroupLeagueHighscoresWithTopMembers>();
        ASSERT_TRUE(l);
        auto map = l->highscoresByLeague();
        ASSERT_TRUE(map);
        EXPECT_TRUE(map->get("MASTER").isUndefined());
        EXPECT_TRUE(map->get("WOOD").isUndefined());
        auto gold = map->get("GOLD").as<HighscoresWithTopMembers>();
        ASSERT_TRUE(gold);
        ASSERT_EQ(gold->groupHighscores()->length(), 1u);
        auto row = gold->groupHighscores()->getItemAt(0).as<GroupHighscore>();
        ASSERT_TRUE(row);
        EXPECT_EQ(row->numberOfMembers(), 3);
        EXPECT_EQ(row->rankingDifference(), 2);

        auto info = membership.as<MyGroupMemberInfo>();
        ASSERT_TRUE(info);
        EXPECT_EQ(info->groupId(), Text("G-1"));
        EXPECT_EQ(info->groupRole()->val(), Text("LEADER"));
        EXPECT_EQ(info->groupElo(), 1600);
    });
}

TEST_F(GroupsEndToEndTest, TheInvitationSearchAsksForTheFirstTenByNickname) {
    small.searchService().addMember({.id = SmallWorld::kBobbaId, .name = "Bobba", .age = 25});
    small.searchService().addMember({.id = 1003, .name = "Rob", .age = 25});
    WorldClient smalla(small, "smalla");
    enter(smalla);
    auto done = std::make_shared<bool>(false);
    auto page = std::make_shared<Value>();
    smalla.in([&] {
        auto search = remoteService<kalvo::SearchService>(kalvo::SearchService::NAME);
        ASSERT_TRUE(search);
        search->searchProfilesSortedByNick(makeResponder(
                                               [done, page](const Value& a) {
                                                   *page = platform::resultOf(a);
                                                   *done = true;
                                               },
                                               [done](const Value&) { *done = true; }),
                                           groups::GroupUtils::memberSearchRequest(Text("bob")), 0,
                                           groups::GroupUtils::SEARCH_PAGE_SIZE);
    });
    ASSERT_TRUE(smalla.settle([&] { return *done; }));
    const auto requests = small.searchService().requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& r = requests[0];
    EXPECT_EQ(r.operation, "searchProfilesSortedByNick");
    EXPECT_EQ(r.nickname, "bob");
    EXPECT_EQ(r.city, "");
    EXPECT_FALSE(r.withPicOnly);
    EXPECT_EQ(r.minAge, 0);
    EXPECT_EQ(r.maxAge, 120);
    EXPECT_EQ(r.sex, "UNKNOWN");
    EXPECT_EQ(r.page, 0);
    EXPECT_EQ(r.size, 10);
    smalla.in([&] {
        auto p = page->as<Page>();
        ASSERT_TRUE(p);
        ASSERT_EQ(p->items()->length(), 1u);
        EXPECT_EQ(platform::toInt32(p->items()->getItemAt(0).asObject()->get("profileId")), SmallWorld::kBobbaId);
    });
}

TEST_F(GroupsEndToEndTest, ObjectivePicturesComeFromTheShopAndTheProfileService) {
    small.profileService().setBadges(SmallWorld::kBobbaId, {{.name = "groupHero", .type = "PROGRESSABLE"}});
    WorldClient smalla(small, "smalla");
    enter(smalla);
    std::shared_ptr<groups::GroupChallengeData> product, badge, unknown;
    smalla.in([&] {
        const auto overview = [](const char* type, const char* id) {
            auto o = std::make_shared<GroupChallengeOverview>();
            o->setChallengeObjectiveType(std::make_shared<GroupChallengeObjectiveType>(Text(type)));
            o->setChallengeObjectiveId(Text(id));
            return o;
        };
        product = groups::GroupChallengeData::create(overview("FI", SmallWorld::kGroupChallengeItemSku), nullptr);
        badge = groups::GroupChallengeData::create(overview("BADGE", "groupHero"), nullptr);
        unknown = groups::GroupChallengeData::create(overview("BADGE", "noSuchBadge"), nullptr);
    });
    ASSERT_TRUE(smalla.settle([&] {
        return smalla.in([&] { return product->challengeImage().isObject() && badge->challengeImage().isObject(); });
    }));
    smalla.advance(200);
    smalla.in([&] {
        auto item = product->challengeImage().asObject()->get("product").as<Object>();
        ASSERT_TRUE(std::dynamic_pointer_cast<IProduct>(item));
        EXPECT_EQ(std::dynamic_pointer_cast<IProduct>(item)->sku(), Text(SmallWorld::kGroupChallengeItemSku));
        auto server = badge->challengeImage().asObject()->get("badge").as<ServerBadge>();
        ASSERT_TRUE(server);
        EXPECT_EQ(server->type()->val(), Text("PROGRESSABLE"));
        EXPECT_TRUE(unknown->challengeImage().isUndefined());
    });
}

TEST_F(GroupsEndToEndTest, TheLeadersUploadsReachTheGroupInThreeSizesReplacingTheLastOne) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    std::shared_ptr<groups::GroupImageView> view;
    std::vector<std::string> changes;
    Subscription watching;
    const auto png = [](int w, int h) {
        auto bytes = std::make_shared<ByteArray>();
        bytes->writeBytes(platform::PngCodec::encode(platform::BitmapData(w, h, true, 0x80FF0000)));
        bytes->setPosition(0);
        return bytes;
    };
    smalla.in([&] {
        view = std::make_shared<groups::GroupImageView>();
        view->initialize();
        watching = view->addEventListener(Text(groups::GroupImageView::IMAGE_CHANGED), [&](platform::Event& e) {
            changes.push_back(static_cast<KalvoVMDataEvent&>(e).data.isNull() ? "none" : "bytes");
        });
        view->setFileData(png(640, 480));
    });
    ASSERT_TRUE(smalla.settle([&] { return changes.size() == 1; }));
    EXPECT_EQ(small.groupService().pictures(), std::vector<std::string>{"40x30 110x82 150x112"});
    EXPECT_EQ(small.groupService().group("G-1").image, std::string(GroupService::kPictureBase) + "G-1.jpg");
    smalla.in([&] { view->setFileData(png(30, 20)); });
    ASSERT_TRUE(smalla.settle([&] { return changes.size() == 2; }));
    EXPECT_EQ(world.callCount(GroupService::destination, "deletePicture"), 1);
    EXPECT_EQ(small.groupService().pictures(), (std::vector<std::string>{"40x30 110x82 150x112", "30x20 30x20 30x20"}));
    EXPECT_EQ(changes, (std::vector<std::string>{"bytes", "bytes"}));
    smalla.in([&] {
        watching.reset();
        view.reset();
    });
}

TEST_F(GroupsEndToEndTest, TheImageLoaderReportsTheBytesOfTheLastDownloadOrItsFailure) {
    world.addFile("/client/groups/first.png", "first bytes", "image/png");
    world.addFile("/client/groups/second.png", "second bytes", "image/png");
    WorldClient smalla(small, "smalla");
    enter(smalla);
    std::vector<std::string> heard;
    std::shared_ptr<groups::GroupImageLoader> loader;
    std::vector<Subscription> listening;
    smalla.in([&] {
        loader = std::make_shared<groups::GroupImageLoader>();
        listening.push_back(
            loader->addEventListener(Text(groups::GroupImageLoader::IMAGE_LOADED), [&](platform::Event& e) {
                auto bytes = static_cast<KalvoVMDataEvent&>(e).data.as<ByteArray>();
                heard.push_back(bytes ? std::string(bytes->view().begin(), bytes->view().end()) : "?");
            }));
        listening.push_back(loader->addEventListener(Text(groups::GroupImageLoader::ERROR_LOADING),
                                                     [&](platform::Event&) { heard.push_back("error"); }));
        // Nothing to load; then a second download replaces the first.
        loader->load(Text(""));
        EXPECT_FALSE(loader->isLoading());
        loader->load(Text(small.clientBase() + "groups/first.png"));
        loader->load(Text(small.clientBase() + "groups/second.png"));
    });
    ASSERT_TRUE(smalla.settle([&] { return !heard.empty(); }));
    smalla.advance(500);
    EXPECT_EQ(heard, std::vector<std::string>{"second bytes"});
    smalla.in([&] { loader->load(Text(small.clientBase() + "groups/missing.png")); });
    ASSERT_TRUE(smalla.settle([&] { return heard.size() == 2; }));
    EXPECT_EQ(heard.back(), "error");
    smalla.in([&] {
        listening.clear();
        loader.reset();
    });
}

}  // namespace
}  // namespace kalvo::app
