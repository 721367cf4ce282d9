#pragma once

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/display/TextField.h"
#include "platform/display/TextMeasurer.h"

namespace kalvo::platform::testing {

// Fixed-width metrics: 7 units a character, 10 a line, lines broken only at "\n". Caret
// places come from the measurer's estimate over these metrics.
class FixedMeasurer : public TextMeasurer {
public:
    TextLayoutMetrics measure(const TextField& f) override {
        TextLayoutMetrics m;
        std::u16string s = f.displayedText();
        std::size_t start = 0;
        while (true) {
            auto end = s.find(u'\n', start);
            std::size_t n = (end == std::u16string::npos ? s.size() : end) - start;
            m.lines.push_back({0, 7.0 * double(n), 10, 8, 2, int(start), int(n)});
            m.textWidth = std::max(m.textWidth, 7.0 * double(n));
            m.textHeight += 10;
            if (end == std::u16string::npos) break;
            start = end + 1;
        }
        return m;
    }
    // The character under the point; -1 outside the text.
    int indexAtPoint(const TextField& f, double x, double y) override {
        const auto& lines = f.metrics().lines;
        const int line = int(std::floor((y - TextField::kGutter) / 10));
        const int chars = int(std::floor((x - TextField::kGutter) / 7));
        if (line < 0 || line >= int(lines.size()) || chars < 0 || chars >= lines[std::size_t(line)].length) return -1;
        return lines[std::size_t(line)].beginIndex + chars;
    }
};

}  // namespace kalvo::platform::testing
