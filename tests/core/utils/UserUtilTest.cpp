/*
 * Checks three things apart from each other: the level worked out from fame points, the exact
 * spelling of shared trigger and option names, and the marking of a user's own highscore row. The
 * levels are compared with the barriers in FameLevelTable, the names with literal strings.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "core/utils/ProfileOpeningOptions.h"
#include "core/utils/UserTaskTrigger.h"
#include "core/utils/UserUtil.h"
#include "domain/profile/FameLevelTable.h"
#include "domain/profile/HighscoreEntryImpl.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

// A level begins exactly at its barrier: 179 points are level 0 and 180 are level 1. The top
// barrier, 3068512000, is above the signed 32-bit maximum of 2147483647, so a signed comparison
// would see it as negative and give the wrong level.
TEST(UserUtil, LevelsFromFamePointsComparedAsUnsigned) {
    struct Case {
        uint32_t points;
        uint32_t level;
    } cases[] = {
        {0, 0}, {179, 0}, {180, 1}, {369, 1}, {370, 2}, {3068511999u, 399}, {3068512000u, 400}, {4294967295u, 400},
    };
    for (const Case& c : cases) EXPECT_EQ(UserUtil::calculateLevel(c.points), c.level) << c.points;
    // Every barrier gives its level, one point less the level below.
    for (int n = 1; n <= 400; ++n) {
        const auto barrier = static_cast<uint32_t>(*FameLevelTable::entry(n));
        // ASSERT ends the test at the first wrong barrier, which keeps one shifted entry from
        // filling the log with hundreds of failures.
        ASSERT_EQ(UserUtil::calculateLevel(barrier), uint32_t(n));
        ASSERT_EQ(UserUtil::calculateLevel(barrier - 1), uint32_t(n - 1));
    }
}

TEST(SharedNames, TriggersKeepEveryCharacterOfTheServersNames) {
    EXPECT_EQ(UserTaskTrigger::all.size(), 47u);
    // A set drops duplicates, so the same 47 here shows that no two triggers share a name.
    EXPECT_EQ(std::set<std::string_view>(UserTaskTrigger::all.begin(), UserTaskTrigger::all.end()).size(), 47u);
    // The space and tab at the end belong to the name. Trimming the constant would break the
    // match.
    EXPECT_EQ(UserTaskTrigger::TRIGGER_QUEST_GARDEN_SECOND_2W, std::string_view("TRIGGER_QUEST_GARDEN_SECOND_2 \t"));
    EXPECT_NE(UserTaskTrigger::TRIGGER_QUEST_GARDEN_SECOND_2W, UserTaskTrigger::TRIGGER_QUEST_GARDEN_SECOND_2);
    EXPECT_EQ(UserTaskTrigger::TRIGGER_EDIT_USERROOM, "triggerEditUserroom");
    EXPECT_EQ(UserTaskTrigger::TRIGGER_EDIT_FIRST_USERROOM, "triggerFIRSTUserRoomEdit");
    EXPECT_EQ(UserTaskTrigger::TRIGGER_WON_QUIZ, "triggerWonAQuiz");
    EXPECT_EQ(UserTaskTrigger::TRIGGER_SOCIAL_STREAM_PROFILE, "Trigger_OtherProfileViaSocialStream");
    EXPECT_EQ(ProfileOpeningOptions::OPEN_TO_KICK, "openToKick");
    EXPECT_EQ(ProfileOpeningOptions::OPEN_FRIENDSHIP_DIALOG, "openFriendshipDialog");
}

TEST(SharedNames, OnlyTheOwnHighscoreRowIsOwn) {
    Runtime runtime;
    auto record = std::make_shared<ProtectedUserData>();
    record->setProfileId(4711);
    auto user = std::make_shared<UserData>(record);
    auto rows = std::make_shared<platform::ArrayCollection>();
    for (int32_t id : {12, 4711, 13}) {
        auto row = std::make_shared<HighscoreEntryImpl>();
        row->setProfileId(id);
        row->setIsOwn(true);  // a stale mark from an earlier list is cleared
        rows->addItem(Value(row));
    }
    // Goes over all rows and sets the mark both ways: true where the profile id is the user's
    // 4711, false for 12 and 13, which came in marked.
    HighscoreEntryImpl::markOwnRows(Value(rows), user->profileId());
    std::vector<bool> own;
    for (const Value& v : rows->items()) own.push_back(v.as<HighscoreEntryImpl>()->isOwn());
    EXPECT_EQ(own, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(HighscoreEntryImpl().isOwn());
}

}  // namespace
}  // namespace kalvo
