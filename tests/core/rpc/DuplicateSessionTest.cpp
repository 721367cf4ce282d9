#include "support/client/RPCTestFixture.h"

namespace kalvo {
namespace {

using namespace rpctest;

// Two services on one server share the client's session there; each remote object logs in on
// its own, so the second login meets a session that is already logged in.
TEST_F(RPCManagerTest, ASecondLoginOnOneSessionIsAnsweredAsADuplicateSessionAndTheCallIsReplayed) {
    world.setDuplicateSessionDetection(true);
    for (const char* service : {"ProfileService", "RoomService"}) {
        world.setServers(service, {world.serverOf("s1.kalvo.test")});
        world.setHandler(service, "who", [](const WorldCall& c) { return WorldReply::ok(Value(c.loggedInUser)); });
    }
    start();
    manager->setCredentials(Text("anna"), Text("secret"));
    auto first = call("ProfileService", "who");
    ASSERT_TRUE(wait([&] { return first->done(); }));
    ASSERT_TRUE(first->result) << first->faultCode();
    EXPECT_EQ(first->result->result.asText(), "anna");

    auto second = call("RoomService", "who");
    bool done = false;
    for (int i = 0; i < 40 && !done; ++i) {
        done = loop->runUntil([&] { return second->done(); }, 50);
        loop->advance(250);  // past the replay delay
    }
    ASSERT_TRUE(done);
    ASSERT_TRUE(second->result) << second->faultCode();
    EXPECT_EQ(second->result->result.asText(), "anna") << "the replay logs in on a fresh session";
    // The lookup object logs in on the same session too, so more than one login may be refused.
    const int refused = world.duplicateSessionCount("s1.kalvo.test");
    EXPECT_GE(refused, 1);
    EXPECT_EQ(world.callCount("RoomService", "who"), 1) << "the refused request ran nothing";
    EXPECT_EQ(static_cast<int>(world.logins("s1.kalvo.test").size()), 1 + refused)
        << "each refused login is made again on a fresh session";
}

}  // namespace
}  // namespace kalvo
