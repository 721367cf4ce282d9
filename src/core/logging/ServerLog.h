#pragma once

#include <functional>
#include <vector>

#include "platform/value/Value.h"

namespace kalvo {

// One record for the server's log service: what the runtime core reports about its own
// failures. The remote-call layer connects the sink to the log operation of "EmailService";
// until then records are kept, so none is lost.
struct ServerLogRecord {
    Text shortMessage;
    Text message;
    Text faultCode;
    Text logSeverity;  // "Critical", "Error", "Warning" or "Notice"
};

class ServerLog {
public:
    using Sink = std::function<void(const ServerLogRecord&)>;
    static ServerLog& instance();  // of the current runtime

    void send(ServerLogRecord record);
    // Connecting a sink hands it the records kept so far, oldest first.
    void setSink(Sink sink);
    const std::vector<ServerLogRecord>& pending() const { return pending_; }

private:
    Sink sink_;
    std::vector<ServerLogRecord> pending_;
};

}  // namespace kalvo
