#pragma once

#include <functional>

#include "module/dualPlayerNextGen/controller/ISlaveController.h"

namespace kalvo::dualPlayerNextGen {

// The host of the offering player's game: it starts every round and commits the result.
//
// Round seconds: above 0 a counted-down round of that many seconds; 0 a round whose time runs
// out at once (in the next loop turn); below 0 a round without a limit that only finishRound
// ends. A start is ignored while any round is open and after the end. The completion callback
// is required (an empty one is an Error); its flag says the time ran out.
class IMasterController : public virtual ISlaveController {
public:
    using RoundCallback = std::function<void(bool timedOut)>;
    using DoubleRoundCallback = std::function<void(bool masterTimedOut, bool slaveTimedOut)>;

    virtual void startMasterRound(int32_t seconds, RoundCallback callback, Text roundId = {}) = 0;
    virtual void startSlaveRound(int32_t seconds, RoundCallback callback, Text roundId = {}) = 0;
    virtual void startDoubleRound(int32_t seconds, DoubleRoundCallback callback, Text roundId = {}) = 0;
    // "win", "lose" or "draw" seen from the master; any other text is refused (Error).
    virtual void commitGameResult(Text result) = 0;
};

}  // namespace kalvo::dualPlayerNextGen
