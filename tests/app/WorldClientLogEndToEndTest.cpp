#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/client/WorldClient.h"
#include "support/world/TestWorld.h"

namespace kalvo::app {
namespace {

using testing::SmallWorld;

bool anyLineStartsWith(const std::string& text, const std::string& prefix) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(prefix, 0) == 0) return true;
    return false;
}

// A whole client that starts and enters its room writes its debug lines to the kept tail, not to
// the terminal: a passing case shows warnings and worse only.
TEST(WorldClientLogEndToEnd, APassingRunShowsNoLineBelowWarning) {
    testing::TestWorld world;
    SmallWorld small{world};
    ::testing::internal::CaptureStderr();
    std::string shown;
    {
        WorldClient client(small, "a");
        const bool entered = client.settle([&] { return client.roomStatus() == "roomEntered"; });
        shown = ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(entered) << shown;
        EXPECT_TRUE(anyLineStartsWith(client.log().lastLines(), "DEBUG ") ||
                    anyLineStartsWith(client.log().lastLines(), "INFO "))
            << "the client traced no debug line to hold back:\n"
            << client.log().lastLines();
    }
    EXPECT_FALSE(anyLineStartsWith(shown, "DEBUG ")) << shown;
    EXPECT_FALSE(anyLineStartsWith(shown, "INFO ")) << shown;
}

}  // namespace
}  // namespace kalvo::app
