#pragma once

#include <memory>

#include "core/logging/ILogService.h"

namespace kalvo {

class IRPCManager;

// The server log's way out: each record becomes a LogMessage for the operation "log" of
// "EmailService", sent without the fault handling and with a responder that drops the answer.
class RPCLogService : public ILogService {
public:
    explicit RPCLogService(std::weak_ptr<IRPCManager> manager) : manager_(std::move(manager)) {}
    void log(const ServerLogRecord& record) override;

private:
    std::weak_ptr<IRPCManager> manager_;
};

}  // namespace kalvo
