#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/utils/BadwordMatcher.h"

namespace kalvo {
namespace {

TEST(BadwordMatcher, ReplacesLeftmostMatchesFirstWordInListOrderWinning) {
    struct Case {
        std::vector<std::string> words;
        std::string text;
        std::string expected;
    } cases[] = {
        {{"bad", "ugly"}, "Bad ugLy badness", "BEEP BEEP BEEPness"},
        {{"a.c"}, "abc a-c a.c", "BEEP BEEP BEEP"},
        // Ordered alternation, not the longest word: "bad" is tried first at 0.
        {{"bad", "badness"}, "badness", "BEEPness"},
        {{"badness", "bad"}, "badness bad", "BEEP BEEP"},
        // A later word that starts further left still wins: leftmost position first.
        {{"ness", "bad"}, "badness", "BEEPBEEP"},
        // Literal and pattern words mixed: at one position the earlier word wins, whichever side.
        {{"b.d", "bad"}, "bad", "BEEP"},
        {{"ba", "b.dness"}, "badness", "BEEPdness"},
        {{"dn.ss", "badn"}, "badness", "BEEPess"},
        {{"bad"}, "bad at start and end bad", "BEEP at start and end BEEP"},
        {{"bad"}, "fine text", "fine text"},
        // Matches do not overlap; the search goes on after each.
        {{"aa"}, "aaaaa", "BEEPBEEPa"},
        // Empty and blank words are dropped: no "BEEP" between letters.
        {{"", "  ", "bad"}, "a bad b", "a BEEP b"},
        // No valid pattern: matched as the literal text.
        {{"a(b", "x[y"}, "a(b ab x[y", "BEEP ab BEEP"},
        // A pattern that can match nothing never replaces nothing.
        {{"z*"}, "abc", "abc"},
        {{"z*"}, "azzb", "aBEEPb"},
        // Case folding beyond ASCII, in the trie and in the engine.
        {{"übel"}, "ÜBEL und Übel", "BEEP und BEEP"},
        {{"дурак"}, "ДУРАК", "BEEP"},
        {{"κακός"}, "ΚΑΚΌΣ", "BEEP"},
        {{"ü.el"}, "ÜBEL", "BEEP"},
        // Nothing outside ASCII folds into ASCII: the Kelvin sign is no "k".
        {{"kill"}, "\xE2\x84\xAAill", "\xE2\x84\xAAill"},
        // Pattern words keep their own anchors.
        {{"^bad"}, "bad bad", "BEEP bad"},
        {{"bad$"}, "bad bad", "bad BEEP"},
    };
    for (const Case& c : cases) {
        BadwordMatcher matcher(c.words);
        EXPECT_EQ(matcher.replace(c.text), c.expected) << c.text;
    }
}

TEST(BadwordMatcher, CountsWhatItKeptAndEmptyListsChangeNothing) {
    BadwordMatcher none({"", " \t"});
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.replace("anything"), "anything");

    BadwordMatcher mixed({"bad", "a(b", "a.c", "übel", "ღ"});
    EXPECT_EQ(mixed.keptCount(), 5u);
    EXPECT_EQ(mixed.invalidPatternCount(), 1u);
    // "a.c" is a pattern; the Georgian letter is beyond the trie's folding.
    EXPECT_EQ(mixed.engineWordCount(), 2u);
}

TEST(BadwordMatcher, ManyPatternWordsStillMatchInListOrder) {
    // More pattern words than one alternation of the engine may take.
    std::vector<std::string> words;
    for (int i = 0; i < 6000; ++i) words.push_back("w" + std::to_string(i) + "[xy]");
    words.push_back("w1");  // literal, last
    BadwordMatcher matcher(words);
    EXPECT_EQ(matcher.invalidPatternCount(), 0u);
    EXPECT_EQ(matcher.replace("w5999x w1x w1 W42Y"), "BEEP BEEP BEEP BEEP");
}

TEST(BadwordMatcher, ARunawayPatternNeitherStallsALineNorUnfiltersTheOtherWords) {
    BadwordMatcher matcher({"(a+)+b", "b.d", "bad"});
    const std::string as(40, 'a');
    EXPECT_EQ(matcher.replace(as + " bxd bad"), as + " BEEP BEEP");
    EXPECT_EQ(matcher.replace("aab"), "BEEP");
}

}  // namespace
}  // namespace kalvo
