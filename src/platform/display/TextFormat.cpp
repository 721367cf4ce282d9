/*
 * Combines text formats field by field, where an unset optional holds no value of its own. merge
 * lays one format over another, intersect narrows one to what it shares with another, and defaults
 * gives a base with every field set, so merging onto it leaves nothing unset. A field added to
 * TextFormat needs a line in each of these functions.
 */
#include "platform/display/TextFormat.h"

namespace kalvo::platform {

namespace {
template <class T>
void over(std::optional<T>& mine, const std::optional<T>& theirs) {
    if (theirs) mine = theirs;
}
template <class T>
void keepEqual(std::optional<T>& mine, const std::optional<T>& theirs) {
    // Unset against set counts as different: bold true against unset becomes unset, and a field
    // once unset stays so through later intersections.
    if (mine != theirs) mine.reset();
}
}  // namespace

void TextFormat::merge(const TextFormat& o) {
    over(font, o.font);
    over(size, o.size);
    over(color, o.color);
    over(bold, o.bold);
    over(italic, o.italic);
    over(underline, o.underline);
    over(align, o.align);
    over(leading, o.leading);
    over(letterSpacing, o.letterSpacing);
    over(url, o.url);
    over(leftMargin, o.leftMargin);
    over(rightMargin, o.rightMargin);
    over(indent, o.indent);
}

void TextFormat::intersect(const TextFormat& o) {
    keepEqual(font, o.font);
    keepEqual(size, o.size);
    keepEqual(color, o.color);
    keepEqual(bold, o.bold);
    keepEqual(italic, o.italic);
    keepEqual(underline, o.underline);
    keepEqual(align, o.align);
    keepEqual(leading, o.leading);
    keepEqual(letterSpacing, o.letterSpacing);
    keepEqual(url, o.url);
    keepEqual(leftMargin, o.leftMargin);
    keepEqual(rightMargin, o.rightMargin);
    keepEqual(indent, o.indent);
}

TextFormat TextFormat::defaults() {
    TextFormat f;
    f.font = Text("Times New Roman");
    f.size = 12;
    f.color = 0;
    f.bold = false;
    f.italic = false;
    f.underline = false;
    f.align = TextFormatAlign::Left;
    f.leading = 0;
    f.letterSpacing = 0;
    f.url = Text("");
    f.leftMargin = 0;
    f.rightMargin = 0;
    f.indent = 0;
    return f;
}

}  // namespace kalvo::platform
