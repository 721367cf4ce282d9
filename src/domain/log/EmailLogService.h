#pragma once

#include <memory>

#include "domain/services/IKalvoService.h"
#include "runtime/logging/ILogService.h"

namespace kalvo {

class EmailService;
class LogMessage;

// The server log target's log service: each record goes out as a LogMessage through the
// "log" operation of the EmailService stub, which sends it uninterceptably, with a responder
// that silently takes the reply and the fault. A record that cannot be sent is lost.
class EmailLogService final : public ILogService {
public:
    explicit EmailLogService(std::shared_ptr<EmailService> stub);
    // The log service over what the remote-call manager hands out for "EmailService"; null
    // when that is no EmailService stub.
    static std::shared_ptr<EmailLogService> forStub(const std::shared_ptr<IKalvoService>& stub);

    void log(const ServerLogRecord& record) override;

    // The wire record of a log record; its severity is a new enumeration value of the same text.
    static std::shared_ptr<LogMessage> toLogMessage(const ServerLogRecord& record);

private:
    std::shared_ptr<EmailService> stub_;
};

}  // namespace kalvo
