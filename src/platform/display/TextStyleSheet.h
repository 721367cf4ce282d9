#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/display/TextFormat.h"
#include "platform/value/Text.h"

namespace kalvo::platform {

// Character styles of HTML text by selector, as a text field applies them to its links: "a",
// then one of "a:link", "a:hover" (the pointer over the link) and "a:active" (pressed on it).
// Selectors are case-insensitive. Properties, by their CSS names in camel case: color
// ("#RRGGBB"), textDecoration ("none", "underline"), fontWeight ("normal", "bold"), fontStyle
// ("normal", "italic"), fontSize (a number), fontFamily.
class TextStyleSheet {
public:
    using Style = std::map<std::string, Text, std::less<>>;

    void setStyle(std::string_view selector, Style style);
    // Empty when the selector has none.
    Style getStyle(std::string_view selector) const;
    void clear() { styles_.clear(); }
    bool empty() const { return styles_.empty(); }
    // The selector's style as a format: only what it sets, and what it sets in a form it
    // understands (an unreadable value is left out).
    TextFormat transform(std::string_view selector) const;

private:
    std::map<std::string, Style, std::less<>> styles_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::TextStyleSheet;
}  // namespace kalvo
