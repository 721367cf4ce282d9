/*
 * Strips a known prefix, checks the characters of the rest, then walks it segment by segment.
 */
#include "domain/content/SimpleUriValidator.h"

namespace kalvo {

namespace {

bool pathCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '.' ||
           c == '-' || c == '_';
}

bool startsWith(std::string_view s, std::string_view prefix) {
    // substr shortens the count to what is there, so a uri shorter than the prefix simply compares
    // unequal.
    return s.substr(0, prefix.size()) == prefix;
}

}  // namespace

bool SimpleUriValidator::validate(std::string_view uri) {
    std::string_view path;
    if (startsWith(uri, "object:/"))
        path = uri.substr(8);
    else if (startsWith(uri, "resource:/"))
        path = uri.substr(10);
    else
        return false;
    for (char c : path)
        if (!pathCharacter(c)) return false;
    // Every segment between slashes must name something.
    for (;;) {
        const std::size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        if (segment.empty() || segment == "." || segment == "..") return false;
        if (slash == std::string_view::npos) return true;
        // After a trailing slash the path becomes empty, and the next round refuses it:
        // "object:/a/" yields "a", then an empty segment.
        path.remove_prefix(slash + 1);
    }
}

}  // namespace kalvo
