#include "core/logging/ServerLog.h"

#include <memory>

#include "platform/value/Runtime.h"

namespace kalvo {

ServerLog& ServerLog::instance() {
    return Runtime::current().lazy<ServerLog>([] { return std::make_shared<ServerLog>(); });
}

void ServerLog::send(ServerLogRecord record) {
    if (sink_) {
        sink_(record);
        return;
    }
    pending_.push_back(std::move(record));
}

void ServerLog::setSink(Sink sink) {
    sink_ = std::move(sink);
    if (!sink_) return;
    auto kept = std::move(pending_);
    pending_.clear();
    for (const auto& r : kept) sink_(r);
}

}  // namespace kalvo
