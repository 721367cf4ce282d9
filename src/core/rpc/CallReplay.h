#pragma once

#include <cstdint>

#include "core/rpc/CallRecord.h"
#include "platform/loop/PendingTimers.h"

namespace kalvo {

class RPCManagerBase;

// Sends a failed call again after a random 1000 to 2499 ms, with the body of its first sending,
// directly: past the host gate, the pause and the disabling. The replay continues the call under
// a new record that keeps the caller's responder, the stub and the count of temporary
// unavailability.
class CallReplayer {
public:
    explicit CallReplayer(RPCManagerBase& manager) : manager_(manager) {}

    // With forced, the channel in use fails over first (when it can).
    void replayCall(const CallRecordPtr& record, bool forced);
    // Replays scheduled since start; never reset.
    uint32_t globalReplayCountForErrorLogging() const { return globalReplayCountForErrorLogging_; }

private:
    void replayCallImpl(const CallRecordPtr& record, bool forced);

    RPCManagerBase& manager_;
    uint32_t globalReplayCountForErrorLogging_ = 0;
    platform::PendingTimers replays_;
};

}  // namespace kalvo
