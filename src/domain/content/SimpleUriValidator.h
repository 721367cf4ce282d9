#pragma once

#include <string_view>

namespace kalvo {

// The form of a repository uri: "object:/" or "resource:/" followed by a path of letters, digits,
// "/", ".", "-" and "_". Paths are checked once their placeholders are filled in; since they come
// partly from object data, a path with an empty, "." or ".." segment is refused as well, so no
// uri can step outside the place it names.
class SimpleUriValidator {
public:
    static bool validate(std::string_view uri);
};

}  // namespace kalvo
