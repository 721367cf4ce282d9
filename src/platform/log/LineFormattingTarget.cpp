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

}  // namespace kalvo::platform
