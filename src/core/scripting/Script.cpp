/*
 * Turns the text form of a script into a tree of plain values and writes such a tree back as text.
 * Parsing is recursive descent in one pass: a single position moves forward through the text, and
 * each parse method leaves it just past what it consumed. Printing recurses over lists in the same
 * way and quotes texts, so a bare word comes back in quotes yet parses to the same text value.
 */
#include "core/scripting/Script.h"

#include <charconv>
#include <string>

#include "platform/value/Coerce.h"
#include "platform/value/Error.h"

namespace kalvo {

namespace {

// Nested lists deeper than this are refused: scripts come from a downloaded file.
constexpr int kMaxDepth = 64;

// Holds only a view of the text, so the caller's buffer must outlive the parser.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    // Accepts exactly one value: an empty text fails with "unexpected end", and "(a) (b)" fails at
    // offset 4.
    Value parseAll() {
        skip();
        Value v = parseValue(0);
        skip();
        if (pos_ != text_.size()) fail("unexpected text after the script");
        return v;
    }

private:
    // The position is a byte offset from 0 where scanning stopped, so an unclosed list reports the
    // length of the text.
    [[noreturn]] void fail(const std::string& what) const {
        throw Error(Text("script parse error at " + std::to_string(pos_) + ": " + what));
    }
    void skip() {
        while (pos_ < text_.size()) {
            char c = text_[pos_];
            if (c == ';') {
                while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
            } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++pos_;
            } else {
                break;
            }
        }
    }
    // Expects the position on a value's first character, so callers run skip() first; parseAtom
    // relies on this to consume at least one character.
    Value parseValue(int depth) {
        if (depth > kMaxDepth) fail("nesting too deep");
        if (pos_ >= text_.size()) fail("unexpected end");
        char c = text_[pos_];
        if (c == '(') {
            ++pos_;
            auto list = makeArray();
            for (;;) {
                skip();
                if (pos_ >= text_.size()) fail("missing )");
                if (text_[pos_] == ')') {
                    ++pos_;
                    break;
                }
                list->push(parseValue(depth + 1));
            }
            return Value(list);
        }
        // Reached only when the script starts with ")", as the list loop takes its own closing
        // ones.
        if (c == ')') fail("unexpected )");
        if (c == '"') return Value(parseString());
        return parseAtom();
    }
    Text parseString() {
        ++pos_;
        std::string out;
        while (pos_ < text_.size() && text_[pos_] != '"') {
            char c = text_[pos_++];
            if (c == '\\') {
                if (pos_ >= text_.size()) fail("unfinished escape");
                char e = text_[pos_++];
                // Any other escaped character stands for itself, which covers \" and \\.
                out += e == 'n' ? '\n' : e == 't' ? '\t' : e;
            } else {
                out += c;
            }
        }
        if (pos_ >= text_.size()) fail("missing closing quote");
        ++pos_;
        return Text(out);
    }
    Value parseAtom() {
        std::size_t start = pos_;
        while (pos_ < text_.size()) {
            char c = text_[pos_];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '(' || c == ')' || c == '"' || c == ';') break;
            ++pos_;
        }
        std::string_view word = text_.substr(start, pos_ - start);
        if (word == "true") return Value(true);
        if (word == "false") return Value(false);
        if (word == "null") return Value(nullptr);
        double d = 0;
        auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), d);
        // The whole word must be numeric, so "12px" stays a text.
        if (ec == std::errc() && p == word.data() + word.size()) {
            // A dot keeps the number a double: "3" gives the integer 3, "3.0" a double, and "1e3"
            // the integer 1000.
            if (d == static_cast<int32_t>(d) && word.find('.') == std::string_view::npos)
                return Value(static_cast<int32_t>(d));
            return Value(d);
        }
        // A bare word is a name: the head of a form or a text.
        return Value(Text(word));
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

// Excess depth is cut to "..." rather than thrown, since ScriptHost::interpret prints scripts
// while reporting a failure.
void print(const Value& v, std::string& out, int depth) {
    if (depth > kMaxDepth) {
        out += "...";
        return;
    }
    if (auto a = v.as<Array>()) {
        out += '(';
        bool first = true;
        for (const auto& item : a->items()) {
            if (!first) out += ' ';
            first = false;
            print(item, out, depth + 1);
        }
        out += ')';
        return;
    }
    if (v.isText()) {
        out += '"';
        for (char c : v.asText().view()) {
            if (c == '"' || c == '\\') out += '\\';
            if (c == '\n') {
                out += "\\n";
                continue;
            }
            out += c;
        }
        out += '"';
        return;
    }
    out += toDisplayText(v).view();
}

}  // namespace

std::shared_ptr<Script> Script::parse(std::string_view text) {
    return std::make_shared<Script>(Parser(text).parseAll());
}

std::string printScriptTree(const Value& tree) {
    std::string out;
    print(tree, out, 0);
    return out;
}

Text Script::toString() const {
    return Text(printScriptTree(tree_));
}

}  // namespace kalvo
