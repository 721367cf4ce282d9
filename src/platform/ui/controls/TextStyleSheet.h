#pragma once

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/display/TextFormat.h"
#include "platform/value/Value.h"

namespace kalvo::platform {

// Styles for the tags of HTML text by selector ("a:link", "a:hover", "a:active",
// "a:visited"): "color" as "#RRGGBB" text or a number, "textDecoration" "underline" or "none".
class TextStyleSheet {
public:
    void setStyle(const Text& selector, std::vector<std::pair<Text, Value>> styles);
    void clear() { styles_.clear(); }
    bool hasStyle(const Text& selector) const { return styles_.count(selector) != 0; }
    // The style's value; undefined when the selector or the style is not there.
    Value getStyle(const Text& selector, std::string_view name) const;
    // The format the selector's styles give (only the fields they set).
    TextFormat transform(const Text& selector) const;

    // "#RRGGBB" and "0xRRGGBB" text to a colour; nullopt for anything else.
    static std::optional<uint32_t> parseColor(const Value& v);

private:
    std::unordered_map<Text, std::vector<std::pair<Text, Value>>> styles_;
};

using TextStyleSheetPtr = std::shared_ptr<TextStyleSheet>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::TextStyleSheet;
using platform::TextStyleSheetPtr;
}  // namespace kalvo
