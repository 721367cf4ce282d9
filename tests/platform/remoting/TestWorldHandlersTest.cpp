#include <stdexcept>

#include "RemotingWorld.h"

namespace kalvo::platform::remotingtest {
namespace {

using kalvo::testing::WorldCall;
using kalvo::testing::WorldReply;

kalvo::testing::WorldHandler answering(const char* text) {
    return [text](const WorldCall&) { return WorldReply::ok(Value(text)); };
}

// A second handler for a taken operation is refused with the operation's name unless the test
// says it replaces it; either way the world answers with the handler that holds the operation.
TEST_F(RemotingWorldTest, SecondHandlerOfAnOperationIsRefusedUnlessItReplaces) {
    world.setHandler("ProfileService", "getLevels", answering("first"));
    world.setHandler("ShopService", "purchase", answering("first"));
    struct Case {
        const char* destination;
        const char* operation;
        bool replace;
        std::string refusal;  // what the error names; empty: no error
        const char* answer;
    };
    const Case cases[] = {
        {"ProfileService", "getLevels", false, "ProfileService.getLevels", "first"},
        {"ShopService", "purchase", true, "", "second"},
        // The operation's name is taken at another destination only: this one is free.
        {"RoomService", "getLevels", false, "", "second"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.destination) + "." + c.operation);
        std::string refusal;
        try {
            if (c.replace)
                world.replaceHandler(c.destination, c.operation, answering("second"));
            else
                world.setHandler(c.destination, c.operation, answering("second"));
        } catch (const std::logic_error& e) {
            refusal = e.what();
        }
        if (c.refusal.empty())
            EXPECT_EQ(refusal, "");
        else
            EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
        auto answer = call(*remote(c.destination, {{s1()}}), c.operation);
        ASSERT_TRUE(answer->result) << answer->faultCode();
        EXPECT_EQ(answer->result->result.asText(), c.answer);
    }
}

// replaceHandler on a free operation installs it, as setHandler would.
TEST_F(RemotingWorldTest, ReplaceHandlerOfAFreeOperationInstallsIt) {
    world.replaceHandler("S", "op", answering("only"));
    auto answer = call(*remote("S", {{s1()}}), "op");
    ASSERT_TRUE(answer->result) << answer->faultCode();
    EXPECT_EQ(answer->result->result.asText(), "only");
}

}  // namespace
}  // namespace kalvo::platform::remotingtest
