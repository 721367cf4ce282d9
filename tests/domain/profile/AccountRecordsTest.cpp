/*
 * Checks account records for the fields they feed to a checksum, the order of those fields and the
 * notices their setters dispatch, along with the helpers that rank roles, measure badge progress,
 * pick chip texts and sample tracking. Comparing feeds with feedsOf makes a moved, missing or
 * additional field show up as a difference. EventLog collects the names of dispatched events until
 * take returns them, and its changes list can still be read afterwards. Enumeration values need
 * care throughout: setters compare them by instance, whereas the helpers go by their text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>
#include <string>

#include "domain/Profile.gen.h"
#include "domain/content/References.gen.h"
#include "domain/profile/Badge.gen.h"
#include "domain/profile/BadgeProgress.h"
#include "domain/profile/BetLevelChips.h"
#include "domain/profile/EventInfo.gen.h"
#include "domain/profile/Friends.gen.h"
#include "domain/profile/GroupRoles.h"
#include "domain/profile/ProfileTestSupport.h"
#include "domain/profile/UserActionTracking.h"
#include "domain/profile/UserTask.gen.h"

namespace kalvo {
namespace {

using profiletest::Amf3Bytes;
using profiletest::EventLog;
using profiletest::feeds;
using profiletest::feedsOf;

// Short forms for the expected lists below, null here and NaN on the next line.
const Value n{nullptr};
const Value nan{std::nan("")};

TEST(UserTask, AnUnsetTaskStillFeedsAllTwentyFourFieldsInOrder) {
    UserTask task;
    // The tenth entry is NaN and is fed as such. EventInfo further down differs: its unset numbers
    // are fed as 0.
    EXPECT_EQ(feeds(task), feedsOf({Value(0),
                                    Value(false),
                                    Value(0),
                                    Value(0),
                                    n,
                                    n,
                                    n,
                                    n,
                                    n,
                                    nan,
                                    Value(false),
                                    Value(false),
                                    Value(false),
                                    n,
                                    Value(0),
                                    n,
                                    n,
                                    n,
                                    Value(false),
                                    n,
                                    n,
                                    n,
                                    Value(0),
                                    Value(0)}));
    // The values must follow the listed names in order: 9 is the id, "LOLLIPOPS" the rewardType,
    // "triggerEnterOwnRoom" the completionTrigger and 120 the order. Fields that are not listed
    // keep their defaults.
    auto open = Amf3Bytes()
                    .object("com.kalvo.domain.OpenUserTask", {"id", "rewardType", "completionTrigger", "order"})
                    .integer(9)
                    .enumValue("com.kalvo.domain.UserTaskRewardType", "LOLLIPOPS")
                    .text("triggerEnterOwnRoom")
                    .integer(120)
                    .decode()
                    .as<OpenUserTask>();
    ASSERT_TRUE(open);
    EXPECT_EQ(open->id(), 9);
    EXPECT_EQ(open->rewardType()->val(), "LOLLIPOPS");  // held by its text
    EXPECT_EQ(open->completionCounter(), 0);
    open->setCompletionCounter(2);  // the task list's count never travels
    // Still the count of a plain UserTask, so the counter of 2 has added no entry.
    EXPECT_EQ(feeds(*open).size(), 24u);
}

TEST(UserActionTracking, SamplesOfferViewsOneInTenAndReportsTheRest) {
    std::vector<std::string> sent;
    // Replaces the random source. The first offer view draws 5 and is sent, the second draws 4 and
    // is not, and the next 5 goes to taskOrder(100). There must be at least as many numbers as
    // draws, since front on an empty deque is undefined.
    std::deque<int64_t> draws{5, 4, 5, 42};
    std::vector<std::pair<int64_t, int64_t>> ranges;
    UserActionTracking tracking(
        [&](const std::shared_ptr<TrackUserActionType>& t, const Text& object, const Text& funnel) {
            // The type is used without a check, because track refuses a null type before it calls
            // the sender.
            sent.push_back(t->val().str() + " " + object.str() + " " + funnel.str());
        },
        [&](int64_t lo, int64_t hi) {
            ranges.emplace_back(lo, hi);
            int64_t d = draws.front();
            draws.pop_front();
            return d;
        });
    EXPECT_TRUE(tracking.track(TrackUserActionType::VIRAL_HOOK_VIEW, Text("invite"), Text("invite")));
    EXPECT_FALSE(tracking.track(TrackUserActionType::VIRAL_HOOK_VIEW, Text("petRender"), Text("petRender")));
    EXPECT_TRUE(tracking.track(TrackUserActionType::VIRAL_HOOK_CLICK, Text("invite"), Text("invite")));
    EXPECT_TRUE(tracking.track(TrackUserActionType::FRAMERATE_LOG, Text("30,31"), Text("1-1-0;4")));
    EXPECT_FALSE(tracking.track(nullptr, Text("x"), Text("y")));
    EXPECT_EQ(sent, (std::vector<std::string>{"VIRAL_HOOK_VIEW invite invite", "VIRAL_HOOK_CLICK invite invite",
                                              "FRAMERATE_LOG 30,31 1-1-0;4"}));
    // Only the two offer views drew a number. The click and the frame rate entry were sent without
    // one.
    EXPECT_EQ(ranges, (std::vector<std::pair<int64_t, int64_t>>{{1, 10}, {1, 10}}));
    // Orders up to 99 are returned unchanged and without a draw. At 100 a number from 0 to 99 is
    // added, here 100 + 5 = 105.
    EXPECT_EQ(tracking.taskOrder(99), 99);
    EXPECT_EQ(tracking.taskOrder(100), 105);
    EXPECT_EQ(ranges.back(), (std::pair<int64_t, int64_t>{0, 99}));

    std::vector<double> rates;
    // Gives 70 rates from 0.5 to 69.5. The text starts at 10.5, so the first ten are left out and
    // the last 60 remain.
    for (int i = 0; i < 70; ++i) rates.push_back(i + 0.5);
    const std::string text = UserActionTracking::frameRateValues(rates).str();
    EXPECT_EQ(text.rfind("10.5,11.5,", 0), 0u);
    EXPECT_TRUE(text.ends_with(",69.5"));
    // The flag decides whether the room is named or reads "unknown". The number follows the
    // semicolon in both cases.
    EXPECT_EQ(UserActionTracking::frameRateRoom(Text("0-42-0"), true, 3), "0-42-0;3");
    EXPECT_EQ(UserActionTracking::frameRateRoom(Text("0-42-0"), false, 0), "unknown;0");
}

TEST(Badge, StatusNoticeByIdentityChecksumOrderAndProgress) {
    auto badge = std::make_shared<DetailedBadge>();
    EventLog log;
    log.listen(*badge, {"statusChanged", "currentValueChanged", "propertyChange"});
    // Status is compared by instance: the first call notifies, the repeat is silent, and a new
    // instance with the same text notifies again. A current value of 0 equals the default and is
    // silent, and so is the change of name.
    badge->setStatus(BadgeStatus::BRONZE);
    badge->setStatus(BadgeStatus::BRONZE);
    badge->setStatus(std::make_shared<BadgeStatus>(Text("BRONZE")));
    badge->setCurrentValue(0);
    badge->setCurrentValue(6);
    auto image = std::make_shared<ResourceRef>();
    badge->setImage(image);
    badge->setImage(image);
    badge->setName(Text("Memory"));
    EXPECT_EQ(log.take(), (std::vector<std::string>{"statusChanged", "statusChanged", "currentValueChanged",
                                                    "propertyChange:image"}));
    // The changes list holds only events that carry a property change, so the image is entry 0
    // although three other notices came before it.
    EXPECT_TRUE(log.changes[0]->oldValue().isNull());
    EXPECT_EQ(log.changes[0]->newValue().identity(), static_cast<const Object*>(image.get()));

    badge->setIdentifier(Text("badge/memory"));
    badge->setId(3);
    badge->setType(std::make_shared<BadgeType>(Text("PROGRESSABLE")));
    badge->setTitle(Text("T"));
    // The three scores differ so that their order shows: they are set as 1, 3, 2 and must be fed
    // as bronze 1, gold 3, silver 2.
    badge->setScoreBronze(1);
    badge->setScoreGold(3);
    badge->setScoreSilver(2);
    badge->setImage(nullptr);
    auto thresholds = std::make_shared<BadgeThresholds>();
    // The thresholds are fed in place as three entries, 5, 12 and 0, in the order bronze, silver,
    // gold. The 0 for gold also sets up the silver case below.
    thresholds->setThresholdBronze(5);
    thresholds->setThresholdSilver(12);
    thresholds->setThresholdGold(0);
    badge->setThresholds(thresholds);
    // The base's identifier, the eleven badge fields (gold before silver), then the two own ones.
    EXPECT_EQ(feeds(*badge), feedsOf({Value("badge/memory"), Value(3), Value("Memory"), Value("PROGRESSABLE"),
                                      Value("BRONZE"), n, Value("T"), Value(1), Value(3), Value(2), Value(false), n,
                                      Value(6), Value(5), Value(12), Value(0)}));

    EXPECT_EQ(BadgeProgress::progress(*badge), 0.5);  // 6 of 12 toward silver
    badge->setStatus(BadgeStatus::STARTED);
    // Measured against the bronze threshold of 5, the value 6 gives 1.2, so progress is not capped
    // at 1.
    EXPECT_EQ(BadgeProgress::progress(*badge), 6.0 / 5);
    badge->setStatus(BadgeStatus::SILVER);
    EXPECT_FALSE(BadgeProgress::progress(*badge));  // no positive gold threshold
    badge->setStatus(BadgeStatus::GOLD);
    // At gold there is no progress to report either, although the current value is still 6.
    EXPECT_FALSE(BadgeProgress::progress(*badge));
    struct Case {
        std::shared_ptr<BadgeStatus> status;
        bool achieved;
    };
    // The new "GOLD" instance shows that these checks go by text, unlike the setter above. A null
    // status counts as not achieved.
    for (const auto& c : {Case{BadgeStatus::INITIAL, false}, Case{BadgeStatus::STARTED, false},
                          Case{BadgeStatus::BRONZE, true}, Case{BadgeStatus::SILVER, true},
                          Case{std::make_shared<BadgeStatus>(Text("GOLD")), true}, Case{nullptr, false}}) {
        EXPECT_EQ(BadgeProgress::isAchieved(c.status), c.achieved);
        EXPECT_EQ(BadgeProgress::announcesAchievement(c.status), c.achieved);
    }
}

TEST(EventInfo, FreshValuesFeedNaNAsZeroAndOnlyIdAndPictureNotify) {
    auto e = std::make_shared<EventInfo>();
    EXPECT_EQ(feeds(*e), feedsOf({Value(0), Value(0), Value(0), Value(0), n, n, Value(0), n, Value(0), Value(0),
                                  Value(0), Value(false)}));
    // The field itself is NaN, although the feed above shows a 0 in its place.
    EXPECT_TRUE(std::isnan(e->startTime()));
    e->setId(4);  // no listener yet: nothing is built
    EventLog log;
    log.listen(*e, {"propertyChange"});
    // The same id again is silent, whereas NaN over NaN notifies each time because NaN never
    // equals itself. Start time, name and the top event flag change without a notice.
    e->setId(4);
    e->setId(5);
    e->setPictureVersion(std::nan(""));
    e->setPictureVersion(std::nan(""));
    e->setStartTime(1);
    e->setName(Text("party"));
    e->setTopEvent(true);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"propertyChange:id", "propertyChange:pictureVersion",
                                                    "propertyChange:pictureVersion"}));
    // The old value is 4, so the change made before anyone listened did take effect.
    EXPECT_EQ(log.changes[0]->oldValue().asInt(), 4);
    EXPECT_EQ(log.changes[0]->newValue().asInt(), 5);
}

TEST(GroupRecords, GroupCoinNoticeLeavingAGroupAndRoleRanks) {
    auto m = std::make_shared<MyGroupMemberInfo>();
    m->setGroupId(Text("g"));
    m->setGroupRole(GroupRole::OFFICER);
    m->setGroupStatus(GroupStatus::DELETED);
    m->setGroupElo(1200);
    int coins = 0;
    auto weak = makeListener([&](Event& ev) {
        EXPECT_EQ(ev.type(), "groupCoinsBalanceChanged");
        ++coins;
    });
    // The final true asks for a weak hold, and weak is the only owner outside the record. If the
    // record honoured the request, the listener would be gone after the reset and coins would stay
    // 0.
    auto sub = m->addEventListener(Text("groupCoinsBalanceChanged"), weak, false, 0, true);
    weak.reset();  // held strongly all the same
    // Setting 0 over the default 0 is silent, the change to 10 notifies, and the second 10 is
    // silent again, which makes one call.
    m->setGroupCoins(0);
    m->setGroupCoins(10);
    m->setGroupCoins(10);
    EXPECT_EQ(coins, 1);
    GroupRoles::leaveGroup(*m);
    // Leaving clears the group's id, role, status and elo, while the coin balance of 10 stays.
    EXPECT_EQ(feeds(*m), feedsOf({n, n, n, Value(false), Value(0), Value(10)}));

    struct Case {
        std::shared_ptr<GroupRole> role;
        int rank;
        bool invites;
    };
    // Ranks go by text, so a new "LEADER" instance ranks 4. Null and the unknown "EMPEROR" fall
    // back to 0 like NONE, and inviting starts at rank 2.
    for (const auto& c :
         {Case{GroupRole::NONE, 0, false}, Case{GroupRole::MEMBER, 1, false}, Case{GroupRole::OFFICER, 2, true},
          Case{GroupRole::COLEADER, 3, true}, Case{std::make_shared<GroupRole>(Text("LEADER")), 4, true},
          Case{nullptr, 0, false}, Case{std::make_shared<GroupRole>(Text("EMPEROR")), 0, false}}) {
        EXPECT_EQ(GroupRoles::rank(c.role), c.rank);
        EXPECT_EQ(GroupRoles::mayInvite(c.role), c.invites);
    }
}

TEST(SmallRecords, DefaultsChecksumsAndUnsetEnumerations) {
    AvatarDescription d;
    EXPECT_EQ(d.selectedIndex(), -1);
    EXPECT_FALSE(d.success());
    EXPECT_EQ(feeds(d), feedsOf({n, Value(-1)}));
    d.setSuccess(true);
    // The feed is the same as before the flag was set, so success is no part of the checksum.
    EXPECT_EQ(feeds(d), feedsOf({n, Value(-1)}));

    HighscoreEntry h;
    h.setRank(1);
    h.setProfileId(7);
    h.setScore(2.5);
    EXPECT_EQ(feeds(h), feedsOf({Value(1), Value(7), Value(2.5)}));
    S3Descriptor s;
    s.setPath(Text("/albums/1"));
    s.setIsFolder(true);
    EXPECT_EQ(feeds(s), feedsOf({Value("/albums/1"), n, Value(true)}));
    FriendInfo f;
    f.setId(3);
    f.setLevel(40);
    EXPECT_EQ(feeds(f), feedsOf({Value(3), Value(40)}));

    // An enumeration built without a text reads "unset" and not null.
    EXPECT_EQ(CooldownType().val(), "unset");
    EXPECT_EQ(ReprimandAction().val(), "unset");
    EXPECT_EQ(DeleteProfileReason().val(), "unset");
    EXPECT_EQ(BetLevel().val(), "unset");
    EXPECT_EQ(DeleteProfileReason::REASON_FIREBASE_LINKAGE->val(), "REASON_FIREBASE_LINKAGE");
    // The _VALUE constant is compared as a plain text, whereas the constant above it is an
    // instance whose text has to be read with val.
    EXPECT_EQ(RewardCategory::AVATAR_CONTEST_VALUE, "AVATAR_CONTEST");
}

TEST(SmallRecords, BetLevelChipTexts) {
    struct Case {
        std::shared_ptr<BetLevel> level;
        const char* key;  // null: no chips
    };
    // FOUR shares the text of THREE. ZERO, a null level and the unknown "FIVE" give no text at
    // all.
    for (const auto& c :
         {Case{BetLevel::ZERO, nullptr}, Case{BetLevel::ONE, "rouletteBet1"}, Case{BetLevel::TWO, "rouletteBet2"},
          Case{BetLevel::THREE, "rouletteBet3"}, Case{BetLevel::FOUR, "rouletteBet3"}, Case{nullptr, nullptr},
          Case{std::make_shared<BetLevel>(Text("FIVE")), nullptr}}) {
        const Text key = BetLevelChips::textKey(c.level);
        // A null in the table demands that the returned text itself is null, not merely empty.
        if (c.key)
            EXPECT_EQ(key, c.key);
        else
            EXPECT_TRUE(key.isNull());
    }
}

}  // namespace
}  // namespace kalvo
