#include <stdexcept>

#include "RemotingWorld.h"
#include "platform/amf/AmfDump.h"
#include "support/world/services/ProfileService.h"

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

// The one profile service answers the operations its parts keep: a script on one of them
// changes that one only, and a second profile service is refused.
TEST_F(RemotingWorldTest, TheProfileServiceAnswersItsPartsAndAScriptChangesOneOperationOnly) {
    kalvo::testing::ProfileService profile(world);
    profile.badWords().setWords(1, {"bad"});
    world.script("ProfileService", "trackUserAction", 0, WorldReply::failure("Server.Processing", "down"));
    auto ro = remote("ProfileService", {{s1()}});

    auto words = call(*ro, "getBadWords", {Value(1)});
    ASSERT_TRUE(words->result) << words->faultCode();
    EXPECT_EQ(dumpAmfValue(words->result->result), "[\"bad\"]");
    EXPECT_EQ(call(*ro, "trackUserAction", {Value("x")})->faultCode(), "Server.Processing");
    EXPECT_TRUE(profile.tracking().actions().empty());
    // Without friendship users the session start's offer is answered with nothing.
    auto offer = call(*ro, "requestFriendship", {Value(7)});
    ASSERT_TRUE(offer->result) << offer->faultCode();
    EXPECT_TRUE(offer->result->result.isNull());

    EXPECT_THROW(kalvo::testing::ProfileService second(world), std::logic_error);
}

}  // namespace
}  // namespace kalvo::platform::remotingtest
