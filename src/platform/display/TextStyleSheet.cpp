/*
 * Keeps styles by selector and turns a style's text properties into a TextFormat. Selectors are
 * trimmed and lowercased both when stored and when looked up, so " A:Hover" and "a:hover" reach
 * the same entry. transform sets only the fields whose values it can parse, so merging its result
 * leaves the others as they were.
 */
#include "platform/display/TextStyleSheet.h"

#include <cctype>
#include <charconv>

namespace kalvo::platform {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The result points into the characters of s, which must outlive it.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

}  // namespace

void TextStyleSheet::setStyle(std::string_view selector, Style style) {
    std::string key = lower(trimmed(selector));
    if (style.empty())
        styles_.erase(key);
    else
        styles_[key] = std::move(style);
}

TextStyleSheet::Style TextStyleSheet::getStyle(std::string_view selector) const {
    auto it = styles_.find(lower(trimmed(selector)));
    return it == styles_.end() ? Style{} : it->second;
}

TextFormat TextStyleSheet::transform(std::string_view selector) const {
    TextFormat f;
    auto it = styles_.find(lower(trimmed(selector)));
    if (it == styles_.end()) return f;
    for (const auto& [name, value] : it->second) {
        const std::string v = lower(trimmed(value.view()));
        if (name == "color") {
            uint32_t rgb = 0;
            // Exactly six hex digits are taken: "#FF8000" gives 0xFF8000, while "#F80" leaves the
            // colour unset.
            if (v.size() == 7 && v[0] == '#') {
                auto [end, ec] = std::from_chars(v.data() + 1, v.data() + v.size(), rgb, 16);
                if (ec == std::errc() && end == v.data() + v.size()) f.color = rgb;
            }
        } else if (name == "textDecoration") {
            if (v == "underline" || v == "none") f.underline = v == "underline";
        } else if (name == "fontWeight") {
            if (v == "bold" || v == "normal") f.bold = v == "bold";
        } else if (name == "fontStyle") {
            if (v == "italic" || v == "normal") f.italic = v == "italic";
        } else if (name == "fontSize") {
            double size = 0;
            // end points into v, whose terminating null bounds the view compared with "px"; "12em"
            // is therefore ignored.
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), size);
            // "12px" is 12.
            if (ec == std::errc() && size > 0 && (end == v.data() + v.size() || std::string_view(end) == "px"))
                f.size = size;
        } else if (name == "fontFamily") {
            // Taken from value, not v, because v is lowercased and the font name keeps its case.
            if (!v.empty()) f.font = Text(trimmed(value.view()));
        }
    }
    return f;
}

}  // namespace kalvo::platform
