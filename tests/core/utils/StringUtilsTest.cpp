/*
 * Pins down the text helpers of StringUtils: left padding, HTML escaping, stripping of characters
 * and the test for a plain number. The calls are static and need no fixture. Null input is part of
 * the contract and differs by helper: padding takes it as empty, escaping and stripping hand null
 * back, and the number test answers false.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/utils/StringUtils.h"
#include "platform/value/Error.h"

namespace kalvo {
namespace {

TEST(StringUtils, PadFillsOnTheLeftUpToTheLength) {
    // The fill text is added once for each missing code unit, so a fill of two characters makes
    // the result longer than the length asked for: two units missing with "ab" gives four
    // characters.
    const struct {
        Text text;
        int32_t length;
        Text fill;
        const char* padded;
    } cases[] = {
        {"7", 3, "0", "007"},
        {"123", 3, "0", "123"},              // exactly as long: unchanged
        {"", 2, "ab", "abab"},               // the fill text is repeated whole, not cut to the length
        {"42", 5, "", "42"},                 // nothing to fill with
        {Text(), 2, "0", "00"},              // null counts as empty
        {"\xC3\xA4", 3, "0", "00\xC3\xA4"},  // a length in code units, not bytes
    };
    for (const auto& c : cases) EXPECT_EQ(StringUtils::pad(c.text, c.length, c.fill).str(), c.padded) << c.padded;
    EXPECT_EQ(StringUtils::pad("5", 3).str(), "005");
}

TEST(StringUtils, PadRefusesATextLongerThanTheLength) {
    // The empty text has length 0, which is already more than -1, so a negative length is refused
    // as well.
    for (const auto& [text, length] : {std::pair<Text, int32_t>{"1000", 3}, {"", -1}}) {
        try {
            StringUtils::pad(text, length);
            ADD_FAILURE() << "no error for " << text.str();
        } catch (const Error& e) {
            EXPECT_EQ(e.message().str(), "cannot pad string because string is already longer");
        }
    }
}

TEST(StringUtils, EscapingAndStripping) {
    EXPECT_EQ(StringUtils::escapeHTML("a<b & c>").str(), "a&lt;b &amp; c&gt;");
    // An ampersand is escaped even where it begins an entity, so escaping the same text twice
    // changes it again.
    EXPECT_EQ(StringUtils::escapeHTML("&lt;").str(), "&amp;lt;");
    EXPECT_EQ(StringUtils::escapeHTML("\"q\"").str(), "\"q\"");
    EXPECT_TRUE(StringUtils::escapeHTML(Text()).isNull());
    EXPECT_EQ(StringUtils::stripSpaces(" a b \t").str(), "ab\t");
    EXPECT_TRUE(StringUtils::stripSpaces(Text()).isNull());
    EXPECT_EQ(StringUtils::stripReturn("a\r\nb").str(), "a\nb");
    EXPECT_TRUE(StringUtils::stripReturn(Text()).isNull());
}

TEST(StringUtils, IsNumStringAcceptsOnlyCanonicalUnsigned32BitNumbers) {
    // The largest accepted value is 2^32 - 1 = 4294967295; one more is refused below.
    for (const char* yes : {"0", "7", "4294967295"}) EXPECT_TRUE(StringUtils::isNumString(yes)) << yes;
    for (const char* no : {"007", "-1", "12.5", " 5", "", "4294967296", "99999999999", "1e3"})
        EXPECT_FALSE(StringUtils::isNumString(no)) << no;
    EXPECT_FALSE(StringUtils::isNumString(Text()));
}

}  // namespace
}  // namespace kalvo
