#include "platform/display/TextField.h"

#include <algorithm>
#include <cstdlib>

#include "platform/display/KeyboardEvent.h"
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

std::string lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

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

std::string decodeEntities(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        auto semi = s.find(';', i);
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
            bool hex = name.size() > 1 && name[1] == 'x';
            const char* digits = name.c_str() + (hex ? 2 : 1);
            char* end = nullptr;
            unsigned long cp = std::strtoul(digits, &end, hex ? 16 : 10);
            if (end && *end == 0 && *digits) appendCodePoint(rep, static_cast<uint32_t>(std::min(cp, 0x110000ul)));
        }
        if (rep.empty()) {
            out += '&';
            continue;
        }
        out += rep;
        i = semi;
    }
    return out;
}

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
        if (i < body.size() && body[i] == '=') {
            ++i;
            while (i < body.size() && std::isspace(static_cast<unsigned char>(body[i]))) ++i;
            if (i < body.size() && (body[i] == '"' || body[i] == '\'')) {
                char q = body[i++];
                std::size_t end = body.find(q, i);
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

HtmlResult parseHtml(std::string_view html, const TextFormat& base) {
    HtmlResult r;
    std::vector<std::pair<std::string, TextFormat>> stack{{"", base}};
    std::string pending;
    auto flush = [&] {
        if (pending.empty()) return;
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
        flush();
        if (closing) {
            // Pops to the matching tag; a stray closing tag changes nothing.
            for (std::size_t k = stack.size(); k-- > 1;) {
                if (stack[k].first == name) {
                    stack.resize(k);
                    break;
                }
            }
            if (name == "p") {
                newline();
                paragraphOpen = false;
            }
            continue;
        }
        if (name == "p" && paragraphOpen) newline();  // an unclosed paragraph ends at the next
        TextFormat f = stack.back().second;
        if (name == "b") f.bold = true;
        if (name == "i") f.italic = true;
        if (name == "u") f.underline = true;
        for (const auto& [key, value] : attributes(body)) {
            if (name == "font" && key == "face") f.font = Text(value);
            if (name == "font" && key == "size" && !value.empty()) {
                double v = std::atof(value.c_str());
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
        if (!body.empty() && body.back() == '/') continue;  // self-closed
        stack.emplace_back(name, f);
    }
    flush();
    // A trailing paragraph break adds no empty line.
    if (!r.text.empty() && r.text.back() == u'\n') {
        r.text.pop_back();
        if (!r.runs.empty() && --r.runs.back().end == r.runs.back().begin) r.runs.pop_back();
    }
    return r;
}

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

const ClassInfo& TextField::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "kalvo.platform.text::TextField", .base = &InteractiveObject::classInfoStatic()});
    return info;
}

Text TextField::text() const {
    return fromUtf16(text_);
}

void TextField::setText(const Text& t) {
    text_ = toUtf16(t);
    runs_.clear();
    if (!text_.empty()) runs_.push_back({0, length(), defaultFormat_});
    setSelection(length(), length());
    changed();
}

void TextField::setHtmlText(const Text& html) {
    HtmlResult r = parseHtml(html.view(), defaultFormat_);
    text_ = std::move(r.text);
    runs_ = std::move(r.runs);
    normaliseRuns();
    setSelection(length(), length());
    changed();
}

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
    char color[8];
    for (const auto& run : runs_) {
        const TextFormat& f = run.format;
        std::snprintf(color, sizeof color, "#%06X", *f.color & 0xFFFFFF);
        std::string open = "<FONT FACE=\"" + escapeHtml(f.font->view()) + "\" SIZE=\"" +
                           std::to_string(static_cast<int>(*f.size)) + "\" COLOR=\"" + color + "\">";
        std::string close = "</FONT>";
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

void TextField::appendText(const Text& t) {
    replaceRange(length(), length(), toUtf16(t), defaultFormat_);
}

void TextField::replaceText(int beginIndex, int endIndex, const Text& t) {
    int b = clampIndex(beginIndex), e = clampIndex(endIndex);
    if (e < b) std::swap(b, e);
    TextFormat fmt = defaultFormat_;
    replaceRange(b, e, toUtf16(t), fmt);
}

void TextField::replaceSelectedText(const Text& t) {
    insertAtCaret(toUtf16(t));
}

void TextField::replaceRange(int b, int e, const std::u16string& s, const TextFormat& fmt) {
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
            if (r.begin < b) next.push_back({r.begin, b, r.format});
            if (r.end > e) next.push_back({e + delta, r.end + delta, r.format});
        }
    }
    if (!s.empty()) {
        next.push_back({b, b + int(s.size()), fmt});  // put in order by normaliseRuns
    }
    runs_ = std::move(next);
    normaliseRuns();
    anchor_ = clampIndex(anchor_ > e ? anchor_ + delta : std::min(anchor_, b + int(s.size())));
    caret_ = clampIndex(caret_ > e ? caret_ + delta : std::min(caret_, b + int(s.size())));
    changed();
}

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

void TextField::setDefaultTextFormat(const TextFormat& f) {
    defaultFormat_.merge(f);
    changed();
}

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
    changed();
}

void TextField::setFieldSize(double w, double h) {
    width_ = std::max(0.0, w);
    height_ = std::max(0.0, h);
    changed();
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
    if (!displayAsPassword_) return text_;
    return std::u16string(text_.size(), u'*');
}

const TextLayoutMetrics& TextField::metrics() const {
    if (metricsVersion_ != layoutVersion_) {
        Runtime* rt = Runtime::currentOrNull();
        TextMeasurer* m = rt ? rt->instance<TextMeasurer>() : nullptr;
        metrics_ = m ? m->measure(*this) : estimate(*this);
        metricsVersion_ = layoutVersion_;
    }
    return metrics_;
}

Rectangle TextMeasurer::estimateCaret(const TextField& field, int index) {
    const auto& lines = field.metrics().lines;
    double top = TextField::kGutter;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TextLineMetrics& l = lines[i];
        const bool last = i + 1 == lines.size();
        // A line's own break belongs to it; the caret after it starts the next line.
        if (last || index < lines[i + 1].beginIndex) {
            const std::u16string& t = field.utf16();
            int shown = l.length;
            // A break at the line's end takes no width.
            if (shown > 0 && l.beginIndex + shown <= int(t.size()) &&
                (t[std::size_t(l.beginIndex + shown - 1)] == u'\n' ||
                 t[std::size_t(l.beginIndex + shown - 1)] == u'\r'))
                --shown;
            int chars = std::max(0, std::min(index - l.beginIndex, shown));
            double x = shown > 0 ? l.x + l.width * chars / shown : l.x;
            return {TextField::kGutter + x, top, 0, l.height};
        }
        top += l.height;
    }
    return {TextField::kGutter, TextField::kGutter, 0, field.defaultTextFormat().size.value_or(12)};
}

Rectangle TextField::caretBounds(int index) const {
    index = clampIndex(index);
    Runtime* rt = Runtime::currentOrNull();
    TextMeasurer* m = rt ? rt->instance<TextMeasurer>() : nullptr;
    return m ? m->caretRect(*this, index) : TextMeasurer::estimateCaret(*this, index);
}

TextLineMetrics TextField::getLineMetrics(int line) const {
    const auto& m = metrics();
    if (line < 0 || line >= int(m.lines.size())) throw Error("The supplied index is out of bounds.");
    return m.lines[std::size_t(line)];
}

void TextField::changed() {
    ++layoutVersion_;
    applyAutoSize();
}

void TextField::applyAutoSize() {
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
    // The box changed but the layout did not: keep the cached metrics valid.
    ++layoutVersion_;
    metricsVersion_ = layoutVersion_;
}

void TextField::setSelection(int beginIndex, int endIndex) {
    anchor_ = clampIndex(beginIndex);
    caret_ = clampIndex(endIndex);
}

void TextField::insertAtCaret(std::u16string s) {
    userEdit(selectionBeginIndex(), selectionEndIndex(), s);
}

void TextField::userEdit(int b, int e, const std::u16string& input) {
    std::u16string s = input;
    if (!multiline_) s.erase(std::remove(s.begin(), s.end(), u'\n'), s.end());
    if (maxChars_ > 0) {
        int room = maxChars_ - (length() - (e - b));
        if (room < int(s.size())) s.resize(std::size_t(std::max(0, room)));
    }
    if (s.empty() && b == e) return;
    TextFormat fmt = b > 0 ? getTextFormat(b - 1, b) : defaultFormat_;
    TextFormat full = defaultFormat_;
    full.merge(fmt);
    replaceRange(b, e, s, full);
    caret_ = anchor_ = b + int(s.size());
    dispatchEvent(std::make_shared<Event>(Event::CHANGE, true));
}

void TextField::handleTextInput(const Text& typed) {
    if (type_ != TextFieldType::Input) return;
    insertAtCaret(toUtf16(typed));
}

void TextField::handleKeyDown(const KeyboardEvent& e) {
    const bool input = type_ == TextFieldType::Input;
    auto move = [&](int to) {
        caret_ = clampIndex(to);
        if (!e.shiftKey) anchor_ = caret_;
    };
    switch (e.keyCode) {
        case 37:
            move(selectionBeginIndex() != selectionEndIndex() && !e.shiftKey ? selectionBeginIndex() : caret_ - 1);
            break;
        case 39:
            move(selectionBeginIndex() != selectionEndIndex() && !e.shiftKey ? selectionEndIndex() : caret_ + 1);
            break;
        case 36:
            move(0);
            break;
        case 35:
            move(length());
            break;
        case 8:
            if (!input) break;
            if (selectionBeginIndex() != selectionEndIndex())
                userEdit(selectionBeginIndex(), selectionEndIndex(), u"");
            else if (caret_ > 0)
                userEdit(caret_ - 1, caret_, u"");
            break;
        case 46:
            if (!input) break;
            if (selectionBeginIndex() != selectionEndIndex())
                userEdit(selectionBeginIndex(), selectionEndIndex(), u"");
            else if (caret_ < length())
                userEdit(caret_, caret_ + 1, u"");
            break;
        case 13:
            if (input && multiline_) insertAtCaret(u"\n");
            break;
        case 65:
            if (e.ctrlKey) setSelection(0, length());
            break;
        default:
            break;
    }
}

}  // namespace kalvo::platform
