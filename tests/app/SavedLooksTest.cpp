// The small world's looks are saved on first need, once per checksum: a save that worked is kept
// and not made again, and one that failed says why and leaves nothing that looks saved.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "support/smallworld/SavedLooks.h"

namespace kalvo::app {
namespace {

struct TempFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("saved-looks-test-" + std::to_string(::getpid()));
    TempFolder() { std::filesystem::remove_all(path); }
    ~TempFolder() { std::filesystem::remove_all(path); }
};

TEST(SavedLooksTest, ASaveThatWorkedIsKeptAndNotMadeAgain) {
    const TempFolder cache;
    // mkdir makes the folder it is given, as the saver does.
    const std::string folder = testing::ensureSavedLooks(cache.path.string(), "/bin/mkdir");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(std::filesystem::path(folder).parent_path(), cache.path);
    // A saver that would fail is not run again for the same checksum.
    EXPECT_EQ(testing::ensureSavedLooks(cache.path.string(), "/bin/false"), folder);
}

TEST(SavedLooksTest, AFailedSaveSaysWhyAndLeavesNoFolder) {
    struct Case {
        const char* program;
        const char* said;
    };
    const Case cases[] = {
        {"/bin/false", "(status 1)"},
        // A program that exits 0 but writes nothing is no save either: the folder is not there.
        {"/bin/true", "saved no folder"},
        {"/no/such/saver", "(status -1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        const TempFolder cache;
        try {
            testing::ensureSavedLooks(cache.path.string(), c.program);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos) << e.what();
        }
        for (const auto& entry : std::filesystem::directory_iterator(cache.path))
            EXPECT_FALSE(entry.is_directory()) << entry.path() << " would pass for saved looks";
    }
}

}  // namespace
}  // namespace kalvo::app
