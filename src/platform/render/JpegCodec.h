#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"

namespace kalvo::platform {

// JPEG of a BitmapData: baseline, 8-bit RGB, 4:2:0. JPEG keeps no alpha: each pixel is written
// with its unmultiplied colour (getPixel), so a fully transparent pixel becomes black.
class JpegCodec {
public:
    static constexpr int kMinQuality = 1;
    static constexpr int kMaxQuality = 100;
    static constexpr int kDefaultQuality = 80;

    // Quality 1 (smallest) to 100 (best); values outside are brought to the nearest end.
    static std::vector<uint8_t> encode(const BitmapData& bd, int quality = kDefaultQuality);
    static void writeFile(const BitmapData& bd, const std::string& path, int quality = kDefaultQuality);
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::JpegCodec;
}  // namespace kalvo
