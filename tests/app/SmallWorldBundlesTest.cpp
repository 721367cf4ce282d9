// The small world's locale bundles are data files: read back they give exactly the entries the
// world serves, in the listed order, and a bundle file that is missing or not listed is refused
// rather than leaving texts out.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/ToolTestFolder.h"
#include "support/smallworld/SmallWorld.h"
#include "support/world/services/LocaleFiles.h"

namespace kalvo {
namespace {

using testing::LocaleFiles;
using testing::PlantedRoom;
using testing::SmallWorld;
using testing::TestFolder;

void writeText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

TEST(SmallWorldBundlesTest, ABundleFileGivesBackTheWrittenEntriesInTheListedOrder) {
    const TestFolder folder("smallworld-bundles");
    // Keys and values the format must escape: separators and blanks in keys, leading and trailing
    // blanks, backslashes, line breaks and non-ASCII text in values.
    const LocaleFiles::Entries tricky{{"a key:with=separators", " leading and trailing "},
                                      {"path", "C:\\folder\\file"},
                                      {"lines", "one\ntwo\tthree"},
                                      {"ellipsis", "Waiting\u2026 2,00 \u20ac"},
                                      {"#notAComment", "!"}};
    const LocaleFiles::Entries plain{{"title", "Title"}};
    writeText(folder.path() / "zeta.properties", LocaleFiles::text(tricky));
    writeText(folder.path() / "alpha.properties", LocaleFiles::text(plain));
    writeText(folder.path() / "bundles.txt", "# listed out of name order\nzeta\r\n\nalpha\n");

    const auto bundles = SmallWorld::readLocaleBundles(folder.path().string());
    ASSERT_EQ(bundles.size(), 2u);
    EXPECT_EQ(bundles[0].name, "zeta");
    EXPECT_EQ(bundles[0].entries, tricky);
    EXPECT_EQ(bundles[1].name, "alpha");
    EXPECT_EQ(bundles[1].entries, plain);
}

TEST(SmallWorldBundlesTest, AMissingOrUnlistedBundleFileIsRefused) {
    struct Case {
        const char* what;
        std::vector<const char*> files;
        const char* list;
    };
    for (const Case& c :
         {Case{"listed without its file", {"alpha"}, "alpha\nbeta\n"},
          Case{"a file not listed", {"alpha", "beta"}, "alpha\n"}, Case{"no list", {"alpha"}, nullptr}}) {
        SCOPED_TRACE(c.what);
        const TestFolder folder("smallworld-bundles");
        for (const char* name : c.files) writeText(folder.path() / (std::string(name) + ".properties"), "key=value\n");
        if (c.list) writeText(folder.path() / "bundles.txt", c.list);
        EXPECT_THROW(SmallWorld::readLocaleBundles(folder.path().string()), std::runtime_error);
    }
}

TEST(SmallWorldBundlesTest, TheWorldsOwnBundlesAreThereOnceEachWithTheChatsWelcomeLine) {
    const auto& bundles = SmallWorld::localeBundles();
    std::set<std::string> names;
    const PlantedRoom::Bundle* chat = nullptr;
    for (const auto& bundle : bundles) {
        EXPECT_TRUE(names.insert(bundle.name).second) << bundle.name;
        EXPECT_FALSE(bundle.entries.empty()) << bundle.name;
        if (bundle.name == "cht") chat = &bundle;
    }
    for (const char* name : {"toolbar", "world", "cht", "alert"}) EXPECT_TRUE(names.contains(name)) << name;
    ASSERT_NE(chat, nullptr);
    const LocaleFiles::Entries::value_type welcome{"welcomeMessage", SmallWorld::kWelcomeLine};
    EXPECT_NE(std::find(chat->entries.begin(), chat->entries.end(), welcome), chat->entries.end());
}

}  // namespace
}  // namespace kalvo
