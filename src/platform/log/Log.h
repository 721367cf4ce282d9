#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/util/Listeners.h"
#include "platform/value/Value.h"

namespace kalvo::platform {

// Levels of the logging framework, lowest first.
enum class LogEventLevel : int { ALL = 0, DEBUG = 2, INFO = 4, WARN = 6, ERROR = 8, FATAL = 1000 };

std::string_view levelName(LogEventLevel level);

struct LogEntry {
    LogEventLevel level;
    std::string_view category;
    const Text& message;  // parameters already replaced
};

// A target sees entries of the categories its filters match, at or above its level.
// Filters: an exact category, or a prefix ending in "*" ("com.kalvo.*", "com.kalvo*", "*").
class LogTarget {
public:
    virtual ~LogTarget() = default;
    void setFilters(std::vector<std::string> filters) { filters_ = std::move(filters); }
    const std::vector<std::string>& filters() const { return filters_; }
    void setLevel(LogEventLevel level) { level_ = level; }
    LogEventLevel level() const { return level_; }
    bool accepts(LogEventLevel level, std::string_view category) const;
    virtual void logEvent(const LogEntry& entry) = 0;

private:
    std::vector<std::string> filters_{"*"};
    LogEventLevel level_ = LogEventLevel::ALL;
};

class Logger {
public:
    explicit Logger(Text category) : category_(std::move(category)) {}
    const Text& category() const { return category_; }

    void log(LogEventLevel level, std::string_view message, std::initializer_list<Value> params = {}) const;
    void debug(std::string_view m, std::initializer_list<Value> p = {}) const { log(LogEventLevel::DEBUG, m, p); }
    void info(std::string_view m, std::initializer_list<Value> p = {}) const { log(LogEventLevel::INFO, m, p); }
    void warn(std::string_view m, std::initializer_list<Value> p = {}) const { log(LogEventLevel::WARN, m, p); }
    void error(std::string_view m, std::initializer_list<Value> p = {}) const { log(LogEventLevel::ERROR, m, p); }
    void fatal(std::string_view m, std::initializer_list<Value> p = {}) const { log(LogEventLevel::FATAL, m, p); }
    // The same with parameters held elsewhere (a caller that adds one of its own).
    void logArgs(LogEventLevel level, std::string_view message, Args params) const;

private:
    Text category_;
};

// Replaces "{0}", "{1}", ... by the text form of the parameter at that position.
Text formatLogMessage(std::string_view message, std::initializer_list<Value> params);
Text formatLogArgs(std::string_view message, Args params);

// The logging framework of one runtime: category loggers, targets, and the developer trace
// output (the lines a developer reads on the terminal).
class Log {
public:
    Log();
    static Log& instance();  // of the current runtime

    std::shared_ptr<Logger> getLogger(std::string_view category);
    // A target takes part from the moment it is added; the same target is added once.
    void addTarget(std::shared_ptr<LogTarget> target);
    void removeTarget(const LogTarget& target);
    // Sets the target's minimum level and, with that, makes it take part.
    void setTargetLevel(const std::shared_ptr<LogTarget>& target, LogEventLevel level);
    void dispatch(LogEventLevel level, std::string_view category, const Text& message);

    // Developer trace: listeners see each line; without listeners it goes to stderr.
    void trace(const Text& line);
    [[nodiscard]] Subscription onTrace(std::function<void(const Text&)> listener);

    // Secrets of the session (access code, sign-on token, passwords) under a name: every
    // occurrence is masked in entries and trace lines before anyone sees them. Setting a name
    // again replaces its value; an empty value forgets it.
    void setSecret(std::string_view name, std::string_view value);
    Text scrub(const Text& text) const;
    static constexpr std::string_view secretMask = "********";

private:
    std::unordered_map<std::string, std::shared_ptr<Logger>> loggers_;
    std::vector<std::shared_ptr<LogTarget>> targets_;
    Listeners<const Text&> traceListeners_;
    int dispatchDepth_ = 0;
    std::vector<std::pair<std::string, std::string>> secrets_;
};

// The developer trace of the current runtime.
void trace(const Text& line);

}  // namespace kalvo::platform

namespace kalvo {
using platform::Log;
using platform::LogEntry;
using platform::LogEventLevel;
using platform::Logger;
using platform::LogTarget;
using platform::trace;
}  // namespace kalvo
