#pragma once

#include <string>
#include <vector>

#include "platform/display/InteractiveObject.h"
#include "platform/display/TextFormat.h"
#include "platform/display/TextMeasurer.h"

namespace kalvo::platform {

class KeyboardEvent;

enum class TextFieldAutoSize { None, Left, Center, Right };
enum class TextFieldType { Dynamic, Input };

// A box of formatted text. Text is kept as UTF-16, so every index is a UTF-16 index.
// Metrics (textWidth, textHeight, lines) come from the runtime's TextMeasurer.
//
// htmlText understands a small subset: <b>, <i>, <u>, <font face size color>, <a href>,
// <p align>, <br>, and the entities &lt; &gt; &amp; &quot; &apos; &nbsp; &#N; &#xN;. Unknown
// tags are dropped, their text kept.
class TextField : public InteractiveObject {
public:
    // The field box keeps a 2-pixel gutter around the text.
    static constexpr double kGutter = 2;

    struct Run {
        int begin;
        int end;
        TextFormat format;  // every field set
    };

    TextField();

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text text() const;
    void setText(const Text& t);
    Text htmlText() const;
    void setHtmlText(const Text& html);
    void appendText(const Text& t);
    void replaceText(int beginIndex, int endIndex, const Text& t);
    void replaceSelectedText(const Text& t);
    int length() const { return static_cast<int>(text_.size()); }
    const std::u16string& utf16() const { return text_; }
    // Runs covering the text in order, each with a full format.
    const std::vector<Run>& runs() const { return runs_; }

    const TextFormat& defaultTextFormat() const { return defaultFormat_; }
    void setDefaultTextFormat(const TextFormat& f);
    // -1 for begin/end: the whole text.
    void setTextFormat(const TextFormat& f, int beginIndex = -1, int endIndex = -1);
    TextFormat getTextFormat(int beginIndex = -1, int endIndex = -1) const;
    uint32_t textColor() const { return *defaultFormat_.color; }
    void setTextColor(uint32_t c);

    double fieldWidth() const { return width_; }
    double fieldHeight() const { return height_; }
    // The box size (not a scale, unlike other display objects).
    void setFieldSize(double w, double h);

    TextFieldAutoSize autoSize() const { return autoSize_; }
    void setAutoSize(TextFieldAutoSize a);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool v);
    bool multiline() const { return multiline_; }
    void setMultiline(bool v) { multiline_ = v; }
    TextFieldType type() const { return type_; }
    void setType(TextFieldType t) { type_ = t; }
    bool selectable() const { return selectable_; }
    void setSelectable(bool v) { selectable_ = v; }
    int maxChars() const { return maxChars_; }
    void setMaxChars(int n) { maxChars_ = n; }
    bool displayAsPassword() const { return displayAsPassword_; }
    void setDisplayAsPassword(bool v);
    bool border() const { return border_; }
    void setBorder(bool v) { border_ = v; }
    uint32_t borderColor() const { return borderColor_; }
    void setBorderColor(uint32_t c) { borderColor_ = c & 0xFFFFFF; }
    bool background() const { return background_; }
    void setBackground(bool v) { background_ = v; }
    uint32_t backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(uint32_t c) { backgroundColor_ = c & 0xFFFFFF; }

    // Metrics of the laid-out text.
    double textWidth() const { return metrics().textWidth; }
    double textHeight() const { return metrics().textHeight; }
    int numLines() const { return static_cast<int>(metrics().lines.size()); }
    TextLineMetrics getLineMetrics(int line) const;
    const TextLayoutMetrics& metrics() const;
    // The text as drawn (bullets for a password field).
    std::u16string displayedText() const;
    // Bumped when text, format or box change: layouts are cached against it.
    uint64_t layoutVersion() const { return layoutVersion_; }

    int selectionBeginIndex() const { return std::min(anchor_, caret_); }
    int selectionEndIndex() const { return std::max(anchor_, caret_); }
    int caretIndex() const { return caret_; }
    // The caret's box before index in this field's space (zero wide, the line's height).
    Rectangle caretBounds(int index) const;
    void setSelection(int beginIndex, int endIndex);

    // Default actions of the stage's keyboard routing while this field has the focus.
    bool focusable() const override { return type_ == TextFieldType::Input || selectable_; }
    void handleKeyDown(const KeyboardEvent& e);
    void handleTextInput(const Text& typed);

    Rectangle contentBounds() const override { return {0, 0, width_, height_}; }

private:
    void changed();
    void applyAutoSize();
    void insertAtCaret(std::u16string s);
    void userEdit(int begin, int end, const std::u16string& s);
    void replaceRange(int begin, int end, const std::u16string& s, const TextFormat& fmt);
    void normaliseRuns();
    int clampIndex(int i) const { return std::max(0, std::min(i, length())); }

    std::u16string text_;
    std::vector<Run> runs_;
    TextFormat defaultFormat_ = TextFormat::defaults();
    double width_ = 100;
    double height_ = 100;
    TextFieldAutoSize autoSize_ = TextFieldAutoSize::None;
    TextFieldType type_ = TextFieldType::Dynamic;
    bool wordWrap_ = false;
    bool multiline_ = false;
    bool selectable_ = true;
    bool displayAsPassword_ = false;
    bool border_ = false;
    bool background_ = false;
    uint32_t borderColor_ = 0;
    uint32_t backgroundColor_ = 0xFFFFFF;
    int maxChars_ = 0;
    int anchor_ = 0;
    int caret_ = 0;
    uint64_t layoutVersion_ = 1;
    mutable uint64_t metricsVersion_ = 0;
    mutable TextLayoutMetrics metrics_;
};

using TextFieldPtr = std::shared_ptr<TextField>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::TextField;
using platform::TextFieldAutoSize;
using platform::TextFieldPtr;
using platform::TextFieldType;
}  // namespace kalvo
