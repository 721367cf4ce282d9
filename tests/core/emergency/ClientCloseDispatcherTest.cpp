/*
 * Checks that the process-wide close dispatcher calls its listeners in the order they were added,
 * and that the sandbox flag starts off.
 */
#include <gtest/gtest.h>

#include "core/emergency/ClientCloseDispatcher.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

TEST(ClientCloseDispatcherTest, TheCloseEventReachesEveryListenerInOrder) {
    Runtime runtime;
    auto& dispatcher = ClientCloseDispatcher::getInstance();
    EXPECT_EQ(&dispatcher, &ClientCloseDispatcher::getInstance());
    std::vector<std::string> order;
    // Declared before the first listener because that listener captures it and resets it.
    Subscription second;
    auto first = dispatcher.addEventListener(Text(ClientCloseDispatcher::CLOSE), [&](Event& e) {
        order.push_back("first " + e.type().str());
        second.reset();  // a module tearing another down mid-dispatch: that one is not called
    });
    second = dispatcher.addEventListener(Text("close"), [&](Event&) { order.push_back("second"); });
    auto third = dispatcher.addEventListener(Text("close"), [&](Event&) { order.push_back("third"); });
    dispatcher.dispatchClientClose();
    // The second listener was still registered when the dispatch began, yet it is missing here:
    // dropping its Subscription takes effect within the running dispatch.
    EXPECT_EQ(order, (std::vector<std::string>{"first close", "third"}));
}

TEST(ClientCloseDispatcherTest, OwnSandboxIsOffUntilStartUpSetsIt) {
    Runtime runtime;
    EXPECT_FALSE(ClientCloseDispatcher::isOwnSandbox());
    ClientCloseDispatcher::setOwnSandbox(true);
    EXPECT_TRUE(ClientCloseDispatcher::isOwnSandbox());
}

}  // namespace
}  // namespace kalvo
