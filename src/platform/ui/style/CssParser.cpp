/*
 * Reads a style sheet in one forward pass and collects both its rules and its faults. The position
 * and the line count are the parser's only state, and each reading method continues where the one
 * before it stopped. The low-level readers throw Fault; run, readBody and skipToClose catch it,
 * add it to the sheet's errors and move on to a point where reading can resume.
 */
#include "platform/ui/style/CssParser.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/value/Object.h"

namespace kalvo::platform {

namespace {

// The cast is needed because isalnum is undefined for negative values, which bytes above 127 have
// where char is signed.
bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// "font-size" to "fontSize".
Text camelCase(std::string_view name) {
    std::string out;
    bool upper = false;
    for (char c : name) {
        if (c == '-') {
            // A leading hyphen is dropped without raising the next letter: "-a-bc" becomes "aBc".
            upper = !out.empty();
            continue;
        }
        out.push_back(upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c);
        upper = false;
    }
    return Text(out);
}

Value numberValue(double d) {
    // The range is tested before the cast, since converting a double outside int32 is undefined.
    // So 12 and 12.0 both give an integer, while 1.5 and 3000000000 stay doubles.
    if (std::floor(d) == d && d >= std::numeric_limits<int32_t>::min() && d <= std::numeric_limits<int32_t>::max())
        return Value(static_cast<int32_t>(d));
    return Value(d);
}

// Thrown inside the parser only: a fault that drops the style or rule being read.
struct Fault {
    int line;
    std::string message;
};

class Parser {
public:
    explicit Parser(std::string_view s) : s_(s) {}

    CssSheet run() {
        CssSheet sheet;
        for (;;) {
            if (!skipBlank(sheet)) break;
            if (atEnd()) break;
            CssRule rule;
            rule.line = line_;
            try {
                readSelectors(rule);
            } catch (const Fault& f) {
                sheet.errors.push_back({f.line, f.message});
                skipRule(sheet);
                continue;
            }
            // readBody handles its own faults, so the rule is kept with the styles that were good,
            // even when the sheet ends before the closing brace.
            readBody(rule, sheet);
            if (!rule.selectors.empty()) sheet.rules.push_back(std::move(rule));
        }
        return sheet;
    }

private:
    bool atEnd() const { return pos_ >= s_.size(); }
    // Gives NUL at the end of the text, so callers can compare characters first and ask atEnd only
    // to choose the message.
    char peek() const { return atEnd() ? '\0' : s_[pos_]; }
    // Must not be called at the end: there is no bounds check. It is also the one place that
    // counts lines, so code that moves pos_ directly may only step over characters that are not
    // newlines.
    char next() {
        char c = s_[pos_++];
        if (c == '\n') ++line_;
        return c;
    }

    // Skips white space and comments; false when a comment never ends (reported).
    bool skipBlank(CssSheet& sheet) {
        for (;;) {
            while (!atEnd() && isSpace(peek())) next();
            // At the end of the text substr gives an empty view, so the result is true and callers
            // still have to test atEnd.
            if (s_.substr(pos_, 2) != "/*") return true;
            int start = line_;
            pos_ += 2;
            std::size_t end = s_.find("*/", pos_);
            if (end == std::string_view::npos) {
                sheet.errors.push_back({start, "comment not closed"});
                while (!atEnd()) next();
                return false;
            }
            while (pos_ < end + 2) next();
        }
    }

    // For readers that have no sheet at hand: the error noted in the dummy is discarded and thrown
    // instead, so the catcher records it once.
    void blank() {
        CssSheet dummy;
        if (!skipBlank(dummy)) throw Fault{line_, "comment not closed"};
    }

    // May return an empty view, which callers must check. A name may start with a digit or a
    // hyphen, and this lets the same method read hex digits and units.
    std::string_view name() {
        std::size_t start = pos_;
        while (!atEnd() && isNameChar(peek())) next();
        return s_.substr(start, pos_ - start);
    }

    // On success the position is just after '{', where readBody begins. A comma demands another
    // selector, so "A, {" is a fault, and run then drops the whole rule, A included.
    void readSelectors(CssRule& rule) {
        for (;;) {
            blank();
            std::string selector;
            if (peek() == '.') {
                next();
                selector = ".";
            }
            std::string_view n = name();
            if (n.empty()) {
                if (atEnd()) throw Fault{line_, "selector expected at the end of the sheet"};
                throw Fault{line_, std::string("unexpected '") + peek() + "' in a selector"};
            }
            selector += n;
            rule.selectors.emplace_back(selector);
            blank();
            char c = peek();
            if (c == ',') {
                next();
                continue;
            }
            if (c == '{') {
                next();
                return;
            }
            if (atEnd()) throw Fault{line_, "'{' expected at the end of the sheet"};
            throw Fault{line_, std::string("unexpected '") + c + "' after selector " + selector};
        }
    }

    // After a bad selector: drops everything up to the rule's closing brace (or, for a
    // statement without a block, its semicolon).
    void skipRule(CssSheet& sheet) {
        while (!atEnd() && peek() != '{' && peek() != '}' && peek() != ';') next();
        if (atEnd()) return;
        // A stray '}' or ';' is consumed here as well; otherwise run would meet the same character
        // again without end.
        if (next() != '{') return;
        skipToClose(sheet);
    }

    // The first '}' outside a string or comment ends the skip. Strings are read whole for that
    // reason, and an unclosed one is recorded but does not stop the skip.
    void skipToClose(CssSheet& sheet) {
        while (!atEnd()) {
            if (!skipBlank(sheet)) return;
            if (atEnd()) break;
            char c = peek();
            if (c == '"' || c == '\'') {
                try {
                    readString();
                } catch (const Fault& f) {
                    sheet.errors.push_back({f.line, f.message});
                }
                continue;
            }
            next();
            if (c == '}') return;
        }
    }

    void readBody(CssRule& rule, CssSheet& sheet) {
        for (;;) {
            if (!skipBlank(sheet)) return;
            if (atEnd()) {
                sheet.errors.push_back({line_, "'}' expected at the end of the sheet"});
                return;
            }
            if (peek() == '}') {
                next();
                return;
            }
            if (peek() == ';') {
                next();
                continue;
            }
            try {
                readStyle(rule);
            } catch (const Fault& f) {
                sheet.errors.push_back({f.line, f.message});
                // Drop the rest of this style.
                while (!atEnd() && peek() != ';' && peek() != '}') {
                    // A ';' or '}' inside quotes must not end the skip. The delimiter that does
                    // end it stays unread for the outer loop, which needs the '}' to finish the
                    // rule.
                    if (peek() == '"' || peek() == '\'') {
                        try {
                            readString();
                        } catch (const Fault&) {
                            return;  // already reported: the string runs to the end
                        }
                        continue;
                    }
                    next();
                }
            }
        }
    }

    // The rule is touched only after the values and their delimiter have been read, so a fault
    // leaves no half-read style behind. "padding-left: 1, 2;" adds one style, paddingLeft, holding
    // an array of 1 and 2.
    void readStyle(CssRule& rule) {
        int at = line_;
        std::string_view n = name();
        if (n.empty()) throw Fault{line_, std::string("style name expected, found '") + peek() + "'"};
        blank();
        if (peek() != ':') throw Fault{line_, "':' expected after style " + std::string(n)};
        next();
        std::vector<Value> values;
        for (;;) {
            blank();
            values.push_back(readValue());
            blank();
            if (peek() == ',') {
                next();
                continue;
            }
            break;
        }
        char c = peek();
        if (c != ';' && c != '}') {
            if (atEnd()) throw Fault{line_, "';' or '}' expected at the end of the sheet"};
            throw Fault{line_, std::string("unexpected '") + c + "' in the value of " + std::string(n)};
        }
        // A '}' is left in place, because readBody ends the rule on it.
        if (c == ';') next();
        // One value as it is, several as a list (kept as two statements: a release build's
        // optimiser otherwise warns about the choice of the two).
        if (values.size() == 1)
            rule.styles.emplace_back(camelCase(n), std::move(values.front()));
        else
            rule.styles.emplace_back(camelCase(n), Value(makeArray(ValueList(values.begin(), values.end()))));
        (void)at;
    }

    // Expects the position on the opening quote; only the same kind of quote closes the string.
    // Faults give the opening line, since next may already have counted a newline.
    Text readString() {
        char quote = next();
        int start = line_;
        std::string out;
        for (;;) {
            if (atEnd()) throw Fault{start, "string not closed"};
            char c = next();
            if (c == quote) return Text(out);
            if (c == '\n') throw Fault{start, "string not closed"};
            // The character after a backslash is taken as it stands: an escaped quote does not
            // close the string, "\n" gives the letter n, and an escaped line break is kept.
            if (c == '\\' && !atEnd()) c = next();
            out.push_back(c);
        }
    }

    Value readHex(std::string_view digits, int at) {
        // Each digit is doubled, so "f80" is read as "ff8800".
        if (digits.size() == 3) {
            std::string full;
            for (char d : digits) full += std::string(2, d);
            return readHex(full, at);
        }
        uint32_t v = 0;
        // from_chars stops quietly at the first character that is not a hex digit; comparing p
        // with the end is what rejects "12g456". Eight digits are the most a uint32 can hold.
        auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v, 16);
        if (digits.empty() || digits.size() > 8 || ec != std::errc() || p != digits.data() + digits.size())
            throw Fault{at, "bad colour '" + std::string(digits) + "'"};
        return Value::fromUint(v);
    }

    Value readValue() {
        int at = line_;
        char c = peek();
        if (c == '"' || c == '\'') return Value(readString());
        if (c == '#') {
            next();
            std::string_view digits = name();
            // Checked here because readHex itself accepts other lengths, up to eight digits.
            if (digits.size() != 3 && digits.size() != 6) throw Fault{at, "bad colour '#" + std::string(digits) + "'"};
            return readHex(digits, at);
        }
        // Must come before the number test, which would read "0x10" as 0 with the unknown unit
        // "x10".
        if (s_.substr(pos_, 2) == "0x" || s_.substr(pos_, 2) == "0X") {
            pos_ += 2;
            return readHex(name(), at);
        }
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.') {
            std::size_t start = pos_;
            if (c == '-' || c == '+') next();
            while (!atEnd() && (std::isdigit(static_cast<unsigned char>(peek())) || peek() == '.')) next();
            std::string number(s_.substr(start, pos_ - start));
            // from_chars does not accept a leading plus sign.
            if (number.front() == '+') number.erase(0, 1);
            double d = 0;
            auto [p, ec] = std::from_chars(number.data(), number.data() + number.size(), d);
            // The scan above takes any run of digits and dots, so "1.2.3" arrives whole and is
            // refused here, because p stops at the second dot.
            if (ec != std::errc() || p != number.data() + number.size()) throw Fault{at, "bad number '" + number + "'"};
            // The unit must touch the number: "10px" gives 10, but in "10 px" the unit is empty
            // and readStyle then faults on the p.
            std::string_view unit = name();
            if (!unit.empty() && unit != "px") throw Fault{at, "unknown unit '" + std::string(unit) + "'"};
            return numberValue(d);
        }
        std::string_view word = name();
        if (word.empty()) {
            if (atEnd()) throw Fault{at, "value expected at the end of the sheet"};
            throw Fault{at, std::string("unexpected '") + c + "' in a value"};
        }
        if (word == "true") return Value(true);
        if (word == "false") return Value(false);
        blank();
        // A bare word is a single name: for an unquoted "Foo Bar" this returns Foo, and readStyle
        // then refuses the B.
        if (peek() != '(') return Value(Text(word));
        next();
        if (word != "ClassReference") throw Fault{at, "unknown function " + std::string(word)};
        blank();
        // Only the name is kept and no class is looked up, so an unknown class is no fault here. A
        // bare null gives a null value, while a quoted "null" stays text.
        Value arg;
        if (peek() == '"' || peek() == '\'') {
            arg = Value(readString());
        } else {
            std::string_view n = name();
            if (n == "null")
                arg = Value::null();
            else if (!n.empty())
                arg = Value(Text(n));
            else
                throw Fault{at, "class name expected in ClassReference"};
        }
        blank();
        if (peek() != ')') throw Fault{at, "')' expected after ClassReference"};
        next();
        return arg;
    }

    std::string_view s_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

}  // namespace

CssSheet parseCss(std::string_view css) {
    return Parser(css).run();
}

}  // namespace kalvo::platform
