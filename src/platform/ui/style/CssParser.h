#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/value/Value.h"

namespace kalvo::platform {

// A fault in a style sheet, with the line (from 1) where it was found.
struct CssError {
    int line = 0;
    std::string message;
};

// One rule: its selectors ("Button", ".name", "global") and its styles in sheet order.
struct CssRule {
    std::vector<Text> selectors;
    std::vector<std::pair<Text, Value>> styles;
    int line = 0;
};

struct CssSheet {
    std::vector<CssRule> rules;
    std::vector<CssError> errors;
};

// Reads the small CSS subset of the client's style sheets: rules of comma-separated type,
// class (".name") or "global" selectors; styles named in camel case or with hyphens
// ("font-size" is "fontSize"); values that are numbers (a "px" unit is dropped), colours as
// #rgb, #rrggbb or 0xRRGGBB (numbers), quoted strings, true and false, bare words (text),
// ClassReference("Name") (the text Name), and comma lists (arrays); /* comments */.
// A fault is reported with its line and the parser goes on after it (the faulty style or
// rule is dropped); it never throws.
CssSheet parseCss(std::string_view css);

}  // namespace kalvo::platform

namespace kalvo {
using platform::CssError;
using platform::CssRule;
using platform::CssSheet;
using platform::parseCss;
}  // namespace kalvo
