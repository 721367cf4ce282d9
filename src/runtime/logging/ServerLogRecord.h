#pragma once

#include "platform/value/Value.h"

namespace kalvo {

// One record for the server's log service, field for field what the wire's LogMessage
// carries; the remote-call layer turns it into that message when it sends it.
struct ServerLogRecord {
    Text shortMessage;
    Text message;
    Text faultCode;
    Text logSeverity;  // "Critical", "Error", "Warning" or "Notice"
};

}  // namespace kalvo
