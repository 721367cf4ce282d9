/*
 * Parses small texts in the key=value format and compares the whole result with the expected
 * entries, so a surplus key fails a row just as a wrong value does.
 */
#include <gtest/gtest.h>

#include "platform/ui/resources/PropertiesFile.h"

namespace kalvo::platform {
namespace {

using Entries = PropertiesFile::Entries;

TEST(PropertiesFileTest, ReadsKeysValuesEscapesAndContinuations) {
    struct Row {
        const char* text;
        Entries entries;
    };
    const Row rows[] = {
        {"a=1\nb = two words \n", {{"a", "1"}, {"b", "two words "}}},
        {"a:1\r\nb 2\rc\t=\t3", {{"a", "1"}, {"b", "2"}, {"c", "3"}}},
        {"# comment\n! also\n\n   \n  key=v # not a comment", {{"key", "v # not a comment"}}},
        {"empty=\nbare", {{"empty", ""}, {"bare", ""}}},
        {"a=1\na=2", {{"a", "2"}}},
        {"url=http://x.test/a=b", {{"url", "http://x.test/a=b"}}},
        {"k\\=e\\:y\\ 1=v", {{"k=e:y 1", "v"}}},
        {"t=a\\tb\\nc\\rd\\\\e\\q", {{"t", "a\tb\nc\rd\\eq"}}},
        {"u=\\u00e9\\u20AC\\uD83D\\uDE00", {{"u", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"}}},
        {"bad=\\u12\\uD800x", {{"bad", "\\u12\xEF\xBF\xBDx"}}},
        {"long=one \\\n     two \\\n three", {{"long", "one two three"}}},
        {"even=ends in \\\\\nnext=1", {{"even", "ends in \\"}, {"next", "1"}}},
        {"last=open \\", {{"last", "open "}}},
        {"plain=gr\xC3\xBC\xC3\x9F", {{"plain", "gr\xC3\xBC\xC3\x9F"}}},
        {"", {}},
    };
    for (const auto& row : rows) EXPECT_EQ(PropertiesFile::parse(row.text), row.entries) << row.text;
}

}  // namespace
}  // namespace kalvo::platform
