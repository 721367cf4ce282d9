#pragma once

#include <string>
#include <string_view>

namespace kalvo::platform {

// Folds UTF-8 text to one case form with the full Unicode rules, so that two texts that differ
// only in the case of their letters ("Ödi", "ÖDI", "ödi"; "Straße", "STRASSE") fold alike.
// Folding is per character, so the fold of a line starts with the fold of each of its prefixes.
// Bytes that are not valid UTF-8 keep their value; ASCII letters among them are still folded.
std::string foldCase(std::string_view text);

}  // namespace kalvo::platform
