#pragma once

#include <string>
#include <string_view>

#include "platform/log/Log.h"

namespace kalvo::platform {

// A target that writes each entry as one line of text: optionally the level and the category,
// then the message, joined by the field separator.
class LineFormattingTarget : public LogTarget {
public:
    bool includeLevel = false;
    bool includeCategory = false;
    std::string fieldSeparator = " ";

    void logEvent(const LogEntry& entry) override { internalLog(formatLine(entry)); }
    std::string formatLine(const LogEntry& entry) const;

    // Whether a developer trace line tells of a warning or an error: a line written with its
    // level first ("WARN com.kalvo... message"), or one traced as "Warning: ..." or "Error: ...".
    static bool isWarningOrWorse(std::string_view line);

protected:
    // Where the formatted line goes.
    virtual void internalLog(const std::string& line) = 0;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::LineFormattingTarget;
}  // namespace kalvo
