/*
 * Checks the two results of ClientLogTail: add tells from the start of a line whether it is to be
 * shown at once, and lastLines gives back the most recent lines, shown or not.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/client/ClientLogTail.h"

namespace kalvo::app {
namespace {

TEST(ClientLogTail, ShowsWarningsAndWorseAtOnceAndHoldsTheRest) {
    struct Case {
        const char* line;
        bool shown;
    };
    const Case cases[] = {
        {"WARN com.kalvo.core.rpc.RPCManagerBase channel lost", true},
        {"ERROR com.kalvo.module.error.ErrorManager fatal code 5", true},
        {"FATAL com.kalvo.app.KalvoVM no main context", true},
        {"Warning: calling not registered function 'x' on context 'y'", true},
        {"Error: the room file names no tiles", true},
        {"DEBUG com.kalvo.core.rpc.ChannelUtil failoverUris<2 && !isMessaging", false},
        {"INFO com.kalvo.core.rpc.RPCManagerBase initialize", false},
        // A level further in the line is part of the message, not the line's level.
        {"DEBUG com.kalvo.x WARN about to retry", false},
        {"room enter complete after 0.2 at 0.2", false},
        {"WARNING without the target's level form", false},
        {"", false},
    };
    for (const auto& c : cases) {
        // A new tail for each case keeps earlier lines out of lastLines. The empty line is kept
        // too, as a lone line break.
        ClientLogTail tail;
        EXPECT_EQ(tail.add(c.line), c.shown) << c.line;
        EXPECT_EQ(tail.lastLines(), std::string(c.line) + "\n") << "every line is kept, shown or not";
    }
}

TEST(ClientLogTail, KeepsTheLastFortyLinesOldestFirst) {
    ClientLogTail tail;
    std::string expected;
    for (int i = 1; i <= 45; ++i) {
        tail.add("DEBUG line " + std::to_string(i));
        if (i > 5) expected += "DEBUG line " + std::to_string(i) + "\n";
    }
    EXPECT_EQ(tail.lastLines(), expected);
}

}  // namespace
}  // namespace kalvo::app
