#pragma once

#include <cstdint>

namespace kalvo {

// What travels with one page request of a stream: whether the comments were asked for, and how
// many entries.
struct LoadStreamToken {
    bool commentsOnly = false;
    int32_t itemsCount = 0;
};

}  // namespace kalvo
