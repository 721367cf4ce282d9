#include "runtime/logging/GreyLoggingTarget.h"

#include <nlohmann/json.hpp>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "platform/log/Swallow.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

namespace {

class BusyScope {
public:
    explicit BusyScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyScope() { flag_ = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& flag_;
};

Text severityOf(LogEventLevel level) {
    switch (level) {
        case LogEventLevel::WARN:
            return Text("Warning");
        case LogEventLevel::ERROR:
            return Text("Error");
        case LogEventLevel::FATAL:
            return Text("Critical");
        default:
            return Text("Notice");
    }
}

// The first n UTF-16 units of a UTF-8 text, never splitting a character.
std::string_view firstUtf16Units(std::string_view s, std::size_t n) {
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
        const std::size_t width = len == 4 ? 2 : 1;
        if (units + width > n) break;
        units += width;
        i = std::min(s.size(), i + len);
    }
    return s.substr(0, i);
}

Text faultCodeOf(std::string_view tokenJson) {
    // A broken token must not make the caller's log call fail: it just carries no code.
    auto token = nlohmann::json::parse(tokenJson, nullptr, false);
    if (token.is_discarded() || !token.is_object()) return Text("");
    auto it = token.find("faultCode");
    if (it == token.end() || it->is_null()) return Text("");
    if (it->is_string()) return Text(it->get<std::string>());
    return Text(it->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace

void GreyLoggingTarget::setLogService(std::shared_ptr<ILogService> service) {
    if (!service) return;
    logService_ = std::move(service);
    auto held = std::move(pool_);
    pool_.clear();
    for (auto& record : held) deliver(std::move(record));
}

void GreyLoggingTarget::logEvent(const LogEntry& entry) {
    if (busy_) return;
    if (static_cast<int>(entry.level) < static_cast<int>(LogEventLevel::WARN)) return;
    for (const auto& prefix : excludedCategoryPrefixes)
        if (entry.category.starts_with(prefix)) return;
    ServerLogRecord record;
    {
        BusyScope scope(busy_);
        record = makeRecord(entry);
    }
    deliver(std::move(record));
}

void GreyLoggingTarget::send(ServerLogRecord record) {
    if (busy_) return;
    // Records built by callers may quote values the framework has not seen yet.
    auto& log = Log::instance();
    record.shortMessage = log.scrub(record.shortMessage);
    record.message = log.scrub(record.message);
    deliver(std::move(record));
}

void GreyLoggingTarget::deliver(ServerLogRecord record) {
    if (!logService_) {
        if (pool_.size() >= poolLimit) pool_.erase(pool_.begin());
        pool_.push_back(std::move(record));
        return;
    }
    if (busy_) return;
    BusyScope scope(busy_);
    auto service = logService_;  // a send may replace the service
    try {
        service->log(record);
    } catch (...) {
        // Fire and forget: a failed send is neither retried nor reported to the server.
        swallow("com.kalvo.core.logging.GreyLoggingTarget", "a log record was not sent");
    }
}

ServerLogRecord GreyLoggingTarget::makeRecord(const LogEntry& entry) const {
    const std::string_view formatted = entry.message.view();
    std::string_view text = formatted;
    Text faultCode("");
    if (auto at = formatted.find("${"); at != std::string_view::npos) {
        text = formatted.substr(0, at);
        faultCode = faultCodeOf(formatted.substr(at + 1));
    }
    std::string message;
    if (includeCategory) {
        message += entry.category;
        message += fieldSeparator;
    }
    message += text;
    message += contextLines();
    return {Text(firstUtf16Units(text, 100)), Text(message), faultCode, severityOf(entry.level)};
}

std::string GreyLoggingTarget::contextLines() const {
    std::string lines;
    bool known = false;
    if (auto user = Contexts::available(contexts::User)) {
        try {
            // Before sign-on there is no user data yet: the record says so instead of failing.
            if (auto authUser = user->as<IUserHost>().authUser()) {
                std::string found = "\ncurrentRoom: " + authUser->currentRoom().str();
                found += "\ncurrentWorld: " + std::to_string(authUser->currentWorld());
                found += "\ncurrentDomain: " + std::to_string(authUser->currentDomain());
                lines += found;
                known = true;
            }
        } catch (...) {
            swallow("com.kalvo.core.logging.GreyLoggingTarget",
                    "a user context that cannot answer is as good as none for the record");
        }
    }
    if (!known) {
        lines += "\n";
        lines += unknownUserLine;
    }
    if (runtimeVersion_) {
        const Text version = runtimeVersion_();
        if (!version.empty()) lines += "\nruntimeVersion: " + version.str();
    }
    return lines;
}

}  // namespace kalvo
