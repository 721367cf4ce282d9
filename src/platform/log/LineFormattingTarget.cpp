/*
 * Builds one line of text per entry, and recognises by prefix the lines that report a warning or
 * worse.
 */
#include "platform/log/LineFormattingTarget.h"

namespace kalvo::platform {

std::string LineFormattingTarget::formatLine(const LogEntry& entry) const {
    std::string line;
    if (includeLevel) {
        line += levelName(entry.level);
        line += fieldSeparator;
    }
    if (includeCategory) {
        line += entry.category;
        line += fieldSeparator;
    }
    line += entry.message.view();
    return line;
}

bool LineFormattingTarget::isWarningOrWorse(std::string_view line) {
    // The trailing space is part of the match: "WARN x" counts, "WARNING x" does not.
    for (std::string_view prefix : {"WARN ", "ERROR ", "FATAL ", "Warning:", "Error:"})
        if (line.starts_with(prefix)) return true;
    return false;
}

}  // namespace kalvo::platform
