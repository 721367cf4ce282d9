#include "core/external/GoogleAnalytics.h"

#include "platform/log/Log.h"
#include "platform/value/Error.h"

namespace kalvo {

GoogleAnalytics::GoogleAnalytics(std::shared_ptr<AnalyticsEventSink> sink) {
    setSink(std::move(sink));
}

const ClassInfo& GoogleAnalytics::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.core.analytics::GoogleAnalytics",
         .base = &Object::classInfoStatic(),
         .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<GoogleAnalytics>()); }});
    return info;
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
