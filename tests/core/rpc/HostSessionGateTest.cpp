#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/rpc/DelayedCommand.h"
#include "core/rpc/HostSessionGate.h"
#include "platform/remoting/AsyncToken.h"

namespace kalvo {
namespace {

// A deferred send that records its turn and goes out (a token) or is dropped (none).
std::shared_ptr<DelayedCommand> sendOf(std::vector<int>& sent, int id, bool goesOut,
                                       std::vector<platform::AsyncTokenPtr>* tokens = nullptr) {
    return std::make_shared<DelayedCommand>(
        [&sent, id, goesOut, tokens](const ValueList&) -> platform::AsyncTokenPtr {
            sent.push_back(id);
            if (!goesOut) return nullptr;
            auto token = std::make_shared<platform::AsyncToken>();
            if (tokens) tokens->push_back(token);
            return token;
        },
        ValueList{});
}

// The first call to a host goes alone; the calls behind it wait for its reply. A first call that
// does not go out at all (dropped after the logout) holds nobody up: the next one goes in its place.
TEST(HostSessionGateTest, AFirstCallThatDoesNotGoOutLetsTheNextOneGo) {
    auto gate = std::make_shared<HostSessionGate>();
    std::vector<int> sent;
    std::vector<platform::AsyncTokenPtr> tokens;
    gate->pass("s1", sendOf(sent, 1, false));
    gate->pass("s1", sendOf(sent, 2, true, &tokens));
    gate->pass("s1", sendOf(sent, 3, true, &tokens));
    EXPECT_EQ(sent, (std::vector<int>{1, 2})) << "the third waits for the second's reply";
    ASSERT_EQ(tokens.size(), 1u);
    // Another host has a gate of its own.
    gate->pass("s2", sendOf(sent, 4, true, &tokens));
    EXPECT_EQ(sent, (std::vector<int>{1, 2, 4}));
}

}  // namespace
}  // namespace kalvo
