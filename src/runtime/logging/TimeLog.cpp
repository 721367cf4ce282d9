/*
 * Turns a message and an optional tag into one timed line. Both log overloads end in write on the
 * runtime's instance, which stores the line while caching is on, tells the view, and traces it in
 * either case.
 */
#include "runtime/logging/TimeLog.h"

#include <cstdio>
#include <string>

#include "platform/log/Log.h"
#include "platform/loop/EventLoop.h"
#include "platform/value/ClassObject.h"
#include "platform/value/Coerce.h"
#include "platform/value/PerRuntime.h"

namespace kalvo {

TimeLog& TimeLog::instance() {
    return platform::perRuntime<TimeLog>();
}

std::string TimeLog::secondsSinceStart() {
    const int32_t ms = EventLoop::current().getTimer();
    char buffer[32];
    // Dividing by a double keeps the fraction: 1234 ms gives "1.2".
    std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(ms) / 1000.0);
    return buffer;
}

void TimeLog::log(std::string_view message, const Value& tag) {
    std::string text;
    // Class objects are tried first, so that they show their qualified name and not their general
    // text form.
    if (auto cls = tag.as<ClassObject>()) {
        text = std::string(cls->describedClass().qualifiedName());
    } else if (!tag.isNullish()) {
        text = toDisplayText(tag).str();
    }
    // A nullish tag leaves the text empty, and write then omits the brackets.
    instance().write(text, message);
}

void TimeLog::log(std::string_view message, const ClassInfo& tag) {
    instance().write(tag.qualifiedName(), message);
}

void TimeLog::write(std::string_view tag, std::string_view message) {
    std::string line;
    if (!tag.empty()) {
        line += "[";
        line += tag;
        line += "] ";
    }
    line += message;
    line += " at ";
    line += secondsSinceStart();
    const Text text(line);
    if (cacheEnabled_) {
        cached_.push_back(text);
        // The line is stored before the view is told, so an update that reads the cached messages
        // already finds it.
        if (auto view = ui_.lock()) view->update();
    }
    trace(text);
}

void TimeLog::disableCache() {
    auto& self = instance();
    self.cacheEnabled_ = false;
    self.cached_.clear();
    if (auto view = self.ui_.lock()) view->update();
}

}  // namespace kalvo
