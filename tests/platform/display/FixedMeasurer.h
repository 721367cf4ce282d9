#pragma once

#include <algorithm>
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
    int indexAtPoint(const TextField&, double, double) override { return -1; }
};

}  // namespace kalvo::platform::testing
