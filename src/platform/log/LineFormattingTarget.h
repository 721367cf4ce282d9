#pragma once

#include <string>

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

protected:
    // Where the formatted line goes.
    virtual void internalLog(const std::string& line) = 0;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::LineFormattingTarget;
}  // namespace kalvo
