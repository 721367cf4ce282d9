/*
 * Runs foldCase over a table of strings and compares the results exactly, including one letter
 * that folds to two ("ß" to "ss").
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/text/CaseFold.h"

namespace kalvo::platform {
namespace {

TEST(CaseFold, FoldsEveryLetterWithACaseAndKeepsBrokenBytes) {
    struct Case {
        std::string text;
        std::string folded;
    };
    // The Greek row ends in σ, not the word-final ς: a letter's place in the word does not matter.
    const Case cases[] = {
        {"Rex SIT", "rex sit"},
        {"ÖDI", "ödi"},
        {"Émile", "émile"},
        {"Straße", "strasse"},
        {"STRASSE", "strasse"},
        {"ΣΊΣΥΦΟΣ", "σίσυφοσ"},
        {"Mr.X {2}", "mr.x {2}"},
        {"", ""},
        {"\xff"
         "AB\xc3",
         "\xff"
         "ab\xc3"},  // not UTF-8: ASCII letters still fold, other bytes stay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(foldCase(c.text), c.folded);
    }
}

}  // namespace
}  // namespace kalvo::platform
