#include "platform/ui/controls/TextStyleSheet.h"

#include <charconv>

namespace kalvo::platform {

void TextStyleSheet::setStyle(const Text& selector, std::vector<std::pair<Text, Value>> styles) {
    styles_[selector] = std::move(styles);
}

Value TextStyleSheet::getStyle(const Text& selector, std::string_view name) const {
    auto it = styles_.find(selector);
    if (it == styles_.end()) return Value();
    for (const auto& [key, value] : it->second)
        if (key.view() == name) return value;
    return Value();
}

std::optional<uint32_t> TextStyleSheet::parseColor(const Value& v) {
    if (v.isNumber()) return static_cast<uint32_t>(v.asNumber()) & 0xFFFFFF;
    if (!v.isText()) return std::nullopt;
    std::string_view s = v.asText().view();
    if (s.starts_with("#"))
        s.remove_prefix(1);
    else if (s.starts_with("0x") || s.starts_with("0X"))
        s.remove_prefix(2);
    else
        return std::nullopt;
    if (s.empty() || s.size() > 8) return std::nullopt;
    uint32_t out = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, 16);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return out & 0xFFFFFF;
}

TextFormat TextStyleSheet::transform(const Text& selector) const {
    TextFormat f;
    if (auto c = parseColor(getStyle(selector, "color"))) f.color = *c;
    Value deco = getStyle(selector, "textDecoration");
    if (deco.isText()) f.underline = deco.asText().view() == "underline";
    return f;
}

}  // namespace kalvo::platform
