#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kalvo::platform {

// The text form of a locale bundle: UTF-8 lines "key=value" (or "key: value", or "key value");
// blank lines and lines beginning with "#" or "!" are comments; a line ending in an odd number of
// backslashes goes on in the next line; "\n", "\t", "\r", "\f" and "\uXXXX" are escapes, and a
// backslash before any other character stands for that character.
class PropertiesFile {
public:
    using Entries = std::vector<std::pair<std::string, std::string>>;

    // The entries in file order; a key given twice keeps its last value.
    static Entries parse(std::string_view text);
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::PropertiesFile;
}  // namespace kalvo
