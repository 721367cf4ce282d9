#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "runtime/logging/GreyLoggingTarget.h"
#include "runtime/logging/ILogService.h"

namespace kalvo::testing {

// Captures what reaches the server's log service.
class FakeLogService : public ILogService {
public:
    std::vector<ServerLogRecord> sent;
    std::function<void(const ServerLogRecord&)> onLog;
    void log(const ServerLogRecord& record) override {
        sent.push_back(record);
        if (onLog) onLog(record);
    }
};

// Every entry a target sees, as "LEVEL category message".
class RecordingTarget : public LogTarget {
public:
    std::vector<std::string> lines;
    void logEvent(const LogEntry& e) override {
        lines.push_back(std::string(platform::levelName(e.level)) + " " + std::string(e.category) + " " +
                        e.message.str());
    }
};

// The server log target as start-up configures it.
inline std::shared_ptr<GreyLoggingTarget> attachServerTarget(std::shared_ptr<GreyLoggingTarget> target) {
    target->setFilters({"com.kalvo*"});
    target->includeCategory = true;
    Log::instance().setTargetLevel(target, LogEventLevel::WARN);
    return target;
}

}  // namespace kalvo::testing
