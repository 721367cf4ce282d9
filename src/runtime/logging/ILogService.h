#pragma once

#include "runtime/logging/ServerLogRecord.h"

namespace kalvo {

// Where server log records go: the "log" operation of the "EmailService" stub, sent without
// the remote-call fault handling and with a responder that drops result and fault alike.
// An implementation never throws and never logs about its own failures.
class ILogService {
public:
    virtual ~ILogService() = default;
    virtual void log(const ServerLogRecord& record) = 0;
};

}  // namespace kalvo
