#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/display/BitmapData.h"

namespace kalvo::platform {

class Logger;

enum class ImageFormat { Unknown, Png, Jpeg, Gif };

// Decodes pictures from outside bytes (PNG, JPEG, GIF: the first frame) into a BitmapData.
// Sizes in the bytes are never trusted: a picture wider or higher than maxSide, or with more
// than maxPixels, is refused before any pixel memory is taken.
class ImageDecoder {
public:
    struct Limits {
        int maxSide = BitmapData::kMaxSide;
        int64_t maxPixels = BitmapData::kMaxPixels - 1;
    };

    // By the leading bytes; Unknown for anything else (a movie file, text, an error page).
    static ImageFormat sniff(std::span<const uint8_t> bytes) noexcept;
    // The MIME type of a format ("image/png" ...), empty for Unknown.
    static std::string_view mimeType(ImageFormat format) noexcept;

    // Throws Error naming the problem for bytes that are not a picture of a known format,
    // are damaged, or exceed the limits. Opaque formats give an opaque bitmap.
    static BitmapDataPtr decode(std::span<const uint8_t> bytes);
    static BitmapDataPtr decode(std::span<const uint8_t> bytes, const Limits& limits);

    // For bytes from outside (a file the user chose, a download), which are no picture often
    // enough: the picture, or null after one warning to `logger` that names `what` ("the chosen
    // event picture") and the reason, which also goes to `reason` when given. Never throws for
    // the bytes.
    static BitmapDataPtr decodeOrWarn(std::span<const uint8_t> bytes, const Logger& logger, std::string_view what,
                                      std::string* reason = nullptr);
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::ImageDecoder;
using platform::ImageFormat;
}  // namespace kalvo
