#pragma once

#include <cstdint>

namespace kalvo {

// Lengths in animation files are in twips, 20 to the pixel.
struct SWFUtility {
    static constexpr int64_t pixelToTwip(int64_t pixels) { return pixels * 20; }
};

}  // namespace kalvo
