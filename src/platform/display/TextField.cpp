/*
 * Holds editable text as UTF-16 with a list of format runs, and turns keys, mouse presses and
 * typed text into edits, caret moves, scrolling and events. User edits pass through userEdit,
 * which applies the input limits, into replaceRange, which updates text, runs and selection
 * together. A change to the look goes through changed(), which raises layoutVersion_, so that
 * metrics() measures again when next asked. While text is being composed it is displayed in place
 * of the selection but kept out of text_; shownIndex and textIndex convert between the two index
 * spaces.
 */
#include "platform/display/TextField.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/display/Clipboard.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/Stage.h"
#include "platform/display/TextEvent.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace kalvo::platform {

namespace {

std::u16string toUtf16(const Text& t) {
    return t.toUtf16();
}
Text fromUtf16(const std::u16string& s) {
    return Text::fromUtf16(s);
}

// Folds ASCII letters under the default C locale. The cast to unsigned char matters: tolower has
// undefined behaviour for negative values, which bytes of UTF-8 sequences would be where char is
// signed.
std::string lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Appends cp as UTF-8. Zero, surrogates and values past U+10FFFF become U+FFFD, so the output
// stays valid UTF-8 with no embedded terminator. For example 0x20AC falls in the three-byte branch
// and gives E2 82 AC.
void appendCodePoint(std::string& out, uint32_t cp) {
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Replaces the named and numeric entities it knows. Anything else is kept as typed: the ampersand
// is copied alone and scanning goes on with the very next character, so "a & b;" comes out
// unchanged.
std::string decodeEntities(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        auto semi = s.find(';', i);
        // A semicolon further than ten characters away is not taken as this ampersand's end, which
        // leaves at most nine characters for the name.
        if (semi == std::string_view::npos || semi - i > 10) {
            out += '&';
            continue;
        }
        std::string name = lower(s.substr(i + 1, semi - i - 1));
        std::string rep;
        if (name == "lt")
            rep = "<";
        else if (name == "gt")
            rep = ">";
        else if (name == "amp")
            rep = "&";
        else if (name == "quot")
            rep = "\"";
        else if (name == "apos")
            rep = "'";
        else if (name == "nbsp")
            rep = "\xC2\xA0";
        else if (!name.empty() && name[0] == '#') {
            // The name is already in lower case, so "&#X41;" takes the hexadecimal path too: the
            // digits "41" are read in base 16 and give "A".
            bool hex = name.size() > 1 && name[1] == 'x';
            const char* digits = name.c_str() + (hex ? 2 : 1);
            char* end = nullptr;
            unsigned long cp = std::strtoul(digits, &end, hex ? 16 : 10);
            // The digits must be present and be used up to the end, otherwise rep stays empty and
            // the entity is kept as text. The cap of 0x110000 comes before the narrowing cast, so
            // a huge number cannot wrap round to a valid character; appendCodePoint turns it into
            // U+FFFD.
            if (end && *end == 0 && *digits) appendCodePoint(rep, static_cast<uint32_t>(std::min(cp, 0x110000ul)));
        }
        if (rep.empty()) {
            out += '&';
            continue;
        }
        out += rep;
        // Leaves i on the semicolon; the loop's own increment then steps past it.
        i = semi;
    }
    return out;
}

// Escapes for both element text and double-quoted attribute values, since htmlText() uses it for
// each. It works byte by byte, which is sound for UTF-8 because the escaped characters are ASCII
// and never occur inside a longer sequence.
std::string escapeHtml(std::string_view s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Attributes of a tag body such as `font face="a" size='12' color=#ff0000`.
std::vector<std::pair<std::string, std::string>> attributes(std::string_view body) {
    // The first loop skips the tag name. After that each round takes one name with an optional
    // value, in the order written, and duplicates are kept, so the caller's last assignment wins.
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t i = 0;
    while (i < body.size() && !std::isspace(static_cast<unsigned char>(body[i]))) ++i;
    while (i < body.size()) {
        while (i < body.size() && std::isspace(static_cast<unsigned char>(body[i]))) ++i;
        std::size_t nameStart = i;
        while (i < body.size() && body[i] != '=' && !std::isspace(static_cast<unsigned char>(body[i]))) ++i;
        std::string name = lower(body.substr(nameStart, i - nameStart));
        while (i < body.size() && std::isspace(static_cast<unsigned char>(body[i]))) ++i;
        std::string value;
        // An attribute without an equals sign gets an empty value. An equals sign with no name
        // before it is still consumed here, so the outer loop moves on, and the nameless pair is
        // dropped below.
        if (i < body.size() && body[i] == '=') {
            ++i;
            while (i < body.size() && std::isspace(static_cast<unsigned char>(body[i]))) ++i;
            if (i < body.size() && (body[i] == '"' || body[i] == '\'')) {
                char q = body[i++];
                std::size_t end = body.find(q, i);
                // An unclosed quote takes the rest of the body as its value. The index then ends
                // up one past the size, which the loop conditions, being less-than tests, accept.
                if (end == std::string_view::npos) end = body.size();
                value = decodeEntities(body.substr(i, end - i));
                i = end + 1;
            } else {
                std::size_t start = i;
                while (i < body.size() && !std::isspace(static_cast<unsigned char>(body[i]))) ++i;
                value = decodeEntities(body.substr(start, i - start));
            }
        }
        if (!name.empty()) out.emplace_back(std::move(name), std::move(value));
    }
    return out;
}

// Reads a hexadecimal color with an optional "#" or "0x" prefix. At most six digits are taken,
// which keeps the result within 24 bits, and a leftover character makes the whole value invalid.
// The digits form one plain number: "#F00" gives 0x000F00.
std::optional<uint32_t> parseColor(std::string_view v) {
    if (!v.empty() && v[0] == '#')
        v.remove_prefix(1);
    else if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X'))
        v.remove_prefix(2);
    if (v.empty() || v.size() > 6) return std::nullopt;
    char* end = nullptr;
    std::string s(v);
    unsigned long c = std::strtoul(s.c_str(), &end, 16);
    if (*end) return std::nullopt;
    return static_cast<uint32_t>(c);
}

struct HtmlResult {
    std::u16string text;
    std::vector<TextField::Run> runs;
};

// Walks the markup once with a stack of formats, where the top is the format for the text being
// read. The bottom entry holds the base format and is never popped. Text gathers in pending until
// a known tag is about to change the format; unknown tags are dropped without a flush, so the text
// around them stays in one run.
HtmlResult parseHtml(std::string_view html, const TextFormat& base) {
    HtmlResult r;
    std::vector<std::pair<std::string, TextFormat>> stack{{"", base}};
    std::string pending;
    auto flush = [&] {
        if (pending.empty()) return;
        // Entities are decoded only here, after the tags have been split off, so an escaped angle
        // bracket stays text and cannot start a tag.
        std::u16string piece = toUtf16(Text(decodeEntities(pending)));
        pending.clear();
        if (piece.empty()) return;
        int begin = static_cast<int>(r.text.size());
        r.text += piece;
        r.runs.push_back({begin, static_cast<int>(r.text.size()), stack.back().second});
    };
    auto newline = [&] { pending += '\n'; };
    bool paragraphOpen = false;
    for (std::size_t i = 0; i < html.size();) {
        if (html[i] != '<') {
            pending += html[i++];
            continue;
        }
        std::size_t close = html.find('>', i);
        if (close == std::string_view::npos) {
            // A "<" that is never closed is not a tag: the rest of the input is kept as text.
            pending += html.substr(i);
            break;
        }
        std::string_view body = html.substr(i + 1, close - i - 1);
        i = close + 1;
        bool closing = !body.empty() && body[0] == '/';
        if (closing) body.remove_prefix(1);
        std::size_t nameEnd = 0;
        while (nameEnd < body.size() && !std::isspace(static_cast<unsigned char>(body[nameEnd])) &&
               body[nameEnd] != '/')
            ++nameEnd;
        std::string name = lower(body.substr(0, nameEnd));
        if (name == "br") {
            newline();
            continue;
        }
        static const char* const kKnown[] = {"b", "i", "u", "font", "a", "p", "span", "textformat", "li"};
        if (std::find_if(std::begin(kKnown), std::end(kKnown), [&](const char* k) { return name == k; }) ==
            std::end(kKnown))
            continue;
        // Must come before the stack changes, because flush() gives the pending text the format on
        // top of the stack.
        flush();
        if (closing) {
            // Pops to the matching tag; a stray closing tag changes nothing.
            for (std::size_t k = stack.size(); k-- > 1;) {
                if (stack[k].first == name) {
                    // Cuts off the matching entry and everything opened inside it, so closing an
                    // outer tag also ends inner tags that were left open.
                    stack.resize(k);
                    break;
                }
            }
            if (name == "p") {
                // The break goes into pending after the paragraph's format is popped, so it takes
                // the enclosing format. Two paragraphs "a" and "b" give "a", a break, "b" and a
                // last break, which is removed at the end.
                newline();
                paragraphOpen = false;
            }
            continue;
        }
        if (name == "p" && paragraphOpen) newline();  // an unclosed paragraph ends at the next
        // Starts from a copy of the enclosing format, so nested tags add up: italic inside bold is
        // both.
        TextFormat f = stack.back().second;
        if (name == "b") f.bold = true;
        if (name == "i") f.italic = true;
        if (name == "u") f.underline = true;
        for (const auto& [key, value] : attributes(body)) {
            if (name == "font" && key == "face") f.font = Text(value);
            if (name == "font" && key == "size" && !value.empty()) {
                double v = std::atof(value.c_str());
                // A signed size is relative to the enclosing one: "+2" inside size 12 gives 14 and
                // "-2" gives 10. A result of zero or less is ignored and the enclosing size stays.
                if (value[0] == '+' || value[0] == '-') v += f.size.value_or(12);
                if (v > 0) f.size = v;
            }
            if (name == "font" && key == "color") {
                if (auto c = parseColor(value)) f.color = *c;
            }
            if (name == "a" && key == "href") f.url = Text(value);
            if (name == "p" && key == "align") {
                std::string a = lower(value);
                if (a == "center") f.align = TextFormatAlign::Center;
                if (a == "right") f.align = TextFormatAlign::Right;
                if (a == "left") f.align = TextFormatAlign::Left;
                if (a == "justify") f.align = TextFormatAlign::Justify;
            }
        }
        if (name == "p") paragraphOpen = true;
        // A self-closed tag has no content and no closing tag to come, so its format is not
        // pushed.
        if (!body.empty() && body.back() == '/') continue;  // self-closed
        stack.emplace_back(name, f);
    }
    flush();
    // A trailing paragraph break adds no empty line.
    if (!r.text.empty() && r.text.back() == u'\n') {
        r.text.pop_back();
        // The last run has to shrink with the text, since run ends may not pass the text's length.
        // A run that held just the break becomes empty and is removed.
        if (!r.runs.empty() && --r.runs.back().end == r.runs.back().begin) r.runs.pop_back();
    }
    return r;
}

// Rough metrics for when there is no measurer: lines are split at breaks only, with neither
// wrapping nor alignment, and the default format's size stands for all runs. At size 12 a line of
// ten characters is 72 wide and 13.8 high. It is called from metrics(), so it must not ask the
// field for its metrics, which would recurse.
TextLayoutMetrics estimate(const TextField& tf) {
    TextLayoutMetrics m;
    const std::u16string s = tf.displayedText();
    double size = tf.defaultTextFormat().size.value_or(12);
    std::size_t start = 0;
    while (true) {
        std::size_t end = s.find(u'\n', start);
        std::size_t n = (end == std::u16string::npos ? s.size() : end) - start;
        TextLineMetrics line;
        line.width = double(n) * size * 0.6;
        line.ascent = size * 0.9;
        line.descent = size * 0.25;
        line.height = line.ascent + line.descent;
        line.beginIndex = int(start);
        // The break counts as part of the line it ends, so the lines cover the text without gaps.
        // Text ending in a break yields a last line of length zero, and empty text yields a single
        // such line.
        line.length = int(n) + (end == std::u16string::npos ? 0 : 1);
        m.textWidth = std::max(m.textWidth, line.width);
        m.textHeight += line.height;
        m.lines.push_back(line);
        if (end == std::u16string::npos) break;
        start = end + 1;
    }
    return m;
}

}  // namespace

TextField::TextField() {
    setTabEnabled(false);
}

Text TextField::text() const {
    return fromUtf16(text_);
}

// Replaces the whole text in the default format and puts the caret at the end. The text is stored
// before the selection is set, because indices are clamped to the current length. No event is sent
// from here.
void TextField::setText(const Text& t) {
    forgetLinks();
    text_ = toUtf16(t);
    runs_.clear();
    if (!text_.empty()) runs_.push_back({0, length(), defaultFormat_});
    setSelection(length(), length());
    changed();
}

void TextField::setHtmlText(const Text& html) {
    forgetLinks();
    HtmlResult r = parseHtml(html.view(), defaultFormat_);
    text_ = std::move(r.text);
    runs_ = std::move(r.runs);
    normaliseRuns();
    setSelection(length(), length());
    changed();
}

// Writes each run as a paragraph of its own with its formatting nested inside. The optional fields
// of a run's format are read unchecked, so each run must carry a complete format: color, font,
// size, bold, italic, underline, url and align.
Text TextField::htmlText() const {
    std::string out;
    auto alignName = [](TextFormatAlign a) {
        switch (a) {
            case TextFormatAlign::Center:
                return "CENTER";
            case TextFormatAlign::Right:
                return "RIGHT";
            case TextFormatAlign::Justify:
                return "JUSTIFY";
            default:
                return "LEFT";
        }
    };
    // Exactly "#", six digits and the terminating zero; the mask to 24 bits keeps the number
    // within six digits.
    char color[8];
    for (const auto& run : runs_) {
        const TextFormat& f = run.format;
        std::snprintf(color, sizeof color, "#%06X", *f.color & 0xFFFFFF);
        std::string open = "<FONT FACE=\"" + escapeHtml(f.font->view()) + "\" SIZE=\"" +
                           std::to_string(static_cast<int>(*f.size)) + "\" COLOR=\"" + color + "\">";
        std::string close = "</FONT>";
        // Closing tags are put in front of those already there, so they come out in the reverse
        // order of the opening ones.
        if (*f.bold) open += "<B>", close = "</B>" + close;
        if (*f.italic) open += "<I>", close = "</I>" + close;
        if (*f.underline) open += "<U>", close = "</U>" + close;
        if (!f.url->empty()) open += "<A HREF=\"" + escapeHtml(f.url->view()) + "\">", close = "</A>" + close;
        std::string body =
            escapeHtml(fromUtf16(text_.substr(std::size_t(run.begin), std::size_t(run.end - run.begin))).view());
        std::string withBreaks;
        for (char c : body) withBreaks += c == '\n' ? std::string("<BR>") : std::string(1, c);
        out += "<P ALIGN=\"" + std::string(alignName(*f.align)) + "\">" + open + withBreaks + close + "</P>";
    }
    return Text(out);
}

// A caret at the old end stays where it was, before the appended text, because replaceRange moves
// only positions beyond the replaced range.
void TextField::appendText(const Text& t) {
    replaceRange(length(), length(), toUtf16(t), defaultFormat_);
}

// Accepts the two indices in either order and clamps them. The new text takes the default format,
// not that of the text it replaces, and the limits in userEdit do not apply.
void TextField::replaceText(int beginIndex, int endIndex, const Text& t) {
    int b = clampIndex(beginIndex), e = clampIndex(endIndex);
    if (e < b) std::swap(b, e);
    TextFormat fmt = defaultFormat_;
    replaceRange(b, e, toUtf16(t), fmt);
}

// Goes the way of a user edit: the length limit and the removal of line breaks apply and a change
// event is sent, but the restriction on characters is not consulted.
void TextField::replaceSelectedText(const Text& t) {
    insertAtCaret(toUtf16(t));
}

// The one place where part of the text is swapped out. It needs 0 <= b <= e <= length, which the
// callers ensure by clamping. Text, runs and selection must change together, since runs and
// selection are indices into the text. Neither scrolling nor the change event happens here;
// userEdit adds both.
void TextField::replaceRange(int b, int e, const std::u16string& s, const TextFormat& fmt) {
    forgetLinks();
    text_.replace(std::size_t(b), std::size_t(e - b), s);
    int delta = int(s.size()) - (e - b);
    std::vector<Run> next;
    for (const auto& r : runs_) {
        // Parts of runs before and after the replaced range survive, shifted.
        if (r.end <= b) {
            next.push_back(r);
        } else if (r.begin >= e) {
            next.push_back({r.begin + delta, r.end + delta, r.format});
        } else {
            // A run that spans the range leaves a piece on each side. Replacing 2 to 5 in a run 0
            // to 10 with one character gives delta -2 and the pieces 0 to 2 and 3 to 8, with the
            // new run 2 to 3 between them.
            if (r.begin < b) next.push_back({r.begin, b, r.format});
            if (r.end > e) next.push_back({e + delta, r.end + delta, r.format});
        }
    }
    if (!s.empty()) {
        next.push_back({b, b + int(s.size()), fmt});  // put in order by normaliseRuns
    }
    runs_ = std::move(next);
    normaliseRuns();
    // Positions after the range shift with the text; those inside it are held back to the end of
    // the new text. In the example of 2 to 5 replaced by one character, a caret at 8 goes to 6 and
    // one at 4 goes to 3.
    anchor_ = clampIndex(anchor_ > e ? anchor_ + delta : std::min(anchor_, b + int(s.size())));
    caret_ = clampIndex(caret_ > e ? caret_ + delta : std::min(caret_, b + int(s.size())));
    changed();
}

// Restores the order the other methods count on: runs sorted by start, none empty, and touching
// runs of equal format joined. Without the joining, typing would leave a new run for every
// character.
void TextField::normaliseRuns() {
    std::sort(runs_.begin(), runs_.end(), [](const Run& a, const Run& b) { return a.begin < b.begin; });
    std::vector<Run> merged;
    for (auto& r : runs_) {
        if (r.end <= r.begin) continue;
        if (!merged.empty() && merged.back().end == r.begin && merged.back().format == r.format) {
            merged.back().end = r.end;
        } else {
            merged.push_back(r);
        }
    }
    runs_ = std::move(merged);
}

// Affects text added later; existing runs keep their formats. The layout is still marked as
// changed, because the default size and alignment are read by the estimate and by
// layoutUsesWidth().
void TextField::setDefaultTextFormat(const TextFormat& f) {
    defaultFormat_.merge(f);
    changed();
}

// Negative indices choose the range: both negative means the whole text, and a start without an
// end means one character, so (3, -1) formats 3 to 4. An empty or reversed range does nothing.
void TextField::setTextFormat(const TextFormat& f, int beginIndex, int endIndex) {
    int b = beginIndex < 0 ? 0 : clampIndex(beginIndex);
    int e = endIndex < 0 ? (beginIndex < 0 ? length() : b + 1) : clampIndex(endIndex);
    if (e <= b) return;
    std::vector<Run> next;
    for (const auto& r : runs_) {
        int lo = std::max(r.begin, b), hi = std::min(r.end, e);
        if (hi <= lo) {
            next.push_back(r);
            continue;
        }
        // A run that is only partly covered is split, so the format reaches just the overlap: a
        // run 0 to 10 formatted from 3 to 5 becomes 0 to 3, 3 to 5 and 5 to 10.
        if (r.begin < lo) next.push_back({r.begin, lo, r.format});
        TextFormat changedFormat = r.format;
        changedFormat.merge(f);
        next.push_back({lo, hi, changedFormat});
        if (hi < r.end) next.push_back({hi, r.end, r.format});
    }
    runs_ = std::move(next);
    normaliseRuns();
    changed();
}

// Reads the range by the same rules for negative indices as setTextFormat. The first run that
// overlaps gives the result and each further one is intersected into it, so a mixed range may lack
// fields. Where no run overlaps, as in empty text, the default format is returned.
TextFormat TextField::getTextFormat(int beginIndex, int endIndex) const {
    int b = beginIndex < 0 ? 0 : clampIndex(beginIndex);
    int e = endIndex < 0 ? (beginIndex < 0 ? length() : b + 1) : clampIndex(endIndex);
    bool any = false;
    TextFormat out;
    for (const auto& r : runs_) {
        if (std::min(r.end, e) <= std::max(r.begin, b)) continue;
        if (!any) {
            out = r.format;
            any = true;
        } else {
            out.intersect(r.format);
        }
    }
    return any ? out : defaultFormat_;
}

void TextField::setTextColor(uint32_t c) {
    TextFormat f;
    f.color = c & 0xFFFFFF;
    defaultFormat_.merge(f);
    setTextFormat(f);
    // Needed for empty text, where setTextFormat returns before it marks any change although the
    // default format is now different.
    changed();
}

// Negative sizes become zero. A new layout is made only if the width changed and the layout
// depends on it; a new height alone never measures the text again. With automatic sizing on, both
// paths let the measured size override the one given here.
void TextField::setFieldSize(double w, double h) {
    w = std::max(0.0, w);
    h = std::max(0.0, h);
    if (w == width_ && h == height_) return;
    const bool relayout = w != width_ && layoutUsesWidth();
    width_ = w;
    height_ = h;
    if (relayout) {
        changed();
        return;
    }
    // Only the box changed: the text keeps its layout.
    applyAutoSize();
}

bool TextField::layoutUsesWidth() const {
    auto left = [](const TextFormat& f) { return f.align.value_or(TextFormatAlign::Left) == TextFormatAlign::Left; };
    // A style sheet may align its links: take it as using the width.
    if (wordWrap_ || !left(defaultFormat_) || (styleSheet_ && !styleSheet_->empty())) return true;
    return !std::all_of(runs_.begin(), runs_.end(), [&](const Run& r) { return left(r.format); });
}

void TextField::setAutoSize(TextFieldAutoSize a) {
    autoSize_ = a;
    changed();
}

void TextField::setWordWrap(bool v) {
    wordWrap_ = v;
    changed();
}

void TextField::setDisplayAsPassword(bool v) {
    displayAsPassword_ = v;
    changed();
}

std::u16string TextField::displayedText() const {
    // One asterisk for each UTF-16 unit, not for each character, so indices into the shown text
    // match those into the real text.
    std::u16string shown = displayAsPassword_ ? std::u16string(text_.size(), u'*') : text_;
    if (!composing()) return shown;
    const auto b = std::size_t(selectionBeginIndex()), e = std::size_t(selectionEndIndex());
    return shown.substr(0, b) + (displayAsPassword_ ? std::u16string(composition_.size(), u'*') : composition_) +
           shown.substr(e);
}

// Lays the style sheet over the link runs in a copy, so runs_ keeps the formats that were set and
// a new sheet starts from them again. The general link style goes first and the state's style over
// it; a pressed link wins over a hovered one.
std::vector<TextField::Run> TextField::styledRuns() const {
    if (!styleSheet_ || styleSheet_->empty()) return runs_;
    const TextFormat base = styleSheet_->transform("a");
    const TextFormat link = styleSheet_->transform("a:link"), hover = styleSheet_->transform("a:hover"),
                     active = styleSheet_->transform("a:active");
    auto within = [](const std::pair<int, int>& range, int i) { return i >= range.first && i < range.second; };
    std::vector<Run> out = runs_;
    for (auto& r : out) {
        if (r.format.url->empty()) continue;
        r.format.merge(base);
        // Testing just the run's start is enough, because linkAt() builds its ranges from whole
        // runs.
        r.format.merge(within(activeLink_, r.begin) ? active : within(hoverLink_, r.begin) ? hover : link);
    }
    return out;
}

// The runs that go with displayedText(): the selection is cut out and the composition put in its
// place. With selection 2 to 4 and a composition of 3, a run 0 to 10 becomes 0 to 2 and 5 to 11,
// and the composition fills 2 to 5.
std::vector<TextField::Run> TextField::displayedRuns() const {
    if (!composing()) return styledRuns();
    const int b = selectionBeginIndex(), e = selectionEndIndex(), n = int(composition_.size());
    std::vector<Run> out;
    for (const auto& r : styledRuns()) {
        if (r.begin < b) out.push_back({r.begin, std::min(r.end, b), r.format});
        if (r.end > e) out.push_back({std::max(r.begin, e) - e + b + n, r.end - e + b + n, r.format});
    }
    TextFormat composed = defaultFormat_;
    // The composition looks like the character before it, or at the start of the text like the
    // first one, and is underlined to set it apart from committed text.
    composed.merge(b > 0 ? getTextFormat(b - 1, b) : getTextFormat(b, b + 1));
    composed.underline = true;
    out.push_back({b, b + n, composed});
    std::sort(out.begin(), out.end(), [](const Run& x, const Run& y) { return x.begin < y.begin; });
    return out;
}

// Maps a text index to the displayed text. Indices inside the replaced selection have no place
// there and go to its start. With selection 2 to 4 and a composition of 3, text index 7 is shown
// at 8.
int TextField::shownIndex(int i) const {
    if (!composing() || i <= selectionBeginIndex()) return i;
    if (i < selectionEndIndex()) return selectionBeginIndex();
    return i - (selectionEndIndex() - selectionBeginIndex()) + int(composition_.size());
}

// The reverse of shownIndex: with the same numbers 8 maps back to 7, and 3 or 4, inside the
// composition, map to 2, the start of the selection.
int TextField::textIndex(int shown) const {
    const int b = selectionBeginIndex(), n = int(composition_.size());
    if (!composing() || shown <= b) return clampIndex(shown);
    if (shown < b + n) return b;
    return clampIndex(shown - n + (selectionEndIndex() - b));
}

// Measures only when layoutVersion_ has moved on since the last time, so several changes in a row
// cost one measurement if nobody asks in between. The reference is to the cached member, whose
// content is replaced by the next measurement.
const TextLayoutMetrics& TextField::metrics() const {
    if (metricsVersion_ != layoutVersion_) {
        Runtime* rt = Runtime::currentOrNull();
        TextMeasurer* m = rt ? rt->instance<TextMeasurer>() : nullptr;
        metrics_ = m ? m->measure(*this) : estimate(*this);
        metricsVersion_ = layoutVersion_;
    }
    return metrics_;
}

namespace {
// The characters of a line that take width: its break does not.
int charsShown(const std::u16string& t, const TextLineMetrics& l) {
    int n = l.length;
    if (n > 0 && l.beginIndex + n <= int(t.size())) {
        char16_t last = t[std::size_t(l.beginIndex + n - 1)];
        if (last == u'\n' || last == u'\r') --n;
    }
    return n;
}
}  // namespace

Rectangle TextMeasurer::estimateCaret(const TextField& field, int index) {
    const auto& lines = field.metrics().lines;
    const std::u16string t = field.displayedText();
    double top = TextField::kGutter;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TextLineMetrics& l = lines[i];
        // A line's own break belongs to it; the caret after it starts the next line.
        if (i + 1 == lines.size() || index < lines[i + 1].beginIndex) {
            const int shown = charsShown(t, l);
            // Clamped to the visible characters, so the line break adds no width.
            const int chars = std::max(0, std::min(index - l.beginIndex, shown));
            const double x = shown > 0 ? l.x + l.width * chars / shown : l.x;
            return {TextField::kGutter + x, top, 0, l.height};
        }
        top += l.height;
    }
    return {TextField::kGutter, TextField::kGutter, 0, field.defaultTextFormat().size.value_or(12)};
}

// Picks the character boundary nearest to the point, again assuming even widths. Points above the
// first line or below the last count as on that line, and points beyond a line's end give the
// position before its break.
int TextMeasurer::estimateCaretIndex(const TextField& field, double x, double y) {
    const auto& lines = field.metrics().lines;
    if (lines.empty()) return 0;
    const std::u16string t = field.displayedText();
    std::size_t i = 0;
    double bottom = TextField::kGutter + lines[0].height;
    while (i + 1 < lines.size() && y >= bottom) bottom += lines[++i].height;
    const TextLineMetrics& l = lines[i];
    const int shown = charsShown(t, l);
    if (shown <= 0 || l.width <= 0) return l.beginIndex;
    const double each = l.width / shown;
    // Adding one half before rounding down chooses the nearer side: with 7.2 for each character,
    // 10 goes to index 1 and 11 to index 2.
    const int chars = int(std::floor((x - TextField::kGutter - l.x) / each + 0.5));
    return l.beginIndex + std::max(0, std::min(chars, shown));
}

namespace {
TextMeasurer* measurer() {
    Runtime* rt = Runtime::currentOrNull();
    return rt ? rt->instance<TextMeasurer>() : nullptr;
}
}  // namespace

Rectangle TextField::caretAt(int shown) const {
    TextMeasurer* m = measurer();
    return m ? m->caretRect(*this, shown) : TextMeasurer::estimateCaret(*this, shown);
}

// Works in the field's visible coordinates, while caretAt() knows nothing of scrolling;
// caretIndexAtPoint() adds the same offsets back before it looks up a point.
Rectangle TextField::caretBounds(int index) const {
    Rectangle r = caretAt(shownIndex(clampIndex(index)));
    r.offset(-scrollH(), -lineTop(scrollV() - 1));
    return r;
}

int TextField::caretIndexAtPoint(double x, double y) const {
    x += scrollH();
    y += lineTop(scrollV() - 1);
    TextMeasurer* m = measurer();
    return textIndex(m ? m->caretIndexAt(*this, x, y) : TextMeasurer::estimateCaretIndex(*this, x, y));
}

// An index equal to a line's start belongs to that line, not to the end of the one before. Indices
// past the end count as on the last line, and the result is 0 if there are no lines.
int TextField::lineOfShown(int shown) const {
    const auto& lines = metrics().lines;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        if (shown < lines[i + 1].beginIndex) return int(i);
    return std::max(0, int(lines.size()) - 1);
}

// The height of all lines before the given zero-based one, without the gutter. A number past the
// last line gives the height of the whole text.
double TextField::lineTop(int line) const {
    const auto& lines = metrics().lines;
    double top = 0;
    for (int i = 0; i < line && i < int(lines.size()); ++i) top += lines[std::size_t(i)].height;
    return top;
}

double TextField::maxScrollH() const {
    if (wordWrap_) return 0;
    return std::max(0.0, std::ceil(textWidth() - (width_ - 2 * kGutter)));
}

// Clamped on reading, because the text may have become shorter or the box wider since the offset
// was stored.
double TextField::scrollH() const {
    return std::min(scrollH_, maxScrollH());
}

int TextField::maxScrollV() const {
    const auto& lines = metrics().lines;
    const double room = height_ - 2 * kGutter;
    double below = 0;
    int first = int(lines.size());
    // The highest first line from which every later line shows whole.
    while (first > 0 && below + lines[std::size_t(first - 1)].height <= room)
        below += lines[std::size_t(--first)].height;
    return std::max(1, std::min(first + 1, int(lines.size())));
}

int TextField::scrollV() const {
    return std::min(scrollV_, maxScrollV());
}

// The last line that shows whole, counted from 1. The first visible line is reported even when it
// is taller than the box, so the result is never below scrollV().
int TextField::bottomScrollV() const {
    const auto& lines = metrics().lines;
    const double room = height_ - 2 * kGutter;
    int line = scrollV() - 1;
    double used = 0;
    int last = line;
    for (int i = line; i < int(lines.size()); ++i) {
        used += lines[std::size_t(i)].height;
        if (used > room) break;
        last = i;
    }
    return last + 1;
}

void TextField::setScroll(double h, int v) {
    const double oldH = scrollH();
    const int oldV = scrollV();
    scrollH_ = std::max(0.0, std::isfinite(h) ? h : 0.0);
    scrollV_ = std::max(1, v);
    // Reads the stored values back through the clamping getters, so what is kept is the position
    // in effect. The old position was read the same way, so a request beyond the limits sends no
    // event if nothing moves.
    scrollH_ = scrollH();
    scrollV_ = scrollV();
    if (scrollH_ != oldH || scrollV_ != oldV) dispatchEvent(std::make_shared<Event>(Event::SCROLL));
}

void TextField::setScrollH(double px) {
    setScroll(px, scrollV_);
}

void TextField::setScrollV(int line) {
    setScroll(scrollH_, line);
}

// Scrolls sideways just far enough to bring the caret in. With room for 96, a caret at 120 and no
// offset, the new offset is 24; a caret already in view leaves the offset alone.
void TextField::scrollToCaret() {
    const int shown = composing() ? selectionBeginIndex() + compositionCursor_ : shownIndex(caret_);
    const Rectangle c = caretAt(shown);
    double h = scrollH();
    const double room = width_ - 2 * kGutter;
    const double x = c.x - kGutter;
    if (x < h) h = x;
    if (x > h + room) h = x - room;
    const auto& lines = metrics().lines;
    if (lines.empty()) {
        setScroll(h, 1);
        return;
    }
    const int line = lineOfShown(shown);
    int v = scrollV();
    if (line < v - 1) {
        v = line + 1;
    } else {
        // The first line from which the caret's line still shows whole, or the last first line.
        double used = 0;
        int first = line + 1;
        while (first > 1 && used + lines[std::size_t(first - 1)].height <= height_ - 2 * kGutter)
            used += lines[std::size_t(--first)].height;
        if (used < lines[std::size_t(line)].height) first = line;  // taller than the box: its top
        v = std::max(v, first + 1);
    }
    setScroll(h, v);
}

Point TextField::textOrigin() const {
    return {kGutter - scrollH(), kGutter - lineTop(scrollV() - 1)};
}

bool TextField::hasFocus() const {
    const Stage* s = stage();
    return s && s->focus() == this;
}

// The caret to draw, in visible coordinates, or nothing if the field takes no input, lacks focus
// or has a range selected. During a composition it shows even with a selection, because the
// composition covers that selection, and it follows the composition's own cursor.
std::optional<Rectangle> TextField::shownCaret() const {
    if (type_ != TextFieldType::Input || !hasFocus()) return std::nullopt;
    if (!composing() && anchor_ != caret_) return std::nullopt;
    const int shown = composing() ? selectionBeginIndex() + std::min(compositionCursor_, int(composition_.size()))
                                  : shownIndex(caret_);
    Rectangle r = caretAt(shown);
    r.offset(-scrollH(), -lineTop(scrollV() - 1));
    return r;
}

// One box for each line the selection touches. Lines scrolled out of view are included, so their
// boxes may lie outside the field. Nothing is returned during a composition, which is displayed in
// the selection's place.
std::vector<Rectangle> TextField::selectionBoxes() const {
    std::vector<Rectangle> out;
    if (composing() || anchor_ == caret_ || !hasFocus() || !(selectable_ || type_ == TextFieldType::Input)) return out;
    const int b = shownIndex(selectionBeginIndex()), e = shownIndex(selectionEndIndex());
    const auto& lines = metrics().lines;
    const double dx = -scrollH(), dy = -lineTop(scrollV() - 1);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int lb = lines[i].beginIndex;
        const int le = i + 1 < lines.size() ? lines[i + 1].beginIndex : int(displayedText().size());
        const int from = std::max(b, lb), to = std::min(e, le);
        if (from >= to) continue;
        Rectangle x0 = caretAt(from);
        // A selection that runs on past the line's end covers it to its right edge.
        double right = e > le - 1 && i + 1 < lines.size() ? kGutter + lines[i].x + lines[i].width : caretAt(to).x;
        if (right <= x0.x) right = x0.x + 3;  // an empty line in the selection still shows
        out.push_back({x0.x + dx, x0.y + dy, right - x0.x, x0.height});
    }
    return out;
}

// Sets the text being composed without touching text_; empty or null text ends the composition. A
// negative cursor means its end. Line breaks are removed for a single-line field before the cursor
// is worked out, so that it counts in the text that is kept.
void TextField::setComposition(const Text& text, int cursor) {
    std::u16string next = text.isNull() ? std::u16string() : toUtf16(text);
    if (!multiline_) next.erase(std::remove(next.begin(), next.end(), u'\n'), next.end());
    // The cursor counts code points; the field counts UTF-16 units.
    int units = 0;
    if (cursor < 0) {
        units = int(next.size());
    } else {
        // A high surrogate stands for two units. With one plain letter, one character outside the
        // basic plane and another letter, cursor 2 gives 1 + 2 = 3 units.
        for (int cp = 0; cp < cursor && units < int(next.size()); ++cp)
            units += (next[std::size_t(units)] >= 0xD800 && next[std::size_t(units)] < 0xDC00) ? 2 : 1;
        units = std::min(units, int(next.size()));
    }
    // An unchanged composition costs no new layout.
    if (next == composition_ && units == compositionCursor_) return;
    composition_ = std::move(next);
    compositionCursor_ = units;
    changed();
    scrollToCaret();
}

TextLineMetrics TextField::getLineMetrics(int line) const {
    const auto& m = metrics();
    if (line < 0 || line >= int(m.lines.size())) throw Error("The supplied index is out of bounds.");
    return m.lines[std::size_t(line)];
}

// Has to run after any change that can affect layout or look, once the members are updated. The
// version goes up before applyAutoSize(), because that asks for the metrics and would otherwise
// get the old ones.
void TextField::changed() {
    ++layoutVersion_;
    cachedLayout_.reset();
    applyAutoSize();
}

void TextField::applyAutoSize() {
    // Leaving here without touching the metrics is what keeps measuring lazy for fields of fixed
    // size.
    if (autoSize_ == TextFieldAutoSize::None) return;
    const auto& m = metrics();
    double newW = wordWrap_ ? width_ : m.textWidth + 2 * kGutter;
    double newH = m.textHeight + 2 * kGutter;
    double oldW = width_;
    width_ = newW;
    height_ = newH;
    // The anchored edge stays where it was; only a field without wrapping moves sideways.
    if (!wordWrap_ && autoSize_ == TextFieldAutoSize::Right) setX(x() + (oldW - newW));
    if (!wordWrap_ && autoSize_ == TextFieldAutoSize::Center) setX(x() + (oldW - newW) / 2);
    // Where the width does not place the text, the box changed but the layout did not: keep
    // the metrics and the measurer's layout. An aligned text moves with a new width.
    const bool placed = newW != oldW && layoutUsesWidth();
    // Has to be worked out before the version goes up, since afterwards the cached layout could no
    // longer match.
    const bool layoutKept = cachedLayoutVersion_ == layoutVersion_ && !layoutUsesWidth();
    ++layoutVersion_;
    if (!placed) metricsVersion_ = layoutVersion_;
    if (layoutKept) cachedLayoutVersion_ = layoutVersion_;
}

// The first index becomes the fixed end and the second the caret, so a selection may run backwards
// with the caret before the anchor. Unlike moveCaret(), it does not scroll.
void TextField::setSelection(int beginIndex, int endIndex) {
    anchor_ = clampIndex(beginIndex);
    caret_ = clampIndex(endIndex);
    if (composing()) changed();  // the composition moves with the selection
}

// Compiles a pattern into ranges that restrictAllows() tests. With "a-z^q" the letters a to z are
// allowed and q is then taken out; with "^0-9" everything but digits is allowed. No pattern at all
// allows every character. It does not touch text already in the field.
void TextField::setRestrict(std::optional<Text> r) {
    restrict_ = std::move(r);
    restrictRanges_.clear();
    restrictDefault_ = true;
    if (!restrict_) return;
    const std::u16string s = toUtf16(*restrict_);
    std::vector<uint32_t> cps;
    std::vector<bool> escaped;
    // The first pass turns the pattern into code points and notes which were escaped, so the
    // second can tell a literal dash or caret from an operator. A backslash at the very end stands
    // for itself.
    for (std::size_t i = 0; i < s.size(); ++i) {
        bool esc = false;
        if (s[i] == u'\\' && i + 1 < s.size()) {
            esc = true;
            ++i;
        }
        uint32_t c = s[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
        cps.push_back(c);
        escaped.push_back(esc);
    }
    bool allow = true;
    restrictDefault_ = false;
    // A leading caret means exclusion from everything, so characters that no range mentions are
    // allowed.
    if (!cps.empty() && cps[0] == '^' && !escaped[0]) restrictDefault_ = true;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        if (cps[i] == '^' && !escaped[i]) {
            allow = !allow;
            continue;
        }
        uint32_t lo = cps[i], hi = cps[i];
        // "a-z": a dash between two characters makes a range; elsewhere it is itself.
        if (i + 2 < cps.size() && cps[i + 1] == '-' && !escaped[i + 1]) {
            hi = cps[i + 2];
            i += 2;
            // Ends given in reverse are swapped, so "z-a" means the same as "a-z".
            if (hi < lo) std::swap(lo, hi);
        }
        restrictRanges_.push_back({lo, hi, allow});
    }
}

bool TextField::restrictAllows(uint32_t c) const {
    if (!restrict_) return true;
    bool ok = restrictDefault_;
    // The last range that holds the character decides, so the ranges must stay in pattern order:
    // under "a-z^q" the letter q matches both ranges and the later one refuses it.
    for (const auto& r : restrictRanges_)
        if (c >= r.lo && c <= r.hi) ok = r.allow;
    return ok;
}

// Drops the characters the pattern refuses. Typed and pasted text come through here; text set by
// code does not, nor does the break inserted by the Enter key.
std::u16string TextField::restricted(const std::u16string& s) const {
    if (!restrict_) return s;
    std::u16string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        uint32_t c = s[i];
        const bool pair = c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000;
        if (pair) {
            // A surrogate pair is judged as one character and kept or dropped whole.
            if (restrictAllows(0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00))) out.append(s, i, 2);
            ++i;
            continue;
        }
        if (restrictAllows(c)) {
            out += char16_t(c);
        } else {
            // Letters of the other case stand in when only they are allowed.
            uint32_t other = c >= 'a' && c <= 'z' ? c - 32 : c >= 'A' && c <= 'Z' ? c + 32 : c;
            if (other != c && restrictAllows(other)) out += char16_t(other);
        }
    }
    return out;
}

void TextField::insertAtCaret(std::u16string s) {
    userEdit(selectionBeginIndex(), selectionEndIndex(), s);
}

// The path for all edits by the user, deletions included, which pass empty text. It expects b and
// e in order and within the text. The length limit counts UTF-16 units, and zero or less means no
// limit.
void TextField::userEdit(int b, int e, const std::u16string& input) {
    std::u16string s = input;
    if (!multiline_) s.erase(std::remove(s.begin(), s.end(), u'\n'), s.end());
    if (maxChars_ > 0) {
        // The replaced part frees its own space: with a limit of 10, a length of 9 and 2 selected,
        // 3 units may come in. The result is negative when the text, set by code, is already too
        // long.
        int room = maxChars_ - (length() - (e - b));
        if (room < int(s.size())) {
            s.resize(std::size_t(std::max(0, room)));
            // Never half a character.
            if (!s.empty() && s.back() >= 0xD800 && s.back() < 0xDC00) s.pop_back();
        }
    }
    // Nothing to insert and nothing to remove: no change event. Empty text over a real range goes
    // on and deletes it.
    if (s.empty() && b == e) return;
    // New text continues the format of the character before it. Merging that into a copy of the
    // default format fills in fields that might be unset, since stored runs need complete formats.
    TextFormat fmt = b > 0 ? getTextFormat(b - 1, b) : defaultFormat_;
    TextFormat full = defaultFormat_;
    full.merge(fmt);
    replaceRange(b, e, s, full);
    // replaceRange keeps the old selection as well as it can; after a user edit the caret belongs
    // right behind the new text with nothing selected.
    caret_ = anchor_ = b + int(s.size());
    scrollToCaret();
    // Sent last, so a listener sees the text, caret and scroll position in their new state.
    dispatchEvent(std::make_shared<Event>(Event::CHANGE, true));
}

void TextField::handleTextInput(const Text& typed) {
    if (type_ != TextFieldType::Input) return;
    // Committed text ends the composition it came from.
    if (composing()) {
        // Done before the insertion, so the composition vanishes from the display even if the
        // restriction then refuses all of the committed text.
        composition_.clear();
        compositionCursor_ = 0;
        changed();
    }
    std::u16string s = restricted(toUtf16(typed));
    if (s.empty()) return;  // all of it refused: the selection stays
    insertAtCaret(std::move(s));
}

void TextField::moveCaret(int to, bool extend) {
    caret_ = clampIndex(to);
    if (!extend) anchor_ = caret_;
    // The composition is displayed at the selection, so moving the caret moves it too and changes
    // the layout.
    if (composing()) changed();
    scrollToCaret();
}

namespace {
// Everything from 0x80 up counts as part of a word. Both halves of a surrogate pair do as well, so
// moves and selections by word cannot split one.
bool isWordChar(char16_t c) {
    return c == u'_' || (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c >= 0x80;
}
bool lowSurrogate(char16_t c) {
    return c >= 0xDC00 && c < 0xE000;
}
}  // namespace

// One step left, over both halves of a surrogate pair, or with word set to the start of the word:
// separators are skipped first and then the word. In "foo bar" index 7 goes to 4, and 4 goes to 0.
int TextField::previousStop(int i, bool word) const {
    if (i <= 0) return 0;
    if (!word) return i - 1 - (i >= 2 && lowSurrogate(text_[std::size_t(i - 1)]) ? 1 : 0);
    while (i > 0 && !isWordChar(text_[std::size_t(i - 1)])) --i;
    while (i > 0 && isWordChar(text_[std::size_t(i - 1)])) --i;
    return i;
}

// The word step mirrors previousStop but ends at the start of the next word, not at the end of
// this one: in "foo bar" index 0 goes to 4.
int TextField::nextStop(int i, bool word) const {
    if (i >= length()) return length();
    if (!word) return i + 1 + (i + 1 < length() && lowSurrogate(text_[std::size_t(i + 1)]) ? 1 : 0);
    while (i < length() && isWordChar(text_[std::size_t(i)])) ++i;
    while (i < length() && !isWordChar(text_[std::size_t(i)])) ++i;
    return i;
}

// The caret index a line up (negative) or down from the caret, at the caret's x.
int TextField::verticalMove(int lines) const {
    const int shown = shownIndex(caret_);
    const int line = lineOfShown(shown) + lines;
    // Moving past the first line goes to the start of the text and past the last line to its end,
    // so repeated presses always reach both ends.
    if (line < 0) return 0;
    if (line >= numLines()) return length();
    const Rectangle c = caretAt(shown);
    // Aims at the middle of the target line, clear of the edges where rounding could pick a
    // neighbour. The x is the caret's present one; none is remembered between presses.
    const double y = kGutter + lineTop(line) + metrics().lines[std::size_t(line)].height / 2;
    TextMeasurer* m = measurer();
    return textIndex(m ? m->caretIndexAt(*this, c.x, y) : TextMeasurer::estimateCaretIndex(*this, c.x, y));
}

void TextField::copySelection() const {
    // Password fields never give their text to the clipboard. An empty selection leaves the
    // clipboard as it is.
    if (displayAsPassword_ || anchor_ == caret_) return;
    if (Clipboard* c = Clipboard::current())
        c->setText(fromUtf16(text_.substr(std::size_t(selectionBeginIndex()),
                                          std::size_t(selectionEndIndex() - selectionBeginIndex()))));
}

// Moving and copying work in every field, while editing keys need an input field. The case numbers
// are key codes. Printable characters do not come this way but through handleTextInput().
void TextField::handleKeyDown(const KeyboardEvent& e) {
    const bool input = type_ == TextFieldType::Input;
    const bool selection = anchor_ != caret_;
    const bool extend = e.shiftKey;
    switch (e.keyCode) {
        case 37:  // left
            // With a selection and no shift, the arrow only collapses it to that side and does not
            // step further.
            moveCaret(selection && !extend ? selectionBeginIndex() : previousStop(caret_, e.ctrlKey), extend);
            break;
        case 39:  // right
            moveCaret(selection && !extend ? selectionEndIndex() : nextStop(caret_, e.ctrlKey), extend);
            break;
        case 38:  // up
            moveCaret(verticalMove(-1), extend);
            break;
        case 40:  // down
            moveCaret(verticalMove(1), extend);
            break;
        case 33:  // page up: the lines shown, less one
        case 34:  // page down
            moveCaret(verticalMove((e.keyCode == 33 ? -1 : 1) * std::max(1, bottomScrollV() - scrollV())), extend);
            break;
        case 36:  // home: the line's start; with ctrl the text's
            if (e.ctrlKey || numLines() <= 1) {
                moveCaret(0, extend);
            } else {
                moveCaret(textIndex(metrics().lines[std::size_t(lineOfShown(shownIndex(caret_)))].beginIndex), extend);
            }
            break;
        case 35: {  // end: the line's end, before its break; with ctrl the text's
            const int line = lineOfShown(shownIndex(caret_));
            if (e.ctrlKey || line + 1 >= numLines()) {
                moveCaret(length(), extend);
            } else {
                // The start of the next line is mapped back to a text index and then stepped back
                // over the break, so the caret stays on its line.
                int next = textIndex(metrics().lines[std::size_t(line + 1)].beginIndex);
                if (next > 0 && (text_[std::size_t(next - 1)] == u'\n' || text_[std::size_t(next - 1)] == u'\r'))
                    --next;
                moveCaret(next, extend);
            }
            break;
        }
        case 8:  // backspace
            if (!input) break;
            if (selection)
                userEdit(selectionBeginIndex(), selectionEndIndex(), u"");
            else if (caret_ > 0)
                userEdit(previousStop(caret_, e.ctrlKey), caret_, u"");
            break;
        case 46:  // delete
            if (!input) break;
            if (selection)
                userEdit(selectionBeginIndex(), selectionEndIndex(), u"");
            else if (caret_ < length())
                userEdit(caret_, nextStop(caret_, e.ctrlKey), u"");
            break;
        case 13:
            if (input && multiline_) insertAtCaret(u"\n");
            break;
        case 65:  // A
            if (e.ctrlKey) setSelection(0, length());
            break;
        case 67:  // C
            if (e.ctrlKey) copySelection();
            break;
        case 88:  // X
            // A password field is excluded here as well, because copySelection() would copy
            // nothing and the cut text would be lost.
            if (e.ctrlKey && input && !displayAsPassword_ && selection) {
                copySelection();
                userEdit(selectionBeginIndex(), selectionEndIndex(), u"");
            }
            break;
        case 86:  // V
            if (e.ctrlKey && input)
                if (Clipboard* c = Clipboard::current()) {
                    const std::u16string pasted = restricted(toUtf16(c->text()));
                    // Inserting empty text would delete the selection, so a paste that is refused
                    // entirely must stop here.
                    if (!pasted.empty()) insertAtCaret(pasted);
                }
            break;
        default:
            break;
    }
}

void TextField::setStyleSheet(std::shared_ptr<const TextStyleSheet> sheet) {
    styleSheet_ = std::move(sheet);
    changed();
}

// Finds the character under a point, not the nearest caret position, and has no estimate to fall
// back on: without a measurer it returns -1, and links then react to neither hover nor press.
int TextField::getCharIndexAtPoint(double x, double y) const {
    TextMeasurer* m = measurer();
    if (!m) return -1;
    int shown = m->indexAtPoint(*this, x + scrollH(), y + lineTop(scrollV() - 1));
    if (shown < 0) return -1;
    // A character being composed is not in the text.
    if (composing() && shown >= selectionBeginIndex() && shown < selectionBeginIndex() + int(composition_.size()))
        return -1;
    return textIndex(shown);
}

// The whole link around a character as a range, or {-1, -1} for none. Neighbouring runs with the
// same address are joined, so a link with a bold word in the middle reacts as one: runs 0 to 4, 4
// to 6 and 6 to 9 give {0, 9}.
std::pair<int, int> TextField::linkAt(int index) const {
    if (index < 0) return {-1, -1};
    std::size_t i = 0;
    while (i < runs_.size() && !(index >= runs_[i].begin && index < runs_[i].end)) ++i;
    if (i == runs_.size() || runs_[i].format.url->empty()) return {-1, -1};
    const Text& url = *runs_[i].format.url;
    std::size_t first = i, last = i;
    while (first > 0 && runs_[first - 1].end == runs_[first].begin && *runs_[first - 1].format.url == url) --first;
    while (last + 1 < runs_.size() && runs_[last + 1].begin == runs_[last].end && *runs_[last + 1].format.url == url)
        ++last;
    return {runs_[first].begin, runs_[last].end};
}

void TextField::forgetLinks() {
    // The ranges would point into the old text.
    hoverLink_ = activeLink_ = {-1, -1};
}

// Takes hoverLink_ or activeLink_ by reference. The early return matters for mouse moves, which
// mostly stay within one link and would otherwise cause a new layout each time.
void TextField::setLinkState(std::pair<int, int>& state, std::pair<int, int> link) {
    if (state == link) return;
    state = link;
    // Only a style sheet makes the state show.
    if (styleSheet_) changed();
}

void TextField::handleMouseMove(double x, double y) {
    setLinkState(hoverLink_, linkAt(getCharIndexAtPoint(x, y)));
}

void TextField::handleMouseOut() {
    setLinkState(hoverLink_, {-1, -1});
}

// A click counts only if the release is over the field and on the very link that was pressed. If
// the text is changed in between, forgetLinks() has cleared the pressed range and nothing is sent.
void TextField::handleMouseUp(double x, double y, bool over) {
    const std::pair<int, int> pressed = activeLink_;
    setLinkState(activeLink_, {-1, -1});
    // The test for a negative start is needed because "no link" equals "no link": a press and
    // release on plain text would otherwise match.
    if (!over || pressed.first < 0 || linkAt(getCharIndexAtPoint(x, y)) != pressed) return;
    const Text url = getTextFormat(pressed.first, pressed.first + 1).url.value_or(Text(""));
    constexpr std::string_view kEvent = "event:";
    // The prefix is compared without regard to case, but what follows is passed on as written:
    // "EVENT:Open" sends "Open". Links with any other address send no event from here.
    if (url.view().size() >= kEvent.size() && lower(url.view().substr(0, kEvent.size())) == kEvent)
        dispatchEvent(std::make_shared<TextEvent>(TextEvent::LINK, Text(url.view().substr(kEvent.size()))));
}

// The press on a link is recorded first, so links also work in fields whose text cannot be
// selected. After that a press sets the caret, shift extends the selection, and a second press at
// the same caret position within the double-click time selects a word.
void TextField::handleMouseDown(double x, double y, bool shift, double timeMs) {
    setLinkState(activeLink_, linkAt(getCharIndexAtPoint(x, y)));
    if (!selectable_ && type_ != TextFieldType::Input) return;
    const int at = caretIndexAtPoint(x, y);
    const bool doublePress = !shift && at == lastPressIndex_ && timeMs - lastPressMs_ <= Stage::kDoubleClickMs;
    // A third press starts again.
    lastPressMs_ = doublePress ? -1e18 : timeMs;
    lastPressIndex_ = at;
    if (!doublePress) {
        moveCaret(at, shift);
        return;
    }
    // The word under the press (beyond a line's end, the one before it); between words, the
    // run of other characters there.
    int ref = getCharIndexAtPoint(x, y);
    // A press beyond a line's end has no character under it, so the one before the caret position
    // decides.
    if (ref < 0) ref = at - 1;
    if (ref < 0 || ref >= length()) {
        moveCaret(at, false);
        return;
    }
    // The kind of this character sets the kind of the run: two presses on the "a" in "foo bar"
    // select 4 to 7, and on the space they select just 3 to 4. Breaks stop the run, so it does not
    // spread over several lines.
    const bool word = isWordChar(text_[std::size_t(ref)]);
    auto same = [&](int i) { return isWordChar(text_[std::size_t(i)]) == word && text_[std::size_t(i)] != u'\n'; };
    int b = ref, e = ref + 1;
    while (b > 0 && same(b - 1)) --b;
    while (e < length() && same(e)) ++e;
    // The anchor goes to the start of the word and the caret is then moved with extend set, so
    // shift and arrow keys go on from the word's end.
    anchor_ = b;
    moveCaret(e, true);
}

void TextField::handleMouseDrag(double x, double y) {
    if (!selectable_ && type_ != TextFieldType::Input) return;
    // Extends from the anchor that handleMouseDown() left, and scrolls when the caret leaves the
    // visible part.
    moveCaret(caretIndexAtPoint(x, y), true);
}

}  // namespace kalvo::platform
