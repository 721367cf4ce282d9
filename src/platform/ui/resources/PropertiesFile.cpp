/*
 * Turns the text of a properties file into key and value pairs in two passes. The first joins
 * physical lines into logical ones and drops comments and blanks; the second splits each logical
 * line at its first unescaped separator and resolves the escapes on both sides. Escapes have to
 * wait for the second pass, because both the line joining and the separator search depend on
 * seeing the backslashes as written.
 */
#include "platform/ui/resources/PropertiesFile.h"

#include <algorithm>
#include <cstdint>

#include "platform/value/Utf8.h"

namespace kalvo::platform {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\f';
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The logical lines: physical lines joined where one ends in an odd number of backslashes
// (that backslash and the next line's leading blanks dropped); comment and blank lines left out.
std::vector<std::string> logicalLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string current;
    bool continuing = false;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        // A CR LF pair counts as one line end. Taken as two, it would put an empty line after a
        // continued one and end the continuation there.
        at = end + (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
        std::size_t first = 0;
        while (first < line.size() && isBlank(line[first])) ++first;
        line.remove_prefix(first);
        // Only the start of a logical line can be a comment or be skipped as blank. In a
        // continuation, a leading "#" is content and an empty line ends the logical line.
        if (!continuing && (line.empty() || line.front() == '#' || line.front() == '!')) continue;
        const auto backslashes = static_cast<std::size_t>(
            std::find_if(line.rbegin(), line.rend(), [](char c) { return c != '\\'; }) - line.rbegin());
        // Pairs of backslashes are escaped backslashes, so only an odd one out continues the line:
        // with three at the end, one is removed here and the other two later become one.
        continuing = backslashes % 2 == 1;
        if (continuing) line.remove_suffix(1);
        current.append(line);
        if (!continuing) lines.push_back(std::exchange(current, {}));
    }
    // Reached when the last line ends in a continuing backslash with no line end after it; what
    // was gathered still counts as a line.
    if (continuing) lines.push_back(std::move(current));
    return lines;
}

// Reads from `at` up to `stop` (not escaped), unescaping; returns where it stopped.
std::size_t unescape(const std::string& line, std::size_t at, bool key, std::string& out) {
    while (at < line.size()) {
        const char c = line[at];
        // An escaped separator never gets to this test, because the escape branch consumes both
        // characters: "a\:b=c" has the key "a:b".
        if (key && (c == '=' || c == ':' || isBlank(c))) return at;
        // A backslash with nothing after it is kept as it is, which also keeps the read of line[at
        // + 1] in range.
        if (c != '\\' || at + 1 >= line.size()) {
            out += c;
            ++at;
            continue;
        }
        const char e = line[at + 1];
        at += 2;
        switch (e) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'f':
                out += '\f';
                break;
            case 'u': {
                uint32_t unit = 0;
                int digits = 0;
                for (; digits < 4 && at + digits < line.size() && hexDigit(line[at + digits]) >= 0; ++digits)
                    unit = unit * 16 + static_cast<uint32_t>(hexDigit(line[at + digits]));
                if (digits < 4) {  // not an escape after all: kept as written
                    out += "\\u";
                    break;
                }
                at += 4;
                // A high surrogate followed by an escaped low one makes one character.
                if (unit >= 0xD800 && unit < 0xDC00 && at + 6 <= line.size() && line[at] == '\\' &&
                    line[at + 1] == 'u') {
                    uint32_t low = 0;
                    bool ok = true;
                    for (int i = 0; i < 4 && ok; ++i) {
                        const int d = hexDigit(line[at + 2 + i]);
                        ok = d >= 0;
                        low = low * 16 + static_cast<uint32_t>(d);
                    }
                    if (ok && low >= 0xDC00 && low < 0xE000) {
                        appendUtf8(out, static_cast<char32_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
                        at += 6;
                        break;
                    }
                }
                // A lone surrogate is no character: the replacement character stands for it.
                appendUtf8(out, static_cast<char32_t>(unit));
                break;
            }
            default:
                out += e;
        }
    }
    return at;
}

}  // namespace

PropertiesFile::Entries PropertiesFile::parse(std::string_view text) {
    Entries entries;
    for (const std::string& line : logicalLines(text)) {
        std::string key, value;
        std::size_t at = unescape(line, 0, true, key);
        while (at < line.size() && isBlank(line[at])) ++at;
        // At most one separator is skipped, so "a==b" has the value "=b", and a key standing alone
        // gets an empty value.
        if (at < line.size() && (line[at] == '=' || line[at] == ':')) ++at;
        while (at < line.size() && isBlank(line[at])) ++at;
        unescape(line, at, false, value);
        // A repeated key keeps its first position but takes the later value: a=1, b=2, a=3 gives
        // a=3, b=2.
        auto same = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == key; });
        if (same != entries.end())
            same->second = std::move(value);
        else
            entries.emplace_back(std::move(key), std::move(value));
    }
    return entries;
}

}  // namespace kalvo::platform
