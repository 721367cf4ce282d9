// Decodes arbitrary bytes as a picture. Anything may be refused with an Error, but nothing may
// crash, read out of bounds or take memory beyond the size limits; what decodes keeps them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/media/ImageDecoder.h"
#include "platform/value/Error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace kalvo;
    try {
        auto bitmap = ImageDecoder::decode(std::span<const uint8_t>(data, size));
        if (!bitmap || bitmap->width() <= 0 || bitmap->height() <= 0 || bitmap->width() > BitmapData::kMaxSide ||
            bitmap->height() > BitmapData::kMaxSide ||
            int64_t(bitmap->width()) * bitmap->height() >= BitmapData::kMaxPixels)
            std::abort();
        volatile uint32_t sink = bitmap->getPixel32(bitmap->width() - 1, bitmap->height() - 1);
        (void)sink;
    } catch (const Error&) {
    }
    return 0;
}
