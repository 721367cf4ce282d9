/*
 * Checks how Text takes in malformed UTF-8 and UTF-16 and that its views agree on the outcome. A
 * table pairs byte strings with the UTF-16 units they must become, and length, hash, comparison
 * and re-encoding are tested against those units. Further tests cover the offset findInvalidUtf8
 * reports and lone surrogates.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/value/Text.h"
#include "platform/value/Utf8.h"

namespace kalvo::platform {
namespace {

// Reference hash, h = 31 * h + unit: for "abc" 97, then 97 * 31 + 98 = 3105, then 3105 * 31 + 99 =
// 96354. It adds up in uint32_t because unsigned arithmetic wraps, while signed overflow would be
// undefined.
int32_t javaHash(std::u16string_view units) {
    uint32_t h = 0;
    for (char16_t u : units) h = 31u * h + u;
    return static_cast<int32_t>(h);
}

// Each maximal invalid subsequence is one U+FFFD; what decoding made is what every view of the
// text sees, and the text it holds is valid UTF-8 that encodes exactly those units.
TEST(Utf8Test, InvalidSubsequencesBecomeOneReplacementEach) {
    constexpr char16_t R = u'\uFFFD';
    struct Case {
        const char* name;
        std::string bytes;
        std::u16string units;
    };
    // The number of replacements depends on how far a sequence could still have become valid. E2
    // 82 is a proper start, so when z cuts it short both bytes give one U+FFFD. A0 may not follow
    // ED, so ED A0 80 breaks at once and gives three.
    const Case cases[] = {
        {"ASCII", "abc", u"abc"},
        {"two bytes", "\xC3\xA9", u"\u00E9"},
        {"U+FFFF", "\xEF\xBF\xBF", u"\uFFFF"},
        {"outside the basic plane", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"the last code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"overlong NUL", "\xC0\x80", {R, R}},
        {"overlong two bytes", "\xC1\xBF", {R, R}},
        {"overlong three bytes", "\xE0\x80\xAF", {R, R, R}},
        {"overlong four bytes", "\xF0\x80\x80\xAF", {R, R, R, R}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"lead byte beyond F4", "\xF5\x80", {R, R}},
        {"FF", "x\xFFy", {u'x', R, u'y'}},
        {"encoded high surrogate", "\xED\xA0\x80", {R, R, R}},
        {"encoded surrogate pair", "\xED\xA0\xBD\xED\xB8\x80", {R, R, R, R, R, R}},
        {"lone continuation byte", "a\x80", {u'a', R}},
        {"three bytes cut at the end", "a\xE2\x82", {u'a', R}},
        {"four bytes cut at the end", "\xF0\x9F\x98", {R}},
        {"cut short by ASCII", "\xE2\x82z", {R, u'z'}},
        {"cut short by a lead byte", "\xE1\x80\xC3\xA9", {R, u'\u00E9'}},
        {"the standard's example",
         "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
         {u'a', R, R, R, u'b', R, u'c', R, R, u'd'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Text decoded = Text::decodeUtf8(c.bytes);
        EXPECT_TRUE(isValidUtf8(decoded.view()));
        EXPECT_EQ(decoded.toUtf16(), c.units);
        EXPECT_EQ(decoded.utf16Length(), static_cast<int32_t>(c.units.size()));
        EXPECT_EQ(decoded.hashUtf16(), javaHash(c.units));
        EXPECT_EQ(decoded, Text::fromUtf16(c.units));  // re-encoding gives the same bytes
        EXPECT_EQ(Text::compareUtf16(decoded, Text::fromUtf16(c.units)), 0);
        // Decoding leaves valid input untouched and changes invalid input, so both sides are true
        // or both false.
        EXPECT_EQ(isValidUtf8(c.bytes), decoded.view() == c.bytes);
        // Text that never went through decoding reads the same units.
        EXPECT_EQ(Text(c.bytes).toUtf16(), c.units);
        EXPECT_EQ(Text(c.bytes).hashUtf16(), javaHash(c.units));
    }
    // Two U+FFFD hash to 65533 * 31 + 65533 = 2097056; a decoded NUL would hash to 0, the same as
    // the empty text.
    EXPECT_NE(Text::decodeUtf8("\xC0\x80").hashUtf16(), Text("").hashUtf16());
}

TEST(Utf8Test, ValidityIsFoundAtTheFirstBadBytePastLongAsciiRuns) {
    const std::string ascii(40, 'a');
    // The size of the text is the answer when nothing is invalid.
    EXPECT_EQ(findInvalidUtf8(ascii), ascii.size());
    EXPECT_EQ(findInvalidUtf8(ascii + "\xC3\xA9" + ascii), ascii.size() * 2 + 2);
    // A sequence cut off by the end is reported at its lead byte, 40, not at the end, 41.
    EXPECT_EQ(findInvalidUtf8(ascii + "\xC3"), ascii.size());
    // 13 is no multiple of 4 or 8, so an offset rounded to a block would show.
    EXPECT_EQ(findInvalidUtf8(ascii.substr(0, 13) + "\xED\xA0\x80" + ascii), 13u);
    EXPECT_EQ(Text::decodeUtf8(ascii + "\xC0").view(), ascii + "\xEF\xBF\xBD");
}

TEST(Utf8Test, LoneSurrogatesFromUtf16BecomeReplacementCharacters) {
    const std::u16string units{u'x', char16_t(0xD800), u'y', char16_t(0xDC00)};
    const Text t = Text::fromUtf16(units);
    EXPECT_EQ(t.view(), "x\xEF\xBF\xBDy\xEF\xBF\xBD");
    EXPECT_EQ(t.toUtf16(), (std::u16string{u'x', u'\uFFFD', u'y', u'\uFFFD'}));
}

}  // namespace
}  // namespace kalvo::platform
