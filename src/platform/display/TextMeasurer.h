#pragma once

#include <memory>
#include <vector>

#include "platform/geom/Rectangle.h"

namespace kalvo::platform {

class TextField;

struct TextLineMetrics {
    double x = 0;  // left edge of the line's text inside the field's gutter
    double width = 0;
    double height = 0;
    double ascent = 0;
    double descent = 0;
    int beginIndex = 0;  // UTF-16 index of the line's first character
    int length = 0;
};

struct TextLayoutMetrics {
    double textWidth = 0;
    double textHeight = 0;
    std::vector<TextLineMetrics> lines;
};

// Lays out a text field's text and reports its metrics. The renderer installs the real one in
// the Runtime (Runtime::instance<TextMeasurer>()); without one a text field estimates.
class TextMeasurer {
public:
    // What a measurer keeps of the layout it made of a field's text: the field holds it until
    // its layout changes, so that measuring and drawing lay the same text out once.
    struct CachedLayout {
        virtual ~CachedLayout() = default;
    };

    virtual ~TextMeasurer() = default;
    virtual TextLayoutMetrics measure(const TextField& field) = 0;
    // The UTF-16 index of the character nearest a point of the field's space; -1 for none.
    virtual int indexAtPoint(const TextField& field, double x, double y) = 0;
    // Indices below are of the text as shown (TextField::displayedText). The caret's box before
    // the UTF-16 index, in the field's space, unscrolled: zero wide, as tall as its line.
    // Without a better answer, places are read from the line metrics as if the line's
    // characters were equally wide.
    virtual Rectangle caretRect(const TextField& field, int index) { return estimateCaret(field, index); }
    // The caret index nearest a point of the field's space, unscrolled: before or after the
    // character under it, whichever edge is nearer; the line's end beyond it.
    virtual int caretIndexAt(const TextField& field, double x, double y) { return estimateCaretIndex(field, x, y); }
    static Rectangle estimateCaret(const TextField& field, int index);
    static int estimateCaretIndex(const TextField& field, double x, double y);
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::TextLayoutMetrics;
using platform::TextLineMetrics;
using platform::TextMeasurer;
}  // namespace kalvo
