#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "platform/log/LineFormattingTarget.h"

namespace kalvo::app {

// The developer trace of a whole client under test: lines at WARNING and above are shown as they
// come, the rest are held, and the last kKept lines of every level are kept so that a failing case
// can show what led up to its failure without a passing case printing its whole run.
class ClientLogTail {
public:
    static constexpr std::size_t kKept = 40;

    // Keeps the line; true when it is to be shown now.
    bool add(std::string line) {
        const bool show = platform::LineFormattingTarget::isWarningOrWorse(line);
        lines_.push_back(std::move(line));
        if (lines_.size() > kKept) lines_.pop_front();
        return show;
    }

    // The kept lines, oldest first, one a line.
    std::string lastLines() const {
        std::string out;
        for (const auto& line : lines_) out += line + "\n";
        return out;
    }

private:
    std::deque<std::string> lines_;
};

}  // namespace kalvo::app
