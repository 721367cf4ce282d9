#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/logging/ServerLog.h"
#include "support/client/WorldClient.h"
#include "support/world/TestWorld.h"

namespace kalvo::app {
namespace {

using testing::SmallWorld;

// The "log" calls of the world's email service that carry text.
std::vector<std::string> logCalls(const testing::TestWorld& world, const std::string& text) {
    std::vector<std::string> found;
    for (const auto& call : world.calls("EmailService", "log"))
        if (call.arguments.find(text) != std::string::npos) found.push_back(call.arguments);
    return found;
}

// A record the client's own code builds for the runtime's server log reaches the server's log
// operation: start-up hands that log's target to the remote-call manager, which gives it the
// log service, so there is one server log and it is served.
TEST(ServerLogEndToEndTest, ARecordGivenToTheRuntimesServerLogReachesTheServersLogOperation) {
    testing::TestWorld world;  // outlives the client
    SmallWorld small{world};
    WorldClient client(small, "a");
    ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; }));
    client.in([] {
        ServerLog::instance().send({Text("A picture could not be made"), Text("A picture could not be made\nclass: x"),
                                    Text("Error.ServerLogCheck"), Text("Warning")});
    });
    ASSERT_TRUE(client.settle([&] { return !logCalls(world, "Error.ServerLogCheck").empty(); }));
    const auto records = logCalls(world, "Error.ServerLogCheck");
    ASSERT_EQ(records.size(), 1u);
    for (const char* part : {"A picture could not be made", "class: x", "Warning"})
        EXPECT_NE(records[0].find(part), std::string::npos) << part << " in " << records[0];
    EXPECT_TRUE(client.in([] { return ServerLog::instance().pending().empty(); })) << "nothing held back";
}

}  // namespace
}  // namespace kalvo::app
