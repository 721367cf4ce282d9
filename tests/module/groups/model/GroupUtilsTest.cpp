/*
 * Checks the group helpers for numbers, durations, roles and pictures, and the date entry. Most
 * tests walk a table of inputs and expected results whose rows mark the edges of a rule. Pictures
 * are checked by decoding the JPEG that comes back, since its bytes are not fixed. The date test
 * is one long sequence in which each step builds on the picks and the change count before it, so
 * its steps cannot be reordered.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "domain/profile/Friends.gen.h"
#include "module/groups/GroupsFixture.h"
#include "module/groups/model/GroupUtils.h"
#include "module/groups/view/DateSelector.h"
#include "platform/display/BitmapData.h"
#include "platform/media/ImageDecoder.h"
#include "platform/render/PngCodec.h"
#include "platform/ui/controls/RichTextControls.h"
#include "platform/value/Date.h"
#include "support/ui/Named.h"

namespace kalvo {
namespace {

using groups::GroupUtils;

// Adds no texts to the client, which the one-argument format() check relies on to get its default
// separator.
class GroupUtilsTest : public testing::GroupsTest {};

TEST_F(GroupUtilsTest, CompactNumbers) {
    // Values below 1, text and null all read as "0". A unit starts one below its round number, and
    // digits are cut and not rounded: 999 is 0.999 thousand and reads "0.9K", 1050 reads "1K".
    // From two digits before the separator the decimal is dropped, so 12345 reads "12K". Values
    // too large and NaN give dashes.
    struct Case {
        Value value;
        const char* expected;
    } cases[] = {
        {Value(0), "0"},
        {Value(0.5), "0"},
        {Value(-3), "0"},
        {Value(Text("12")), "0"},
        {Value::null(), "0"},
        {Value(1), "1"},
        {Value(998), "998"},
        {Value(999), "0.9K"},
        {Value(1000), "1K"},
        {Value(1050), "1K"},
        {Value(1500), "1.5K"},
        {Value(12345), "12K"},
        {Value(999998), "999K"},
        {Value(999999), "0.9M"},
        {Value(1250000), "1.2M"},
        {Value(2.5e9), "2.5B"},
        {Value(999999999999.0), "---"},
        {Value(NAN), "---"},
    };
    for (const auto& c : cases) EXPECT_EQ(GroupUtils::format(c.value, ".").str(), c.expected) << c.expected;
    // The separator is the toolbar's, trimmed; without a bundle it is a full stop.
    EXPECT_EQ(GroupUtils::format(Value(1500)).str(), "1.5K");
}

TEST_F(GroupUtilsTest, DurationsWrapTheirDaysAtNine) {
    // The fields are days, hours, minutes and seconds: 90061 is 86400 + 3600 + 60 + 1, one of
    // each. Days count modulo 9, so nine days read as zero and ten days and a second as
    // "01:00:00:01".
    struct Case {
        uint32_t seconds;
        const char* expected;
    } cases[] = {
        {0, "00:00:00:00"},      {59, "00:00:00:59"},        {3600, "00:01:00:00"},          {90061, "01:01:01:01"},
        {345600, "04:00:00:00"}, {9 * 86400, "00:00:00:00"}, {10 * 86400 + 1, "01:00:00:01"}};
    for (const auto& c : cases) EXPECT_EQ(GroupUtils::formatTime(c.seconds).str(), c.expected) << c.seconds;
    // The invitation cool-down reads as the four days its message names.
    EXPECT_EQ(GroupUtils::formatTime(GroupConfig::GROUP_INVITATION_COOLDOWN_TIME).str(), "04:00:00:00");
    EXPECT_EQ(GroupConfig::GROUP_NAME_CHARS_MIN, 3);
}

TEST_F(GroupUtilsTest, RolesBothWays) {
    struct Case {
        std::shared_ptr<GroupRole> role;
        uint32_t id;
        const char* key;
    } cases[] = {
        {GroupRole::NONE, 0, "GroupInfo_Right_Table_Role_None"},
        {GroupRole::MEMBER, 1, "GroupInfo_Right_Table_Role_Member"},
        {GroupRole::OFFICER, 2, "GroupInfo_Right_Table_Role_Officer"},
        {GroupRole::COLEADER, 3, "GroupInfo_Right_Table_Role_CoLeader"},
        {GroupRole::LEADER, 4, "GroupInfo_Right_Table_Role_Leader"},
    };
    for (const auto& c : cases) {
        // A decoded role is a fresh object with the same text.
        const auto decoded = std::make_shared<GroupRole>(c.role->val());
        EXPECT_EQ(GroupUtils::roleToId(decoded), c.id);
        EXPECT_EQ(GroupUtils::roleToLocalizationId(decoded).str(), c.key);
        // Comparing shared pointers compares addresses, so idToRole() has to return the constant
        // itself and not an equal copy.
        EXPECT_EQ(GroupUtils::idToRole(c.id), c.role);
    }
    EXPECT_EQ(GroupUtils::roleToId(nullptr), 0u);
    EXPECT_EQ(GroupUtils::roleToLocalizationId(nullptr).str(), "GroupInfo_Right_Table_Role_None");
    // An unknown role shares id 0 with a null one but has an empty key, so the key cannot be
    // derived from the id.
    const auto unknown = std::make_shared<GroupRole>(Text("ADMIN"));
    EXPECT_EQ(GroupUtils::roleToId(unknown), 0u);
    EXPECT_EQ(GroupUtils::roleToLocalizationId(unknown).str(), "");
    EXPECT_EQ(GroupUtils::idToRole(7), GroupRole::NONE);
}

// A picture of w x h: red on the left half, blue on the right, alpha as given.
std::shared_ptr<platform::BitmapData> picture(int w, int h, uint32_t alpha = 0xFF) {
    auto bd = std::make_shared<platform::BitmapData>(w, h, true, 0);
    // The alpha goes into the top byte: 0xFF gives 0xFFFF0000, an opaque red, and 0 leaves the
    // colour fully transparent.
    bd->fillRect({0, 0, double(w) / 2, double(h)}, (alpha << 24) | 0xFF0000);
    bd->fillRect({double(w) / 2, 0, double(w) / 2, double(h)}, (alpha << 24) | 0x0000FF);
    return bd;
}

TEST_F(GroupUtilsTest, PicturesFitTheThreeSizesNeverEnlargedAndWhiteUnderTransparency) {
    // Both sides shrink by one factor and fractions are cut: 640x480 into 110 gives 480 * 110 /
    // 640 = 82.5, so 82. For 4000x10 into 40 the height would be 0.1 and is raised to 1.
    struct Case {
        int width, height;
        std::vector<std::pair<int, int>> sizes;
    } cases[] = {
        {640, 480, {{40, 30}, {110, 82}, {150, 112}}},
        {400, 300, {{40, 30}, {110, 82}, {150, 112}}},
        {100, 50, {{40, 20}, {100, 50}, {100, 50}}},
        {30, 20, {{30, 20}, {30, 20}, {30, 20}}},
        // A side scaled below one pixel is one pixel.
        {4000, 10, {{40, 1}, {110, 1}, {150, 1}}},
    };
    for (const auto& c : cases) {
        const auto source = picture(c.width, c.height);
        for (std::size_t i = 0; i < 3; ++i) {
            const uint32_t side = GroupUtils::PICTURE_SIDES[i];
            const auto jpeg = GroupUtils::resizeAndCompress(source, side, side);
            ASSERT_EQ(platform::ImageDecoder::sniff(jpeg), platform::ImageFormat::Jpeg);
            const auto back = platform::ImageDecoder::decode(jpeg);
            EXPECT_EQ(std::make_pair(back->width(), back->height()), c.sizes[i]) << c.width << "x" << c.height;
        }
    }
    // The JPEG keeps the picture: red left, blue right, at quality 100.
    const auto back = platform::ImageDecoder::decode(GroupUtils::resizeAndCompress(picture(640, 480), 150, 150));
    // JPEG is lossy even at full quality, so each channel may differ by up to 12. For pure red, a
    // red of 243 or more passes.
    const auto near = [](uint32_t rgb, uint32_t expected) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((rgb >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > 12) return false;
        return true;
    };
    // The result is 150 wide with the colours meeting at x = 75, so both samples lie well away
    // from the blended edge.
    EXPECT_TRUE(near(back->getPixel(10, 50), 0xFF0000));
    EXPECT_TRUE(near(back->getPixel(140, 50), 0x0000FF));
    // A transparent PNG comes out white.
    const auto png = platform::PngCodec::encode(*picture(64, 64, 0));
    const auto decoded = platform::ImageDecoder::decode(png);
    const auto white = platform::ImageDecoder::decode(GroupUtils::resizeAndCompress(decoded, 40, 40));
    EXPECT_TRUE(near(white->getPixel(5, 5), 0xFFFFFF));
    EXPECT_TRUE(near(white->getPixel(35, 35), 0xFFFFFF));
}

TEST_F(GroupUtilsTest, TheDateEntryRollsOverLikeACalendarAndChangesOnEveryCompletePick) {
    auto entry = std::make_shared<groups::DateSelector>();
    auto& selector = *entry;
    selector.initialize();
    ASSERT_EQ(selector.days().size(), 31u);
    ASSERT_EQ(selector.months().size(), 12u);
    ASSERT_EQ(selector.years().size(), 91u);
    EXPECT_GT(selector.years().front(), selector.years().back());
    EXPECT_EQ(selector.dayText().str(), "--");
    EXPECT_EQ(selector.yearText().str(), "----");
    int changes = 0;
    // The subscription is held in a variable declared after the counter, so it is gone before the
    // counter the listener refers to.
    auto counting = selector.addEventListener(Text(groups::DateSelector::CHANGE), [&](platform::Event&) { ++changes; });
    // Years are taken from the selector's own list, newest first, so the test does not depend on
    // the year it runs in.
    const int year = selector.years().front();
    selector.selectDay(31);
    selector.selectMonth(2);
    EXPECT_EQ(selector.value(), nullptr);
    // If the newest year is 2024, the common year is 2023 and the leap year 2024. For 2025 they
    // are 2025 and 2024.
    const int common = year % 4 == 0 ? year - 1 : year;
    selector.selectYear(common);
    ASSERT_NE(selector.value(), nullptr);
    // February 31 runs over by 31 - 28 = 3 days to March 3. In the leap year below it is 31 - 29 =
    // 2, so March 2.
    EXPECT_EQ(selector.value()->time(), groups::DateSelector::timeOf(common, 3, 3));
    const int leap = year - year % 4;
    selector.selectYear(leap);
    EXPECT_EQ(selector.value()->time(), groups::DateSelector::timeOf(leap, 3, 2));
    // The same pick again is a new date: it changes again.
    selector.selectYear(leap);
    // Three complete picks: the common year, the leap year and the leap year again. The day and
    // month picked before any year did not count.
    EXPECT_EQ(changes, 3);
    // The choosers show the picks; a pick taken back leaves no date, a choice by the user picks.
    EXPECT_EQ(testing::named<platform::ComboBox>(selector, "dayBox")->selectedIndex(), 30);
    // 99 is not among the days, so the pick is cleared. Losing the date counts as a change too,
    // the fourth.
    selector.selectDay(99);
    EXPECT_EQ(selector.value(), nullptr);
    EXPECT_EQ(testing::named<platform::ComboBox>(selector, "dayBox")->selectedIndex(), -1);
    EXPECT_EQ(changes, 4);
    // Setting the index is followed by a CHANGE event sent by hand, which plays the user's choice.
    // Index 0 is day 1, and the month and leap year picked earlier still hold, giving February 1.
    testing::named<platform::ComboBox>(selector, "dayBox")->setSelectedIndex(0);
    testing::named<platform::ComboBox>(selector, "dayBox")
        ->dispatchEvent(std::make_shared<platform::Event>(Text(platform::Event::CHANGE)));
    ASSERT_NE(selector.value(), nullptr);
    EXPECT_EQ(selector.value()->time(), groups::DateSelector::timeOf(leap, 2, 1));
    EXPECT_EQ(groups::DateSelector::timeOf(1970, 1, 1), 0);
    // Times are in milliseconds and months count from 1. February 2000 has 29 days, since a
    // century divisible by 400 is a leap year.
    EXPECT_EQ(groups::DateSelector::timeOf(2000, 3, 1) - groups::DateSelector::timeOf(2000, 2, 1), 29 * 86'400'000.0);
}

}  // namespace
}  // namespace kalvo
