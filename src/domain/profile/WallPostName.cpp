/*
 * Joins an occasion and an optional index into the name of a wall post.
 */
#include "domain/profile/WallPostName.h"

#include <string>

namespace kalvo {

Text WallPostName::of(std::string_view occasion, std::string_view index) {
    std::string name(occasion);
    if (!index.empty()) {
        name += '_';
        name += index;
    }
    return Text(name);
}

}  // namespace kalvo
