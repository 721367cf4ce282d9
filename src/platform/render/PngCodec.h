#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"

namespace kalvo::platform {

// PNG of a BitmapData: 8-bit RGBA (RGB for an opaque bitmap), unmultiplied.
class PngCodec {
public:
    static std::vector<uint8_t> encode(const BitmapData& bd);
    // Throws Error on bytes that are not a PNG, or that exceed the bitmap size limits.
    static std::shared_ptr<BitmapData> decode(const std::vector<uint8_t>& bytes);
    static void writeFile(const BitmapData& bd, const std::string& path);
    static std::shared_ptr<BitmapData> readFile(const std::string& path);
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::PngCodec;
}  // namespace kalvo
