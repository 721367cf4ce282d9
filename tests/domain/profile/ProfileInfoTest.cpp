/*
 * Checks the profile records on three sides: which fields feed the checksum and in what order,
 * which setters raise which event, and how values arrive by name or from AMF3 bytes. Expected
 * checksums are built by feeding plain values through the same builder as the object, so the tests
 * compare lists of steps and not hash constants. Event expectations are exact ordered lists
 * gathered by an EventLog, whose take() empties it, so each comparison covers what happened since
 * the previous one. Further tests cover the interface bridges, the texts that must not show up in
 * traces, and counters addressed by name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "callproxy/TypeBridge.h"
#include "domain/DomainTypeBridges.h"
#include "domain/Profile.gen.h"
#include "domain/profile/Badge.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/CounterNames.h"
#include "domain/profile/Friends.gen.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "domain/profile/ProfileInfo.api.h"
#include "domain/profile/ProfileInfo.gen.h"
#include "domain/profile/ProfileTestSupport.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "platform/log/Log.h"
#include "platform/value/Coerce.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

using profiletest::Amf3Bytes;
using profiletest::EventLog;
using profiletest::feeds;
using profiletest::feedsOf;

// A Value that holds null, so the positional lists below can mix it with numbers and flags.
const Value null{nullptr};

// The 34 values a fresh ProfileInfo feeds, with the given sent flags.
std::vector<int32_t> freshProfileFeeds(bool isBlockingMe, bool isDeleted) {
    // Order is the whole point here: a step is matched by position, so a field added to or moved
    // within the checksum needs the same change in this list. The two flags sit at indexes 28 and
    // 29, and the group record comes last.
    return feedsOf({Value(0),
                    null,
                    Value(0),
                    null,
                    null,
                    null,
                    Value(0),
                    null,
                    null,
                    null,
                    null,
                    null,
                    null,
                    null,
                    null,
                    null,
                    null,
                    null,
                    null,
                    null,
                    Value(0),
                    Value(0),
                    Value(0),
                    Value(0),
                    Value(0),
                    null,
                    Value(0),
                    Value(0),
                    Value(isBlockingMe),
                    Value(isDeleted),
                    Value(0),
                    null});
}

TEST(ProfileInfo, FeedsItsSentFieldsIncludingTheFlagsButNotTheClientOnlyOnes) {
    auto p = std::make_shared<ProfileInfo>();
    // The getters are joined with ||, so a single field that is set makes this fail without
    // telling which one it was.
    EXPECT_FALSE(p->nameVisibility() || p->relationshipStatus() || p->sex() || p->zodiacSign() || p->linkInfo() ||
                 p->avatarDescription() || p->achievedBadges() || p->groupMemberInfo());
    EXPECT_TRUE(std::isnan(p->pictureVersion()) && std::isnan(p->bgPictureVersion()));
    EXPECT_EQ(feeds(*p), freshProfileFeeds(false, false));
    // Both of these now hold objects instead of null, yet the steps stay those of a fresh profile,
    // which shows that neither field is part of the checksum.
    p->setAvatarDescription(std::make_shared<AvatarDescription>());
    p->setAchievedBadges(std::make_shared<ArrayCollection>());
    EXPECT_EQ(feeds(*p), freshProfileFeeds(false, false));
    p->setIsBlockingMe(true);
    p->setIsDeleted(true);
    EXPECT_EQ(feeds(*p), freshProfileFeeds(true, true));
    // Nested values feed themselves.
    auto group = std::make_shared<GroupMemberInfo>();
    group->setGroupId(Text("g1"));
    p->setGroupMemberInfo(group);
    // The group record is the last thing the profile feeds and its id is the last thing the group
    // feeds, so comparing the two final steps is enough. This relies on a step depending on its
    // own value and not on the steps before it.
    EXPECT_EQ(feeds(*p).back(), feedsOf({Value("g1")}).back());
    EXPECT_EQ(ProfileInfo::MAX_FRIENDS, 10000);
    EXPECT_EQ(ProfileInfo::NICKNAME_CHANGE_COSTS, 100);
    EXPECT_EQ(ProfileInfo::NICKNAME_CHANGE_COOLDOWN, 43200);
}

TEST(ProfileInfo, NoticesOfTheFullProfile) {
    auto p = std::make_shared<ProfileInfo>();
    EventLog log;
    log.listen(*p, {"propertyChange", "isrnHasChanged", "styleSlotCountChanged", "isBlockingMeChanged",
                    "isDeletedChanged", "achievedBadgeCountChanged", "achievedBadgesChanged"});
    // These six setters change values but raise none of the types listened to, which the empty log
    // proves before the noisy setters start.
    p->setProfileId(1);
    p->setRegisteredDomainId(2);
    p->setAffiliate(Text("a"));
    p->setLinkInfo(std::make_shared<LinkInfo>());
    p->setZodiacSign(ZodiacSign::LEO);
    p->setGroupMemberInfo(std::make_shared<GroupMemberInfo>());
    EXPECT_TRUE(log.take().empty());
    p->setSex(Sex::MALE);
    // A second Sex object with the same text still counts as a change: the setter goes by object
    // identity, not by the enumeration's text. That is why propertyChange:sex is expected twice.
    p->setSex(std::make_shared<Sex>(Text("MALE")));
    // The version is already NaN, and NaN never equals NaN, so writing it again is still
    // announced.
    p->setBgPictureVersion(std::nan(""));
    p->setName(Text("n"));
    p->setIsrn(Text("r"));
    p->setStyleSlotCount(2);
    p->setIsBlockingMe(true);
    p->setIsDeleted(true);
    p->setAchievedBadgeCount(3);
    auto badges = std::make_shared<ArrayCollection>();
    p->setAchievedBadges(badges);
    // Same list object as before, so the second call is silent and achievedBadgesChanged is
    // expected once.
    p->setAchievedBadges(badges);
    p->setAvatarDescription(std::make_shared<AvatarDescription>());
    EXPECT_EQ(log.take(),
              (std::vector<std::string>{"propertyChange:sex", "propertyChange:sex", "propertyChange:bgPictureVersion",
                                        "propertyChange:name", "isrnHasChanged", "styleSlotCountChanged",
                                        "isBlockingMeChanged", "isDeletedChanged", "achievedBadgeCountChanged",
                                        "achievedBadgesChanged", "propertyChange:avatarDescription"}));
}

TEST(ExternalProfileInfo, IsReachedThroughItsInterfaceAndTheTypeBridge) {
    auto p = std::make_shared<ExternalProfileInfo>();
    // All writes go through the interface reference and are read back on the object itself, so
    // both must share one state, including for accessors that belong to the wider profile.
    IExternalProfileInfo& ext = *p;
    ext.setFriendshipStatus(FriendshipStatus::APPLIED_BY_ME);
    ext.setName(Text("Zoe"));  // an accessor of the full profile, through the same interface
    ext.setLastLogin(5);
    EXPECT_EQ(p->name(), "Zoe");
    EXPECT_EQ(p->friendshipStatus(), FriendshipStatus::APPLIED_BY_ME);
    std::shared_ptr<IProfileInfo> asProfile = p;
    EXPECT_EQ(asProfile->name(), "Zoe");

    Runtime rt;
    TypeBridges& bridges = TypeBridges::of(rt);
    registerDomainTypeBridges(bridges);
    const TypeBridge* bridge = bridges.find("kalvo::IExternalProfileInfo");
    ASSERT_NE(bridge, nullptr);
    // The bridge hands out a type-erased pointer. It may be cast back only to the interface whose
    // name the bridge was found under, as a void pointer carries no type and a cast to another
    // base could give a wrong address.
    auto back = std::static_pointer_cast<IExternalProfileInfo>(bridge->fromObject(p));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->lastLogin(), 5);
    // The way back must end at the very same object, not at a copy; hence the comparison of raw
    // pointers.
    EXPECT_EQ(bridge->toObject(std::static_pointer_cast<void>(back)).get(), p.get());
    for (const char* name : {"kalvo::IBaseProfileInfo", "kalvo::IProfileInfo", "kalvo::IMyProfileInfo",
                             "kalvo::IOnlineStatus", "kalvo::ICommonLinkInfo"})
        EXPECT_NE(bridges.find(name), nullptr) << name;
    // An object that lacks the requested interface gives an empty pointer instead of an error.
    EXPECT_FALSE(bridges.find("kalvo::IMyProfileInfo")->fromObject(p));  // not the own profile
}

TEST(MyProfileInfo, DecodesByNameWithItsNestedRecordsAndKeepsTheDiscountOutOfTheChecksum) {
    // Values must follow in the order of the sealed names, and a nested object writes its own
    // names and values in place. So after dimes comes the whole FameDetails record with gamesWon
    // 3, and only then the number for famePoints. That number is above the int32 limit of
    // 2147483647, so it has to travel and be kept as a double.
    const Value v = Amf3Bytes()
                        .object("com.kalvo.domain.MyProfileInfo", {"name", "dimes", "fameDetails", "famePoints", "ac"})
                        .text("Me")
                        .integer(12)
                        .object("com.kalvo.domain.FameDetails", {"gamesWon"})
                        .integer(3)
                        .number(2170012000.0)
                        .text("S3CR3T")
                        .decode();
    auto me = v.as<MyProfileInfo>();
    ASSERT_TRUE(me);
    EXPECT_EQ(me->name(), "Me");
    EXPECT_EQ(me->dimes(), 12);
    EXPECT_EQ(me->famePoints(), 2170012000.0);
    ASSERT_TRUE(me->fameDetails());
    EXPECT_EQ(me->fameDetails()->gamesWon(), 3);
    // A counter left out of the nested record keeps its fresh value, NaN, and does not turn into
    // 0.
    EXPECT_TRUE(std::isnan(me->fameDetails()->bonusFp()));
    EXPECT_EQ(me->vipDiscount(), 20);
    EXPECT_FALSE(me->socialDetails());

    // The own part follows the base; client-only fields (vipDiscount among them) never count.
    const auto before = feeds(*me);
    // The total is counted in steps, not fields: 32 from the base profile and 48 from the own
    // part, where the one fameDetails field accounts for nine.
    ASSERT_EQ(before.size(), 32u + 48u);  // the fame details feed their nine counters
    ChecksumBuilder base;
    // The qualified name switches off virtual dispatch, so this gathers the base part alone. It
    // has to equal the first 32 steps of the full list, which proves that the base is fed first.
    me->ProfileInfo::buildChecksum(base);
    EXPECT_EQ(std::vector<int32_t>(before.begin(), before.begin() + 32), base.checksumValues);
    // Five client-only fields are changed in a row; had one of them been fed, the comparison after
    // them would differ.
    me->setVipDiscount(50);
    me->setFriendsCountFromSocialNetworkInfo(4);
    me->setFollowingPet(Text("1-2"));
    me->setOpenBadges(std::make_shared<ArrayCollection>());
    me->setAvatarSex(AvatarSex::FEMALE);
    EXPECT_EQ(feeds(*me), before);
    // The nested record is read each time the checksum is built, so a change inside it alters the
    // owner's steps without any setter of the owner being called.
    me->fameDetails()->setActivity(1);
    EXPECT_NE(feeds(*me), before);
    // Null nested records feed the null marker.
    ChecksumBuilder nullMarker;
    nullMarker.appendNull();
    // A null record takes exactly one step, so its position can be given as 32 base steps plus an
    // offset into the own part: index 62 here and 76 for helpInfo. Both offsets depend on the nine
    // steps of the fame details and move if the fed fields change.
    EXPECT_EQ(before[32 + 30], nullMarker.checksumValues[0]);  // socialDetails
    EXPECT_EQ(before[32 + 44], nullMarker.checksumValues[0]);  // helpInfo
}

TEST(MyProfileInfo, SecretsStayOutOfTextsAndChecksumTraces) {
    Runtime rt;
    auto me = std::make_shared<MyProfileInfo>();
    me->setAc(Text("ac-7f3e"));
    me->setEmail(Text("me@example.org"));
    me->setNewEmail(Text("new@example.org"));
    me->setIp(Text("203.0.113.9"));
    me->setName(Text("Visible"));
    // The display text names the class and shows no field, so an object that ends up in a message
    // does not reveal its contents.
    EXPECT_EQ(toDisplayText(Value(me)), "[object MyProfileInfo]");

    std::vector<std::string> lines;
    auto sub = Log::instance().onTrace([&](const Text& line) { lines.push_back(line.str()); });
    // The ones play the part of a peer's step values. Steps that differ from them produce the
    // trace lines that are searched below.
    ChecksumBuilder b(std::vector<int32_t>(80, 1));  // a peer that disagrees on every step
    me->buildChecksum(b);
    ASSERT_FALSE(lines.empty());
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    // An ordinary value has to appear. Without this check the loop after it would also pass if
    // traces never printed values at all.
    EXPECT_NE(all.find("Visible"), std::string::npos);
    for (const char* secret : {"ac-7f3e", "me@example.org", "new@example.org", "203.0.113.9"})
        EXPECT_EQ(all.find(secret), std::string::npos) << secret;
}

TEST(MyProfileInfo, NoticesAndWritesByName) {
    auto me = std::make_shared<MyProfileInfo>();
    // The log's handlers capture its address, so it must stay where it is for as long as the
    // profile can raise events.
    EventLog log;
    log.listen(*me, {"propertyChange", "dimesBalanceChanged", "homeValueChanged", "emailChanged", "muteTimeChanged",
                     "socialNetworkFriendInfosChanged", "openBadgesChanged", "loginRewardStatusChanged"});
    me->setDimes(5);
    // Equal to the value already held, so dimesBalanceChanged is expected once for the two calls.
    me->setDimes(5);
    me->setHomeValue(std::nan(""));
    me->setFamePoints(std::nan(""));
    // NaN differs from itself, so this repeat is announced although nothing visible changes;
    // famePoints therefore appears twice in the list.
    me->setFamePoints(std::nan(""));
    auto friends = std::make_shared<ArrayCollection>();
    me->setSocialNetworkFriendInfos(friends);
    me->setSocialNetworkFriendInfos(friends);
    friends->addItem(Value(std::make_shared<SocialNetworkFriendInfo>()));  // inside the list: no notice
    // Neither this setter nor the next raises a type that is listened to, so the two leave no
    // entry.
    me->setAc(Text("x"));
    me->setCurrentCountry(Text("DE"));
    // A pushed change map writes by name, through the setters.
    me->set(Text("muteTime"), Value(30));
    me->set(Text("email"), Value("a@b.c"));
    me->set(Text("loginRewardStatus"), Value(-1));
    // The last three entries come from the writes by name. They carry the same dedicated event
    // types as direct setter calls would, and in the order of the writes.
    EXPECT_EQ(log.take(),
              (std::vector<std::string>{"dimesBalanceChanged", "homeValueChanged", "propertyChange:famePoints",
                                        "propertyChange:famePoints", "socialNetworkFriendInfosChanged",
                                        "muteTimeChanged", "emailChanged", "loginRewardStatusChanged"}));
    EXPECT_EQ(me->muteTime(), 30);
}

// Covers the fresh values of the counter records, the mapping from pushed counter names to fields,
// and the different treatment of weak listeners.
TEST(PointDetails, FreshValuesNoticesAndCountersByName) {
    FameDetails fame;
    SocialDetails social;
    auto help = std::make_shared<HelpInfo>();
    EXPECT_TRUE(std::isnan(fame.gamesWon()) && std::isnan(fame.bonusFp()));
    EXPECT_EQ(social.communication(), 0);
    EXPECT_EQ(help->addPerUpdate(), 1);
    EXPECT_EQ(help->clientCount(), 0);
    EXPECT_TRUE(std::isnan(help->clientSecondsTillNextIncrement()));
    help->setCount(3);
    help->setMaxCount(10);
    help->setLastIncrementDelta(4.5);
    help->setClientCount(2);
    // Four steps for five known values: clientCount was set to 2 but is missing, while
    // addPerUpdate feeds the 1 it had from the start.
    EXPECT_EQ(feeds(*help), feedsOf({Value(3), Value(10), Value(4.5), Value(1)}));

    struct Case {
        const char* pushed;
        const char* field;
        bool fame, social;
    };
    // The name is put in lower case, and each underscore goes away and raises the letter after it:
    // GAMES_WON becomes gamesWon, and game_s_won becomes gameSWon. The conversion gives a name for
    // unknown counters too, so whether a record has such a field is a separate question, answered
    // by has().
    for (const Case c : {Case{"GAMES_WON", "gamesWon", true, false},
                         {"BONUS_FP", "bonusFp", true, false},
                         {"COINS_SPENT_ON_GIFTS", "coinsSpentOnGifts", true, false},
                         {"ACTIVITY", "activity", true, false},
                         {"GIFTING", "gifting", false, true},
                         {"COMMUNICATION", "communication", false, true},
                         {"UNKNOWN_THING", "unknownThing", false, false},
                         {"game_s_won", "gameSWon", false, false}}) {
        EXPECT_EQ(CounterNames::fieldName(c.pushed), c.field);
        EXPECT_EQ(CounterNames::has(fame, c.field), c.fame) << c.field;
        EXPECT_EQ(CounterNames::has(social, c.field), c.social) << c.field;
    }
    auto f = std::make_shared<FameDetails>();
    EventLog log;
    log.listen(*f, {"propertyChange"});
    // A write by name goes through the setter, as the single propertyChange:gamesWon in the log
    // shows.
    EXPECT_TRUE(CounterNames::write(*f, "gamesWon", Value(7)));
    EXPECT_EQ(CounterNames::read(*f, "gamesWon")->asNumber(), 7);
    // An unknown name is turned down with false and must not create a dynamic property on the
    // object, which the has() check after it confirms.
    EXPECT_FALSE(CounterNames::write(*f, "gamesLost", Value(1)));
    EXPECT_FALSE(CounterNames::read(*f, "gamesLost"));
    EXPECT_FALSE(f->has("gamesLost"));  // nothing was written
    EXPECT_EQ(log.take(), (std::vector<std::string>{"propertyChange:gamesWon"}));
    // Eight of the nine counters were never written and still feed NaN, so the number of steps
    // does not depend on how many counters are known.
    EXPECT_EQ(feeds(*f),
              feedsOf({Value(7), Value(std::nan("")), Value(std::nan("")), Value(std::nan("")), Value(std::nan("")),
                       Value(std::nan("")), Value(std::nan("")), Value(std::nan("")), Value(std::nan(""))}));

    // FameDetails honours weak registrations; HelpInfo holds every listener.
    int fameCalls = 0, helpCalls = 0;
    auto l1 = makeListener([&](Event&) { ++fameCalls; });
    auto l2 = makeListener([&](Event&) { ++helpCalls; });
    // The last argument asks for a weak registration. Both subscriptions stay alive to the end, so
    // dropping l1 and l2 is the one thing that can silence a listener; the resets must therefore
    // come before the two setters.
    auto s1 = f->addEventListener(Text("propertyChange"), l1, false, 0, true);
    auto s2 = help->addEventListener(Text("clientSecondsTillNextIncrementChanged"), l2, false, 0, true);
    l1.reset();
    l2.reset();
    f->setGamesWon(8);
    help->setClientSecondsTillNextIncrement(5);
    EXPECT_EQ(fameCalls, 0);
    EXPECT_EQ(helpCalls, 1);
}

}  // namespace
}  // namespace kalvo
