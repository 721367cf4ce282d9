#pragma once

namespace kalvo::dualPlayerNextGen {

// The master's record of a round both players play at once.
struct DoubleRoundFinishData {
    bool hasDoubleRoundMasterFinished = false;
    bool hasDoubleRoundMasterTimeout = false;
    bool hasDoubleRoundSlaveFinished = false;
    bool hasDoubleRoundSlaveTimeout = false;
};

}  // namespace kalvo::dualPlayerNextGen
