#include "domain/log/EmailLogService.h"

#include "domain/Log.gen.h"
#include "domain/services/Services.gen.h"
#include "platform/log/Swallow.h"

namespace kalvo {

EmailLogService::EmailLogService(std::shared_ptr<EmailService> stub) : stub_(std::move(stub)) {}

std::shared_ptr<EmailLogService> EmailLogService::forStub(const std::shared_ptr<IKalvoService>& stub) {
    auto email = std::dynamic_pointer_cast<EmailService>(stub);
    return email ? std::make_shared<EmailLogService>(std::move(email)) : nullptr;
}

std::shared_ptr<LogMessage> EmailLogService::toLogMessage(const ServerLogRecord& record) {
    auto message = std::make_shared<LogMessage>();
    message->setShortMessage(record.shortMessage);
    message->setMessage(record.message);
    message->setFaultCode(record.faultCode);
    // A value of its own, never the shared constant: whoever holds the record may change it.
    message->setLogSeverity(std::make_shared<LogSeverity>(record.logSeverity));
    return message;
}

void EmailLogService::log(const ServerLogRecord& record) {
    if (!stub_) return;
    try {
        stub_->log(makeResponder(nullptr, nullptr), toLogMessage(record));
    } catch (...) {
        // Fire and forget: logging never fails the code that logs.
        swallow("com.kalvo.domain.log.EmailLogService", "a log record was not mailed");
    }
}

}  // namespace kalvo
