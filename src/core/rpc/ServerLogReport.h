#pragma once

#include <string>

#include "core/rpc/CallRecord.h"
#include "platform/remoting/FaultEvent.h"

namespace kalvo {

class RPCManagerBase;

// The two entries the manager writes to the server log about failing HTTP calls, sent with the
// log operation of "EmailService". An entry that cannot be built or sent is left out (and the
// reason logged here): reporting never changes what happens to the call.
class ServerLogReporter {
public:
    enum class Kind { FailsAfterReplay, ChannelCallFailed };

    explicit ServerLogReporter(RPCManagerBase& manager) : manager_(manager) {}

    void send(Kind kind, const platform::FaultEventPtr& event, const CallRecordPtr& record);
    // What the client runs on, as a reader of the server log needs it to place a report.
    static std::string capabilityString();

private:
    RPCManagerBase& manager_;
};

}  // namespace kalvo
