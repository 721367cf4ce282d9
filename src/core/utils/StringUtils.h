#pragma once

#include <cstdint>

#include "platform/value/Value.h"

namespace kalvo {

// Small text operations shared by many modules. Lengths count UTF-16 code units, as the
// client's texts always have.
class StringUtils {
public:
    StringUtils() = delete;

    // The text with `fill` put in front of it (length minus the text's length) times; a text
    // exactly as long comes back unchanged. Error "cannot pad string because string is already
    // longer" when the text is longer than `length`. A null text counts as empty.
    static Text pad(const Text& text, int32_t length, const Text& fill = Text("0"));
    // "&", then "<", then ">" replaced by their entities; null and empty texts unchanged.
    static Text escapeHTML(const Text& text);
    // Without any blank (U+0020); other white space stays. Null for null.
    static Text stripSpaces(const Text& text);
    // Without any carriage return; line feeds stay. Null and empty texts unchanged.
    static Text stripReturn(const Text& text);
    // Whether the text is the decimal form of an unsigned 32-bit number: digits only, no
    // sign, no leading zero (except "0"), at most 4294967295.
    static bool isNumString(const Text& text);
};

}  // namespace kalvo
