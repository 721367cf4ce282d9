// The test world's visitor lists as the client decodes them.
#include <gtest/gtest.h>

#include "domain/Shared.gen.h"
#include "support/client/RPCTestFixture.h"
#include "support/world/services/ProfileService.h"

namespace kalvo::rpctest {
namespace {

// The member is initialised from the base's world before the constructor body calls start(), so
// the profile service stands in the world by the time the client starts.
class VisitorsEndToEndTest : public RPCManagerTest {
protected:
    VisitorsEndToEndTest() : profiles(world) { start(); }
    testing::ProfileService profiles;
};

TEST_F(VisitorsEndToEndTest, GetTracesAnswersTheRoomAndProfileVisitorsInOrder) {
    profiles.setTraces({{5, 1000}, {6, 2000}}, {{9, 3000}});
    auto heard = call("ProfileService", "getTraces");
    // The wait ends on a fault as well as a result, so a refused call stops at the next assertion.
    ASSERT_TRUE(wait([&] { return heard->result || heard->fault; }));
    ASSERT_TRUE(heard->result);
    auto traces = heard->result->result.as<Traces>();
    ASSERT_TRUE(traces);
    ASSERT_TRUE(traces->userRoomTraces());
    ASSERT_EQ(traces->userRoomTraces()->length(), 2u);
    EXPECT_EQ(traces->userRoomTraces()->getItemAt(0).as<Trace>()->viewerId(), 5);
    EXPECT_EQ(traces->userRoomTraces()->getItemAt(1).as<Trace>()->viewerId(), 6);
    ASSERT_EQ(traces->avatarContextTraces()->length(), 1u);
    EXPECT_EQ(traces->avatarContextTraces()->getItemAt(0).as<Trace>()->viewerId(), 9);

    // Nobody visited: two empty lists.
    profiles.setTraces({}, {});
    // A second call is needed, as heard keeps the first answer. The room list must come as an
    // empty list and not as null, since its length is read through the pointer.
    auto empty = call("ProfileService", "getTraces");
    ASSERT_TRUE(wait([&] { return empty->result || empty->fault; }));
    ASSERT_TRUE(empty->result);
    EXPECT_EQ(empty->result->result.as<Traces>()->userRoomTraces()->length(), 0u);
}

}  // namespace
}  // namespace kalvo::rpctest
