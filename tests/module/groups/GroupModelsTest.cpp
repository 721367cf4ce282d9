/*
 * Checks the data models and events of the groups module without any view: what they compute from
 * server records, which changes they announce and which remote calls they make. Helpers build an
 * overview record with fixed values, so that a case passes only what it varies, and describe()
 * flattens the resulting model into one string for comparison. Changes collects property names in
 * the order the events arrive, so a missing or a surplus notification fails a test. Remote calls
 * wait in the fixture's client until a test answers or fails them by index, which makes the order
 * of creation matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "module/groups/GroupsFixture.h"
#include "module/groups/events/GroupsViewEvent.h"
#include "module/groups/model/GroupChallengeData.h"
#include "module/groups/model/GroupChallengeHistoryData.h"
#include "module/groups/model/GroupHighscoreData.h"
#include "module/groups/model/GroupImageLoader.h"
#include "module/groups/model/GroupInfoData.h"
#include "module/groups/model/GroupMemberData.h"
#include "module/groups/model/GroupsProxy.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/value/ClassObject.h"
#include "platform/value/Coerce.h"
#include "uikit/view/images/GroupArt.h"

namespace kalvo {
namespace {

using groups::GroupChallengeData;
using groups::GroupChallengeHistoryData;
using testing::enumOf;

// Every property-change event of a model, by property name, in order.
struct Changes {
    // The listener captures this, so an instance has to stay where it was constructed while the
    // subscription lives. Members are destroyed in reverse order, sub before names, so the list
    // outlives the handle that feeds it.
    explicit Changes(platform::EventDispatcher& model) {
        sub = model.addEventListener(Text(platform::PropertyChangeEvent::PROPERTY_CHANGE), [this](platform::Event& e) {
            // The cast is unchecked and relies on events of this type being PropertyChangeEvent
            // objects.
            names.push_back(static_cast<platform::PropertyChangeEvent&>(e).property().str());
        });
    }
    std::vector<std::string> names;
    Subscription sub;
};

// Null becomes "~" and an empty text stays empty, because the model uses both: in case X below the
// name was never assigned and reads "~", while the states that clear it leave the column blank.
std::string textOf(const Text& t) {
    return t.isNull() ? "~" : t.str();
}
template <class E>
std::string valOf(const std::shared_ptr<E>& e) {
    // A null pointer gives "-" instead of being dereferenced; categories, status and result are
    // null in many of the expected states.
    return e ? e->val().str() : "-";
}
std::vector<std::string> itemsOfArray(const Value& v) {
    std::vector<std::string> out;
    // A value that is not an array gives an empty list, so the comparison in the test reports the
    // mismatch and nothing is dereferenced.
    if (auto a = v.as<Array>())
        for (const auto& item : a->items()) out.push_back(platform::coerceText(item).str());
    return out;
}
std::string numberOf(double d) {
    // NaN is unequal to itself, so it is turned into a fixed word that can be compared like any
    // other column.
    return std::isnan(d) ? "NaN" : platform::numberToString(d);
}

// The whole display state in one line: name|countdown|begin|end|reward|own score|own picture|
// own name|own category|competitor id|score|picture|name|category|next|status|result shown|
// result|to be announced|calculating|auto win.
std::string describe(const GroupChallengeData& d) {
    // The position in this list is the column in the expected strings; inserting a property here
    // shifts the columns of all cases below.
    const std::vector<std::string> parts = {textOf(d.name()),
                                            numberOf(d.timeUntilTheChallengeEnd()),
                                            numberOf(d.timeChallengeBegin()),
                                            numberOf(d.timeChallengeEnd()),
                                            std::to_string(d.challengeReward()),
                                            std::to_string(d.ownGroupScore()),
                                            textOf(d.ownGroupImageUrl()),
                                            textOf(d.ownGroupName()),
                                            valOf(d.ownGroupRankingCategory()),
                                            textOf(d.competitorGroupId()),
                                            std::to_string(d.competitorGroupScore()),
                                            textOf(d.competitorGroupImageUrl()),
                                            textOf(d.competitorGroupName()),
                                            valOf(d.competitorGroupRankingCategory()),
                                            d.isNextChallenge() ? "1" : "0",
                                            valOf(d.challengeStatus()),
                                            d.isChallengeResult() ? "1" : "0",
                                            valOf(d.challengeResult()),
                                            d.isToBeAnnounced() ? "1" : "0",
                                            d.isResultCalculating() ? "1" : "0",
                                            d.isAutoWin() ? "1" : "0"};
    std::string out;
    // The separator stands before each part but the first, so a state with an empty name starts
    // with "|". The 21 parts give 20 separators.
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? "|" : "") + parts[i];
    return out;
}

// What a case varies about the last challenge; the rest of that record is fixed in overview().
struct Last {
    const char* competitorId;
    const char* ownResult;
    const char* competitorResult;
    // Settles the case where both sides report WIN: with 0 paid the own result is shown as LOOSE,
    // with 50 paid it stays WIN. A WIN against a LOOSE stays WIN even when the reward is 0.
    int32_t reward;
};

// Returned as a plain Object so that overview() can add the reward by name, which it does for the
// own side only.
std::shared_ptr<Object> summary(const char* id, const char* name, const char* image, const char* category,
                                int32_t score, const char* result) {
    auto s = std::make_shared<GroupChallengeSummary>();
    s->setId(Text(id));
    s->setName(Text(name));
    s->setImage(Text(image));
    s->setRankingCategory(enumOf<GroupRankingCategory>(category));
    s->setScore(score);
    s->setGroupChallengeResult(enumOf<GroupChallengeResult>(result));
    return s;
}

// The model divides timeLeft and next by 1000 and drops the rest: 1999 is shown as 1 and 3'600'500
// as 3600. Leaving out next or last gives a record without that part, which is a different case
// from a time of 0.
std::shared_ptr<GroupChallengeOverview> overview(const char* status, const char* competitorId, double timeLeft,
                                                 std::optional<double> next, std::optional<Last> last) {
    auto o = std::make_shared<GroupChallengeOverview>();
    // An empty status string leaves the field unset; that is the situation the P cases test.
    if (*status) o->setChallengeStatus(enumOf<ChallengeStatus>(status));
    o->setName(Text("Week 7"));
    o->setTimeUntilTheChallengeEnd(timeLeft);
    // Begin and end are passed on undivided, unlike the time left: they appear as 1000 and 2000 in
    // the expected strings.
    o->setChallengeBegin(1000);
    o->setChallengeEnd(2000);
    // The reward 300, the scores 40 and 30 and the picture own.jpg differ from the last
    // challenge's 50, 12, 9 and crew.jpg, so each expected string also tells which record the
    // model read.
    o->setChallengePossibleWonGroupCoins(300);
    o->setGroupScore(40);
    o->setCompetitorGroupScore(30);
    o->setGroupImage(Text("own.jpg"));
    o->setCompetitorGroupId(Text(competitorId));
    o->setCompetitorGroupName(Text("Rivals"));
    o->setCompetitorGroupImage(Text("rival.jpg"));
    o->setCompetitorRankingCategory(enumOf<GroupRankingCategory>("SILVER_1"));
    o->setRewardsByRatingCategory(Value(makeObject()));
    if (next) {
        auto n = std::make_shared<GroupNextChallengeOverview>();
        n->setTimeChallengeBegin(*next);
        o->setNextChallenge(n);
    }
    if (last) {
        auto l = std::make_shared<GroupLastChallengeOverview>();
        // The overview itself has no status in case P1, so the CANCELED expected there can only
        // come from this record.
        l->setChallengeStatus(enumOf<ChallengeStatus>("CANCELED"));
        auto own = summary("G-1", "Crew", "crew.jpg", "GOLD_2", 12, last->ownResult);
        own->set(Text("reward"), Value(last->reward));
        l->setOwnSummary(own);
        l->setCompetitorSummary(summary(last->competitorId, "Foes", "foes.jpg", "BRONZE_0", 9, last->competitorResult));
        o->setLastChallenge(l);
    }
    return o;
}

// The category GOLD_0 differs from the GOLD_2 of the last challenge's own summary, so the column
// shows whether the model asked the group or the summary.
std::shared_ptr<Group> goldGroup() {
    auto g = std::make_shared<Group>();
    g->setId(Text("G-1"));
    g->setRankingCategory(enumOf<GroupRankingCategory>("GOLD_0"));
    return g;
}

class GroupModelsTest : public testing::GroupsTest {};

TEST_F(GroupModelsTest, TheChallengeOverviewReducesToOneDisplayStatePerCase) {
    const Last plain{"G-9", "WIN", "LOOSE", 50};
    // The id holds DUMMY in the middle, which is enough for an auto win in P3 and P4. The
    // competitor's score is then shown as 0 although the summary says 9.
    const Last dummy{"xDUMMYx", "WIN", "WIN", 50};
    // R rows are RUNNING, C rows CANCELED and P rows have no status; within them the time left,
    // the competitor id and the presence of next and last decide. In R1 no time is left, the
    // competitor is DUMMY-7 and the next challenge is 3'600'500 away, which gives the countdown
    // 3600, the reward 300, the result WIN and auto win. R2 has no next challenge, so the
    // countdown is 0 and "to be announced" is set. R3 has no last challenge either and shows
    // "calculating" without a reward.
    struct Case {
        const char* name;
        std::shared_ptr<GroupChallengeOverview> overview;
        const char* expected;
    } cases[] = {
        {"R1", overview("RUNNING", "DUMMY-7", 0, 3'600'500, std::nullopt),
         "|3600|0|0|300|0|own.jpg||GOLD_0|DUMMY-7|0|||-|1|-|1|WIN|0|0|1"},
        {"R2", overview("RUNNING", "DUMMY-7", 0, std::nullopt, plain),
         "|0|0|0|300|0|own.jpg||GOLD_0|DUMMY-7|0|||-|1|-|1|WIN|1|0|1"},
        {"R3", overview("RUNNING", "DUMMY-7", 0, std::nullopt, std::nullopt), "|0|0|0|0|0|||-||0|||-|1|-|0|-|0|1|1"},
        {"R4", overview("RUNNING", "G-2", 1999, 5000, plain),
         "Week 7|1|1000|2000|300|40|own.jpg||GOLD_0|G-2|30|rival.jpg|Rivals|SILVER_1|0|RUNNING|1|-|0|0|0"},
        {"R5", overview("RUNNING", "G-2", 0, 3'600'500, std::nullopt), "|3600|1000|2000|0|0|||-||0|||-|1|-|0|-|0|0|0"},
        {"R6", overview("RUNNING", "G-2", 0, std::nullopt, plain), "|0|0|0|0|0|||-||0|||-|1|-|0|-|0|1|0"},
        {"C1", overview("CANCELED", "DUMMY-7", 0, 5000, std::nullopt),
         "|5|0|0|0|0|own.jpg||GOLD_0|DUMMY-7|0|||-|1|CANCELED|0|-|0|0|1"},
        {"C2", overview("CANCELED", "G-2", 0, 5000, std::nullopt),
         "|5|0|0|0|0|own.jpg||GOLD_0|G-2|0|rival.jpg|Rivals|SILVER_1|1|CANCELED|0|-|0|0|0"},
        {"C3", overview("CANCELED", "G-2", 0, std::nullopt, plain), "|0|0|0|0|0|||-||0|||-|1|-|0|-|1|0|0"},
        // A status the client does not know keeps the first values: texts null, times NaN.
        {"X", overview("FINISHED", "G-2", 9000, 5000, plain), "~|NaN|NaN|NaN|0|0|~|~|-|~|0|~|~|-|0|-|0|-|0|0|0"},
        {"P1", overview("", "G-2", 0, 5000, plain),
         "|5|1000|2000|50|12|crew.jpg|Crew|GOLD_2|G-9|9|foes.jpg|Foes|BRONZE_0|1|CANCELED|1|WIN|0|0|0"},
        {"P1 both won, nothing paid", overview("", "G-2", 0, 5000, Last{"G-9", "WIN", "WIN", 0}),
         "|5|1000|2000|0|12|crew.jpg|Crew|GOLD_2|G-9|9|foes.jpg|Foes|BRONZE_0|1|CANCELED|1|LOOSE|0|0|0"},
        {"P1 both won, paid", overview("", "G-2", 0, 5000, Last{"G-9", "WIN", "WIN", 50}),
         "|5|1000|2000|50|12|crew.jpg|Crew|GOLD_2|G-9|9|foes.jpg|Foes|BRONZE_0|1|CANCELED|1|WIN|0|0|0"},
        {"P1 won against a loss, nothing paid", overview("", "G-2", 0, 5000, Last{"G-9", "WIN", "LOOSE", 0}),
         "|5|1000|2000|0|12|crew.jpg|Crew|GOLD_2|G-9|9|foes.jpg|Foes|BRONZE_0|1|CANCELED|1|WIN|0|0|0"},
        {"P2", overview("", "G-2", 0, 5000, std::nullopt), "|5|1000|2000|0|0|||-||0|||-|1|-|0|-|0|0|0"},
        {"P3", overview("", "G-2", 0, 5000, dummy),
         "|5|1000|2000|50|12|crew.jpg|Crew|GOLD_2|xDUMMYx|0|||-|1|CANCELED|1|WIN|0|0|1"},
        {"P4", overview("", "G-2", 0, std::nullopt, dummy),
         "|0|0|0|50|0|own.jpg||GOLD_0|xDUMMYx|0|||-|1|-|1|WIN|1|0|1"},
        {"P5", overview("", "G-2", 0, std::nullopt, plain), "|0|0|0|0|0|||-||0|||-|1|-|0|-|1|0|0"},
        {"no overview", nullptr, "|0|0|0|0|0|||-||0|||-|1|-|0|-|1|0|0"},
    };
    for (const auto& c : cases) {
        auto group = goldGroup();
        auto data = GroupChallengeData::create(c.overview, group);
        EXPECT_EQ(describe(*data), c.expected) << c.name;
        // Compares pointers: the model holds the caller's group object and not a copy.
        EXPECT_EQ(data->ownGroup(), group) << c.name;
        // These three have no column in describe(). Without an overview the rewards stay
        // undefined, while the two texts are null.
        if (!c.overview) {
            EXPECT_TRUE(data->rewardsByRatingCategory().isUndefined());
            EXPECT_TRUE(data->toolTip().isNull());
            EXPECT_TRUE(data->chestSku().isNull());
        }
    }
    // Without a group the group's side stays empty; nothing fails.
    auto orphan = GroupChallengeData::create(overview("RUNNING", "DUMMY-7", 0, 1000, std::nullopt), nullptr);
    EXPECT_EQ(orphan->ownGroupRankingCategory(), nullptr);
    // The state is the one of R1, so the reward still comes from the overview although there is no
    // group to read.
    EXPECT_EQ(orphan->challengeReward(), 300u);
    // None of the overviews above has an objective type, so building the models sends no remote
    // call.
    EXPECT_EQ(client.operations(), std::vector<std::string>{});
}

TEST_F(GroupModelsTest, TheChallengeStateIsAssignedInDisplayOrderAndCarriesTooltipAndChest) {
    auto o = overview("RUNNING", "G-2", 3'600'500, std::nullopt, std::nullopt);
    o->setTooltip(Text("Beat them"));
    o->setChestSku(Text("chest_1"));
    // Constructed empty and populated afterwards, because create() returns a model that is already
    // filled, too late for a listener to hear the assignments.
    auto data = std::make_shared<GroupChallengeData>();
    Changes changes(*data);
    data->populate(o, goldGroup());
    // Flags that keep their first value, such as isNextChallenge, are missing from the list, since
    // only a real change is announced. ownGroupName is in it because it goes from null to the
    // empty text.
    EXPECT_EQ(changes.names,
              (std::vector<std::string>{"toolTip", "name", "timeUntilTheChallengeEnd", "timeChallengeBegin",
                                        "timeChallengeEnd", "challengeReward", "ownGroupScore", "ownGroupImageUrl",
                                        "ownGroupName", "ownGroupRankingCategory", "competitorGroupId",
                                        "competitorGroupScore", "competitorGroupImageUrl", "competitorGroupName",
                                        "competitorGroupRankingCategory", "challengeStatus", "isChallengeResult"}));
    EXPECT_EQ(data->timeUntilTheChallengeEnd(), 3600);
    // The chest is taken over although it is not in the list above: it changes without a
    // property-change event.
    EXPECT_EQ(data->chestSku(), Text("chest_1"));
    // An empty tool tip is not taken.
    o->setTooltip(Text(""));
    EXPECT_TRUE(GroupChallengeData::create(o, goldGroup())->toolTip().isNull());
}

TEST_F(GroupModelsTest, ObjectiveIconsArriveDuringConstructionProductsAndBadgesOnTheAnswerFaultsNever) {
    // These types need no remote call, so the report is there as soon as create() returns. PET has
    // no picture, yet a report still arrives, with a null image.
    struct Icon {
        const char* type;
        const char* picture;  // null: the image is null
    } icons[] = {{"FAMEPOINTS", "TasksFameIcon"},
                 {"DIMES", "DimesGreyIcon40x34"},
                 {"BOOST", "EnergyIconStandard"},
                 {"HOMEVALUE", "HomeValueIcon"},
                 {"HELP", "HelpBuoy"},
                 {"PET", nullptr}};
    for (const auto& icon : icons) {
        auto o = overview("", "G-2", 0, std::nullopt, std::nullopt);
        o->setChallengeObjectiveType(enumOf<GroupChallengeObjectiveType>(icon.type));
        auto data = GroupChallengeData::create(o, goldGroup());
        auto report = data->challengeImage().as<Object>();
        ASSERT_TRUE(report) << icon.type;
        EXPECT_TRUE(strictEquals(report->get("challengeType"), Value(Text(icon.type))));
        const Value image = report->get("image");
        if (!icon.picture) {
            EXPECT_TRUE(image.isNull()) << icon.type;
            continue;
        }
        // The image is a class for the view to instantiate and not a finished picture, so the test
        // compares the addresses of the described classes.
        auto cls = image.as<ClassObject>();
        ASSERT_TRUE(cls) << icon.type;
        EXPECT_EQ(&cls->describedClass(), groupArtClass(icon.picture)) << icon.type;
    }
    // Prestige and social points share the prestige badge.
    const auto prestige = groups::ChallengeImageLoader::iconOf("PRESTIGE");
    EXPECT_EQ(prestige, groups::ChallengeImageLoader::iconOf("SOCIALPOINTS"));
    // Needed beside the equality above, which two null results would satisfy as well.
    EXPECT_NE(prestige, nullptr);

    // FI asks the shop for the sku, BADGE the profile service for the badge id.
    auto fi = overview("", "G-2", 0, std::nullopt, std::nullopt);
    fi->setChallengeObjectiveType(enumOf<GroupChallengeObjectiveType>("FI"));
    fi->setChallengeObjectiveId(Text("sku_hammer"));
    auto badge = overview("", "G-2", 0, std::nullopt, std::nullopt);
    badge->setChallengeObjectiveType(enumOf<GroupChallengeObjectiveType>("BADGE"));
    badge->setChallengeObjectiveId(Text("42"));
    // The order of these five lines fixes the call indexes used below: 0 product, 1 badge, 2
    // product that fails, 3 badge that fails, 4 badge answered with null. Models built from the
    // same record still ask separately.
    auto withProduct = GroupChallengeData::create(fi, goldGroup());
    auto withBadge = GroupChallengeData::create(badge, goldGroup());
    auto failedProduct = GroupChallengeData::create(fi, goldGroup());
    auto failedBadge = GroupChallengeData::create(badge, goldGroup());
    auto nullBadge = GroupChallengeData::create(badge, goldGroup());
    int imageEvents = 0;
    // Attached after creation but in time, since a product is reported only when call 0 is
    // answered.
    auto counting = withProduct->addEventListener(Text(GroupChallengeData::CHALLENGE_IMAGE_CHANGED),
                                                  [&](platform::Event&) { ++imageEvents; });
    ASSERT_EQ(client.operations(),
              (std::vector<std::string>{"getProductsBySku", "getBadge", "getProductsBySku", "getBadge", "getBadge"}));
    EXPECT_EQ(itemsOfArray(client.rpcCalls().calls[0].args.at(0)), std::vector<std::string>{"sku_hammer"});
    // The badge id goes out as the text "42" and is not turned into a number, which the strict
    // comparison would notice.
    EXPECT_TRUE(strictEquals(client.rpcCalls().calls[1].args.at(0), Value(Text("42"))));
    // Undefined means that no report has arrived. A report without a picture would be an object
    // holding a null.
    EXPECT_TRUE(withProduct->challengeImage().isUndefined());

    auto product = std::make_shared<ProductImpl>();
    client.answer(0, Value(makeArray({Value(product)})));
    auto serverBadge = std::make_shared<ServerBadge>();
    client.answer(1, Value(serverBadge));
    client.fail(2);
    client.fail(3);
    // A null badge is treated like a fault and gives no report at all, whereas a shop answer
    // without a product, tested at the end, gives a report with a null product.
    client.answer(4, Value::null());
    // The listener hangs on withProduct alone, so the answers to the other four models do not
    // count here.
    EXPECT_EQ(imageEvents, 1);
    EXPECT_TRUE(strictEquals(withProduct->challengeImage().as<Object>()->get("product"), Value(product)));
    EXPECT_TRUE(strictEquals(withBadge->challengeImage().as<Object>()->get("badge"), Value(serverBadge)));
    EXPECT_TRUE(failedProduct->challengeImage().isUndefined());
    EXPECT_TRUE(failedBadge->challengeImage().isUndefined());
    EXPECT_TRUE(nullBadge->challengeImage().isUndefined());

    // A shop answer without a product reports the product as null.
    auto empty = GroupChallengeData::create(fi, goldGroup());
    // Index 5 is the sixth call of this test, sent by the create() just before.
    client.answer(5, Value(makeArray({Value(Text("not a product"))})));
    EXPECT_TRUE(empty->challengeImage().as<Object>()->get("product").isNull());
}

TEST_F(GroupModelsTest, HistoryEntriesSortTheirMembersByContributionInTheRecordsOwnList) {
    auto record = std::make_shared<GroupChallengeHistory>();
    record->setName(Text("Week 6"));
    // Too large for a 32-bit integer, so the check of timeStampTo() below would expose a narrowed
    // time.
    record->setTo(1.7e12);
    record->setGroupScore(32);
    record->setCompetitorName(Text("DUMMY"));
    // Negative on purpose: the entry raises it to 0, as competitorGroupScore() shows below.
    record->setCompetitorScore(-4);
    const auto member = [](int32_t id, double contribution) {
        auto m = std::make_shared<ChallengeHistoryGroupMember>();
        m->setProfileId(id);
        m->setContribution(contribution);
        return Value(m);
    };
    // The contributions 5, 20, 7, 7 sort to 20, 7, 7, 5. Members 3 and 4 are equal and keep their
    // order in the record, so the expected ids are 2, 3, 4, 1.
    auto members =
        std::make_shared<ArrayCollection>(ValueList{member(1, 5), member(2, 20), member(3, 7), member(4, 7)});
    record->set(Text("members"), Value(members));
    auto entry = GroupChallengeHistoryData::fromRecord(*record, true, Text("Kalvo Crew"));
    // The entry holds the very collection of the record, so sorting reorders it for everyone else
    // who reads that record.
    ASSERT_EQ(entry->members(), members);
    std::vector<int32_t> order;
    for (const auto& m : members->items()) order.push_back(platform::toInt32(m.asObject()->get("profileId")));
    EXPECT_EQ(order, (std::vector<int32_t>{2, 3, 4, 1}));
    EXPECT_EQ(entry->groupName(), Text("Kalvo Crew"));
    EXPECT_EQ(entry->timeStampTo(), 1.7e12);
    EXPECT_EQ(entry->competitorGroupScore(), 0u);
    EXPECT_TRUE(entry->isOwnGroup());
    // Only the exact name marks a placeholder in a history.
    EXPECT_TRUE(entry->isAutoWin());
    record->setCompetitorName(Text("DUMMY2"));
    EXPECT_FALSE(GroupChallengeHistoryData::fromRecord(*record, false, Text("x"))->isAutoWin());
    // A record without members gives an entry without them.
    auto bare = std::make_shared<GroupChallengeHistory>();
    EXPECT_EQ(GroupChallengeHistoryData::fromRecord(*bare, false, Text("x"))->members(), nullptr);
}

TEST_F(GroupModelsTest, TheMembershipWritesThroughFourFieldsIntoTheOwnProfile) {
    auto proxy = std::make_shared<groups::GroupsProxy>();
    Changes changes(proxy->events());
    // Coins and the right to create are set beforehand to show that they survive; fresh carries 5
    // coins and says nothing about the right.
    user->membership->setGroupCoins(70);
    user->membership->setAllowedToCreate(true);
    auto fresh = std::make_shared<MyGroupMemberInfo>();
    fresh->setGroupId(Text("G-1"));
    fresh->setGroupRole(GroupRole::OFFICER);
    fresh->setGroupStatus(enumOf<GroupStatus>("DELETED"));
    fresh->setGroupElo(1600);
    fresh->setGroupCoins(5);
    std::vector<std::string> profileChanges;
    // Listening to the coins event would reveal a write even if the old value were put back
    // afterwards.
    auto watch = user->membership->addEventListener(Text("groupCoinsBalanceChanged"),
                                                    [&](platform::Event&) { profileChanges.push_back("coins"); });
    // Copies group id, role, status and elo into the membership that the profile already has. The
    // object itself is not replaced, so listeners on it keep working, and the 70 coins stay.
    proxy->setVisitingMemberInfo(fresh);
    EXPECT_EQ(user->membership->groupId(), Text("G-1"));
    EXPECT_EQ(user->membership->groupRole(), GroupRole::OFFICER);
    EXPECT_EQ(valOf(user->membership->groupStatus()), "DELETED");
    EXPECT_EQ(user->membership->groupElo(), 1600);
    EXPECT_EQ(user->membership->groupCoins(), 70);
    EXPECT_TRUE(user->membership->allowedToCreate());
    EXPECT_TRUE(profileChanges.empty());
    // The same object again changes nothing; null clears the window's copy and leaves the profile.
    proxy->setVisitingMemberInfo(fresh);
    proxy->setVisitingMemberInfo(nullptr);
    EXPECT_EQ(user->membership->groupId(), Text("G-1"));
    // A profile without a membership is left alone.
    user->own->setGroupMemberInfo(nullptr);
    // The proxy still takes the new value and announces it; only the write into the profile is
    // skipped.
    proxy->setVisitingMemberInfo(fresh);
    auto group = goldGroup();
    proxy->setGroup(group);
    proxy->setGroup(group);
    // Four calls of setVisitingMemberInfo give three events, since the repeated object is silent,
    // and two calls of setGroup give one.
    EXPECT_EQ(changes.names,
              (std::vector<std::string>{"visitingMemberInfo", "visitingMemberInfo", "visitingMemberInfo", "group"}));
}

TEST_F(GroupModelsTest, DisplayModelsNotifyOnlyOnChange) {
    auto members = std::make_shared<ArrayCollection>(ValueList{Value(1), Value(2), Value(3)});
    groups::GroupInfoData info(Text("Kalvo Crew"), Text("G-1"), Text("crew.jpg"),
                               enumOf<GroupRankingCategory>("WOOD_0"), -1, 120, 10, members);
    EXPECT_EQ(info.amountMembers(), 3u);
    // A ranking of -1 is shown as "-", while 0 is shown as a number further down.
    EXPECT_EQ(info.globalRankingString(), Text("-"));
    Changes infoChanges(info);
    info.setName(Text("Kalvo Crew"));
    info.setGlobalRanking(0);
    EXPECT_EQ(info.globalRankingString(), Text("0"));
    info.setGlobalRanking(12);
    EXPECT_EQ(info.globalRankingString(), Text("12"));
    members->addItem(Value(4));
    // The count was taken from the collection at construction, so a member added later does not
    // alter it.
    EXPECT_EQ(info.amountMembers(), 3u);
    // The two events belong to the rankings 0 and 12; setting the same name again raised none.
    EXPECT_EQ(infoChanges.names, (std::vector<std::string>{"globalRanking", "globalRanking"}));
    EXPECT_EQ(groups::GroupInfoData(Text(), Text(), Text(), nullptr, 0, 0, 0, nullptr).amountMembers(), 0u);

    auto rank = std::make_shared<groups::GroupRankData>(2, GroupRole::OFFICER);
    groups::GroupMemberData row(1002, 1, 5, 40, true, false, Text("Bobba"), rank, Value::null(), true);
    Changes rowChanges(row);
    int productEvents = 0;
    // The check inside the listener would pass unnoticed if no event came, so the counter is
    // needed as well. Setting the same product twice has to give one event.
    auto counting = row.addEventListener(Text(groups::GroupMemberData::PRODUCT_DATA_CHANGED), [&](platform::Event& e) {
        EXPECT_TRUE(e.bubbles());
        ++productEvents;
    });
    auto product = std::make_shared<ProductImpl>();
    row.setProductImpl(product);
    row.setProductImpl(product);
    row.setContribution(5);
    row.setRank(rank);
    // No constructor argument is 4, yet this adds nothing to the list below: the setter raises no
    // property-change event.
    row.setPlacing(4);
    row.setLines(false);
    row.setIsNew(true);
    EXPECT_EQ(productEvents, 1);
    EXPECT_EQ(rowChanges.names, (std::vector<std::string>{"productImpl", "isNew"}));

    groups::GroupHighscoreData entry(Text("G-1"), Text("crew.jpg"), Text("Kalvo Crew"), false, 20, 12,
                                     enumOf<GroupRankingCategory>("GOLD_1"), 1600, 3, -2, true);
    Changes entryChanges(entry);
    entry.setIsActive(true);
    entry.setIsActive(true);
    entry.setLines(false);
    EXPECT_EQ(entryChanges.names, std::vector<std::string>{"isActive"});
}

TEST_F(GroupModelsTest, ViewEventsCopyTheirPayloadAndPath) {
    auto payload = makeObject();
    groups::GroupsViewEvent promoted(Text(groups::GroupsViewEvent::PROMOTE_TO_LEADER), Value(payload), true, true);
    // The cast gives null if clone() returns a bare base event, which would have lost the payload;
    // the assertion then stops the test before the pointer is used.
    auto copy = std::dynamic_pointer_cast<groups::GroupsViewEvent>(promoted.clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->type(), Text("promoteToLeader"));
    EXPECT_TRUE(strictEquals(copy->data(), Value(payload)));
    EXPECT_TRUE(copy->bubbles());
    EXPECT_TRUE(copy->cancelable());
    groups::GroupOpenFAQEvent faq(Text(groups::GroupOpenFAQEvent::OPEN_FAQ), Text("/help/groups"));
    auto faqCopy = std::dynamic_pointer_cast<groups::GroupOpenFAQEvent>(faq.clone());
    ASSERT_TRUE(faqCopy);
    EXPECT_EQ(faqCopy->targetURL(), Text("/help/groups"));
    // No flags were passed to the constructor, so the event does not bubble, and the copy has to
    // agree.
    EXPECT_FALSE(faqCopy->bubbles());
}

}  // namespace
}  // namespace kalvo
