#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/InteractiveObject.h"
#include "platform/display/TextFormat.h"
#include "platform/display/TextMeasurer.h"
#include "platform/display/TextStyleSheet.h"

namespace kalvo::platform {

class KeyboardEvent;

enum class TextFieldAutoSize { None, Left, Center, Right };
enum class TextFieldType { Dynamic, Input };

// A box of formatted text. Text is kept as UTF-16, so every index is a UTF-16 index.
// Metrics (textWidth, textHeight, lines) come from the runtime's TextMeasurer.
//
// While an input method composes text, the field shows it underlined in place of the
// selection; it joins the text only when committed (as text input). The layout (metrics,
// lines, displayedText) is of the text as shown, composition included.
//
// htmlText understands a small subset: <b>, <i>, <u>, <font face size color>, <a href>,
// <p align>, <br>, and the entities &lt; &gt; &amp; &quot; &apos; &nbsp; &#N; &#xN;. Unknown
// tags are dropped, their text kept. A style sheet styles the links (a, a:link, a:hover,
// a:active); a click on a link to "event:" followed by a text dispatches "link" with that text.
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
    // The most characters the user can bring the text to; 0: no limit. Code is not limited.
    int maxChars() const { return maxChars_; }
    void setMaxChars(int n) { maxChars_ = std::max(0, n); }
    // The characters the user may enter: null, any; "", none. "A-Z" is a range, "^" switches
    // between allowing and excluding what follows (a leading one starts from everything
    // allowed), "\\" takes the next character as it is. A character that is refused but
    // whose other case is allowed enters in that case. Code is not restricted.
    const std::optional<Text>& restrict() const { return restrict_; }
    void setRestrict(std::optional<Text> r);
    // Whether the user may enter the code point c.
    bool restrictAllows(uint32_t c) const;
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
    // The text as drawn (bullets for a password field), composition included, and its runs.
    std::u16string displayedText() const;
    std::vector<Run> displayedRuns() const;
    // Bumped when the layout of the text may change (text, formats, or a box size the layout
    // depends on): layouts are cached against it.
    uint64_t layoutVersion() const { return layoutVersion_; }
    // Whether the box's width places the text (wrapping or an alignment other than left).
    bool layoutUsesWidth() const;
    // The measurer's layout of the text as it is now: null when none was kept or the layout
    // has changed since.
    TextMeasurer::CachedLayout* cachedLayout() const {
        return cachedLayoutVersion_ == layoutVersion_ ? cachedLayout_.get() : nullptr;
    }
    void setCachedLayout(std::unique_ptr<TextMeasurer::CachedLayout> layout) const {
        cachedLayout_ = std::move(layout);
        cachedLayoutVersion_ = layoutVersion_;
    }

    int selectionBeginIndex() const { return std::min(anchor_, caret_); }
    int selectionEndIndex() const { return std::max(anchor_, caret_); }
    int caretIndex() const { return caret_; }
    // The caret's box before index in this field's space as shown, scrolling applied (zero
    // wide, the line's height).
    Rectangle caretBounds(int index) const;
    // The caret index nearest a point of this field's space as shown.
    int caretIndexAtPoint(double x, double y) const;
    // The anchor stays at beginIndex, the caret goes to endIndex.
    void setSelection(int beginIndex, int endIndex);

    // Scrolling: scrollH in pixels, scrollV the first line shown (from 1). Both are held to
    // their maximum as the text changes. Changes dispatch "scroll".
    double scrollH() const;
    void setScrollH(double px);
    double maxScrollH() const;
    int scrollV() const;
    void setScrollV(int line);
    int maxScrollV() const;
    // Whether the wheel over the field scrolls it.
    bool mouseWheelEnabled() const { return mouseWheelEnabled_; }
    void setMouseWheelEnabled(bool v) { mouseWheelEnabled_ = v; }
    // The last line shown whole (at least scrollV).
    int bottomScrollV() const;
    // Where the text's top left is drawn in the field's space: inside the gutter, less the
    // scrolling.
    Point textOrigin() const;

    // Text being composed by an input method, and the cursor in it (code points, as input
    // methods count); empty text ends the composition.
    const std::u16string& composition() const { return composition_; }
    void setComposition(const Text& text, int cursor = -1);
    // Where the caret and the selection are drawn while the field has the focus, in the
    // field's space: no caret outside an input field or over a selection.
    std::optional<Rectangle> shownCaret() const;
    std::vector<Rectangle> selectionBoxes() const;
    bool hasFocus() const;

    const std::shared_ptr<const TextStyleSheet>& styleSheet() const { return styleSheet_; }
    void setStyleSheet(std::shared_ptr<const TextStyleSheet> sheet);
    // The character under a point of the field's space as shown; -1 for none.
    int getCharIndexAtPoint(double x, double y) const;

    // Default actions of the stage's keyboard routing while this field has the focus.
    bool focusable() const override { return type_ == TextFieldType::Input || selectable_; }
    void handleKeyDown(const KeyboardEvent& e);
    void handleTextInput(const Text& typed);
    // A press at a point of the field's space places the caret (shift: extends the
    // selection); a second press at the same caret place within the stage's double-click time
    // selects the word there. Moves with the button down extend the selection.
    void handleMouseDown(double x, double y, bool shift, double timeMs = 0);
    void handleMouseDrag(double x, double y);
    // The pointer over the field (links show their hover style), leaving it, and the
    // release of a press that began on it (over it or not).
    void handleMouseMove(double x, double y);
    void handleMouseOut();
    void handleMouseUp(double x, double y, bool over);
    bool pointerOverLink() const { return hoverLink_.first >= 0; }

    Rectangle contentBounds() const override { return {0, 0, width_, height_}; }

private:
    void changed();
    void applyAutoSize();
    void insertAtCaret(std::u16string s);
    void userEdit(int begin, int end, const std::u16string& s);
    void replaceRange(int begin, int end, const std::u16string& s, const TextFormat& fmt);
    void normaliseRuns();
    int clampIndex(int i) const { return std::max(0, std::min(i, length())); }
    bool composing() const { return !composition_.empty(); }
    // Text indices to and from the indices of the text as shown.
    int shownIndex(int textIndex) const;
    int textIndex(int shownIndex) const;
    // Unscrolled, in the shown text's indices.
    Rectangle caretAt(int shownIndex) const;
    int lineOfShown(int shownIndex) const;
    double lineTop(int line) const;
    void moveCaret(int to, bool extend);
    void scrollToCaret();
    void setScroll(double h, int v);
    std::u16string restricted(const std::u16string& s) const;
    int previousStop(int i, bool word) const;
    int nextStop(int i, bool word) const;
    int verticalMove(int lines) const;
    void copySelection() const;
    // The range of the link holding a text index: its neighbouring runs of the same URL.
    std::pair<int, int> linkAt(int index) const;
    void setLinkState(std::pair<int, int>& state, std::pair<int, int> link);
    void forgetLinks();
    // The runs with the style sheet's link styles.
    std::vector<Run> styledRuns() const;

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
    std::optional<Text> restrict_;
    // The parsed restriction: ranges in order, the last that holds a character decides.
    struct RestrictRange {
        uint32_t lo, hi;
        bool allow;
    };
    std::vector<RestrictRange> restrictRanges_;
    bool restrictDefault_ = true;
    double scrollH_ = 0;
    bool mouseWheelEnabled_ = true;
    int scrollV_ = 1;
    std::u16string composition_;
    std::shared_ptr<const TextStyleSheet> styleSheet_;
    std::pair<int, int> hoverLink_{-1, -1};
    std::pair<int, int> activeLink_{-1, -1};
    double lastPressMs_ = -1e18;
    int lastPressIndex_ = -1;
    int compositionCursor_ = 0;
    int anchor_ = 0;
    int caret_ = 0;
    uint64_t layoutVersion_ = 1;
    mutable uint64_t metricsVersion_ = 0;
    mutable TextLayoutMetrics metrics_;
    mutable uint64_t cachedLayoutVersion_ = 0;
    mutable std::unique_ptr<TextMeasurer::CachedLayout> cachedLayout_;
};

using TextFieldPtr = std::shared_ptr<TextField>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::TextField;
using platform::TextFieldAutoSize;
using platform::TextFieldPtr;
using platform::TextFieldType;
}  // namespace kalvo
