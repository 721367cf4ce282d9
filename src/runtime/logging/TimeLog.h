#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/value/ClassInfo.h"
#include "platform/value/Value.h"

namespace kalvo {

// A window that shows the timing lines (the GUI shell's time-log window while it is open).
class ITimeLogView {
public:
    virtual ~ITimeLogView() = default;
    virtual void update() = 0;
};

// The timing log of start-up milestones: each line carries the seconds since the client
// started, goes to the trace, and is kept for the time-log window until caching is switched off.
class TimeLog {
public:
    static TimeLog& instance();  // of the current runtime

    // "[tag] message at S.s": a class tag as "pkg::Class", a text as itself, another value as its text form.
    static void log(std::string_view message, const Value& tag = Value());
    static void log(std::string_view message, const ClassInfo& tag);
    // Turns caching off for good and empties the kept lines.
    static void disableCache();
    static const std::vector<Text>& cachedMessages() { return instance().cached_; }
    static bool cacheEnabled() { return instance().cacheEnabled_; }
    // The window is held weakly: a closed window that forgot to detach is simply not told.
    static void setUi(const std::shared_ptr<ITimeLogView>& view) { instance().ui_ = view; }
    static std::shared_ptr<ITimeLogView> ui() { return instance().ui_.lock(); }

    // The seconds since the client started, with one decimal.
    static std::string secondsSinceStart();

private:
    void write(std::string_view tag, std::string_view message);

    std::vector<Text> cached_;
    bool cacheEnabled_ = true;
    std::weak_ptr<ITimeLogView> ui_;
};

}  // namespace kalvo
