#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/log/LineFormattingTarget.h"
#include "runtime/logging/ILogService.h"
#include "runtime/logging/ServerLogRecord.h"

namespace kalvo {

// The server log target: turns warnings and errors of the client's own classes into server
// log records. Until the log service is known it holds the records back (the most recent
// 10), and hands them over, oldest first, when the service is set.
class GreyLoggingTarget : public LineFormattingTarget {
public:
    static constexpr std::size_t poolLimit = 10;

    const std::shared_ptr<ILogService>& logService() const { return logService_; }
    // Keeps the service (replacing an earlier one) and sends the held records; null changes nothing.
    void setLogService(std::shared_ptr<ILogService> service);

    void logEvent(const LogEntry& entry) override;
    // A record built by its caller (the runtime core's own failure reports): sent or held
    // like the records of log entries.
    void send(ServerLogRecord record);

    // The record an entry becomes, context lines included.
    ServerLogRecord makeRecord(const LogEntry& entry) const;
    const std::vector<ServerLogRecord>& pool() const { return pool_; }

    // The installed application's version for the records, or an empty text for none.
    void setRuntimeVersionSource(std::function<Text()> source) { runtimeVersion_ = std::move(source); }
    // Categories of the UI framework, whose entries never become records.
    std::vector<std::string> excludedCategoryPrefixes{"platform."};

    static constexpr std::string_view unknownUserLine = "user is yet unknown or was kicked";

protected:
    // The target writes nothing to the trace itself.
    void internalLog(const std::string&) override {}

private:
    void deliver(ServerLogRecord record);
    std::string contextLines() const;

    std::shared_ptr<ILogService> logService_;
    std::vector<ServerLogRecord> pool_;
    std::function<Text()> runtimeVersion_;
    // Set while a record is built or sent: whatever that logs is dropped, so logging never
    // feeds itself (the send path warns, the user context answers with a warning ...).
    bool busy_ = false;
};

}  // namespace kalvo
