#pragma once

#include <memory>
#include <vector>

#include "runtime/logging/GreyLoggingTarget.h"
#include "runtime/logging/ServerLogRecord.h"

namespace kalvo {

// The runtime's one server log target and the way to it for code that builds its own
// records. Start-up configures the target (filters, level) and attaches it to the logging
// framework; the remote-call layer sets its log service.
class ServerLog {
public:
    ServerLog() : target_(std::make_shared<GreyLoggingTarget>()) {}
    static ServerLog& instance();  // of the current runtime

    const std::shared_ptr<GreyLoggingTarget>& target() const { return target_; }
    void send(ServerLogRecord record) { target_->send(std::move(record)); }
    void setLogService(std::shared_ptr<ILogService> service) { target_->setLogService(std::move(service)); }
    // The records held back while there is no log service, oldest first.
    const std::vector<ServerLogRecord>& pending() const { return target_->pool(); }

private:
    std::shared_ptr<GreyLoggingTarget> target_;
};

}  // namespace kalvo
