/*
 * Stores styles under lower-cased selectors and converts them to a TextFormat on request. Values
 * are kept as given and are interpreted only in transform, where an unsupported one is passed
 * over.
 */
#include "platform/ui/controls/TextStyleSheet.h"

#include <cctype>
#include <charconv>

namespace kalvo::platform {

namespace {

std::string lower(std::string_view s) {
    // The cast to unsigned char is required, since tolower is undefined for negative char values.
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

void TextStyleSheet::setStyle(std::string_view selector, Style style) {
    if (style.empty())
        styles_.erase(lower(selector));
    else
        styles_[lower(selector)] = std::move(style);
}

TextStyleSheet::Style TextStyleSheet::getStyle(std::string_view selector) const {
    auto it = styles_.find(lower(selector));
    // Returns a copy, so changing it has no effect until it is passed to setStyle.
    return it == styles_.end() ? Style{} : it->second;
}

TextFormat TextStyleSheet::transform(std::string_view selector) const {
    TextFormat f;
    auto it = styles_.find(lower(selector));
    if (it == styles_.end()) return f;
    for (const auto& [name, value] : it->second) {
        const std::string v = lower(value.view());
        if (name == "color") {
            uint32_t rgb = 0;
            if (v.size() == 7 && v[0] == '#') {
                auto [end, ec] = std::from_chars(v.data() + 1, v.data() + v.size(), rgb, 16);
                // Parsing "#12g456" stops at "g" without an error, so the end position is checked
                // too. "#FF8000" passes and gives 0xFF8000.
                if (ec == std::errc() && end == v.data() + v.size()) f.color = rgb;
            }
        } else if (name == "textDecoration" && (v == "underline" || v == "none")) {
            // "none" sets underline to false, which is different from leaving it unset.
            f.underline = v == "underline";
        }
    }
    return f;
}

}  // namespace kalvo::platform
