#pragma once

#include "core/adapter/IKalvoLogger.h"

namespace kalvo::cliplib {

// Writes each entry as one line of the developer trace: "[LEVEL] category message".
class TraceLogger : public IKalvoLogger {
public:
    static constexpr int FATAL = 1000;
    static constexpr int ERROR = 8;
    static constexpr int WARN = 6;
    static constexpr int INFO = 4;
    static constexpr int DEBUG = 2;
    static constexpr int ALL = 0;

    explicit TraceLogger(Text category);

    Text category() const override { return category_; }
    void log(int level, const Text& message, Args values = {}) override;
    void debug(const Text& message, Args values = {}) override { log(DEBUG, message, values); }
    void info(const Text& message, Args values = {}) override { log(INFO, message, values); }
    void warn(const Text& message, Args values = {}) override { log(WARN, message, values); }
    void error(const Text& message, Args values = {}) override { log(ERROR, message, values); }
    void fatal(const Text& message, Args values = {}) override { log(FATAL, message, values); }
    // The fault code is not part of a trace line.
    void warnWithFault(const Text& message, const Text&, Args values = {}) override { log(WARN, message, values); }
    void errorWithFault(const Text& message, const Text&, Args values = {}) override { log(ERROR, message, values); }
    void fatalWithFault(const Text& message, const Text&, Args values = {}) override { log(FATAL, message, values); }

    // "INFO", "WARN", "ERROR", "FATAL"; every other number "DEBUG".
    static Text logLevelToLevelValue(int level);
    // Fills "{0}", "{1}" ... with the text forms of the values; one array value stands for its
    // elements. A placeholder without a value stays; an absent text gives "".
    static Text substitute(const Text& text, Args values);

protected:
    // The same, the values taken as given (a single array is one value).
    static Text substituteEach(const Text& text, Args values);

private:
    Text category_;
};

}  // namespace kalvo::cliplib
