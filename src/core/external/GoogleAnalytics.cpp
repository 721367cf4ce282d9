#include "core/external/GoogleAnalytics.h"

#include "platform/log/Log.h"
#include "platform/value/Error.h"

namespace kalvo {

GoogleAnalytics::GoogleAnalytics(std::shared_ptr<AnalyticsEventSink> sink) {
    setSink(std::move(sink));
}

void GoogleAnalytics::setSink(std::shared_ptr<AnalyticsEventSink> sink) {
    sink_ = sink ? std::move(sink) : std::make_shared<DroppingAnalyticsEventSink>();
}

void GoogleAnalytics::logEvent(Text category, Text action, Text label, Text value) {
    try {
        sink_->logEvent(category, action, label, value);
    } catch (const std::exception&) {
        platform::trace(Text("analytics event lost: " + platform::errorStackTrace(std::current_exception())));
    }
}

}  // namespace kalvo
