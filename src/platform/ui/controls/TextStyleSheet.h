#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/display/TextFormat.h"
#include "platform/value/Text.h"

namespace kalvo::platform {

// Character styles of HTML text by selector ("a:link", "a:hover"), case-insensitive:
// "color" as "#RRGGBB" and "textDecoration" ("none", "underline").
class TextStyleSheet {
public:
    using Style = std::map<std::string, Text, std::less<>>;

    // An empty style removes the selector.
    void setStyle(std::string_view selector, Style style);
    // Empty when the selector has none.
    Style getStyle(std::string_view selector) const;
    void clear() { styles_.clear(); }
    bool empty() const { return styles_.empty(); }
    // The selector's style as a format: only what it sets in a form it understands.
    TextFormat transform(std::string_view selector) const;

private:
    std::map<std::string, Style, std::less<>> styles_;
};

using TextStyleSheetPtr = std::shared_ptr<const TextStyleSheet>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::TextStyleSheet;
}  // namespace kalvo
