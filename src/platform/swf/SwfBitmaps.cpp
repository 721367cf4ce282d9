// The picture definitions of movie files: JPEG with a separate alpha plane, and zlib-packed
// lossless pixels.
#include <algorithm>
#include <array>

#include "platform/amf/Zlib.h"
#include "platform/media/ImageDecoder.h"
#include "platform/swf/SwfCharacters.h"

namespace kalvo::platform {

// The check comes before the subtraction, so a refused amount leaves the pool unchanged and the
// pool never drops below zero. A negative amount is refused because it would refill the pool. From
// the 33,554,432 pixels of a new budget, two bitmaps of 4000 x 4000 leave 1,554,432.
void SwfBudget::take(int64_t& pool, int64_t amount, const char* what) {
    if (amount < 0 || amount > pool) throw SwfError(std::string("the file holds too many ") + what);
    pool -= amount;
}

namespace {

// A premultiplied pixel whose colour cannot exceed its alpha.
uint32_t premultipliedPixel(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    // The layout is 0xAARRGGBB. Alpha 0x80 with red 0xC8, green 0x40 and blue 0 gives 0x80804000:
    // red is cut down to the alpha.
    return (a << 24) | (std::min(r, a) << 16) | (std::min(g, a) << 8) | std::min(b, a);
}

// Sizes are 64-bit so that the product cannot overflow for sides within kMaxSide. The size check
// and the budget both come before the allocation, so a refused picture costs no memory.
BitmapDataPtr newBitmap(int64_t width, int64_t height, SwfBudget& budget) {
    if (width <= 0 || height <= 0 || width > BitmapData::kMaxSide || height > BitmapData::kMaxSide ||
        width * height >= BitmapData::kMaxPixels)
        throw SwfError("bitmap of " + std::to_string(width) + " x " + std::to_string(height) + " pixels");
    SwfBudget::take(budget.pixels, width * height, "bitmap pixels");
    return std::make_shared<BitmapData>(static_cast<int>(width), static_cast<int>(height), true, 0);
}

}  // namespace

// The result views either imageData or scratch, so both must stay alive and unchanged while it is
// used.
std::span<const uint8_t> swfJpegStream(std::span<const uint8_t> imageData, std::vector<uint8_t>& scratch) {
    if (imageData.size() >= 2 && imageData[0] == 0xFF && imageData[1] == 0xD8) {
        // An empty table stream (FF D8 FF D9) may come first: the first FF D9 FF D8 joins the two
        // streams. A byte that breaks the sequence is not taken as a new start.
        static constexpr std::array<uint8_t, 4> kJoin{0xFF, 0xD9, 0xFF, 0xD8};
        std::size_t matched = 0;
        for (std::size_t i = 0; i < imageData.size(); ++i) {
            matched = imageData[i] == kJoin[matched] ? matched + 1 : 0;
            if (matched == kJoin.size()) {
                // The index of the join's first byte. For FF D8 FF D9 FF D8 FF DB the match
                // completes at i = 5, so at is 2: bytes 0 to 1 are kept, 2 to 5 dropped, and the
                // result is FF D8 FF DB, one stream with one start.
                const std::size_t at = i + 1 - kJoin.size();
                scratch.assign(imageData.begin(), imageData.begin() + static_cast<std::ptrdiff_t>(at));
                scratch.insert(scratch.end(), imageData.begin() + static_cast<std::ptrdiff_t>(i + 1), imageData.end());
                return scratch;
            }
        }
        return imageData;
    }
    // Older files lead with FF D9 FF D8: four bytes, whatever they hold, are not picture data.
    if (imageData.size() < 4) throw SwfError("JPEG data of " + std::to_string(imageData.size()) + " bytes");
    return imageData.subspan(4);
}

BitmapDataPtr decodeSwfJpeg3(std::span<const uint8_t> body, SwfBudget& budget, uint16_t* id) {
    SwfInput in(body);
    const uint16_t characterId = in.u16();
    // Handed out before anything else is parsed, so the caller knows the id even when the rest
    // throws.
    if (id) *id = characterId;
    const uint32_t alphaOffset = in.u32();
    if (alphaOffset > in.remaining())
        throw SwfError("JPEG data of " + std::to_string(alphaOffset) + " bytes, " + std::to_string(in.remaining()) +
                       " left");
    const auto imageData = in.bytes(alphaOffset);
    const auto alphaData = in.rest();

    std::vector<uint8_t> scratch;
    const auto jpeg = swfJpegStream(imageData, scratch);
    if (ImageDecoder::sniff(jpeg) != ImageFormat::Jpeg) throw SwfError("DefineBitsJPEG3 without a JPEG stream");
    BitmapDataPtr colour;
    try {
        colour = ImageDecoder::decode(jpeg);
    } catch (const Error& e) {
        throw SwfError(std::string("JPEG data: ") + e.what());
    }
    const int64_t pixels = int64_t(colour->width()) * colour->height();
    // Without alpha data the decoder's bitmap is the result. It did not come from newBitmap(), so
    // its pixels are charged to the budget here.
    if (alphaData.empty()) {
        SwfBudget::take(budget.pixels, pixels, "bitmap pixels");
        return colour;
    }
    BitmapDataPtr image = newBitmap(colour->width(), colour->height(), budget);
    std::vector<uint8_t> alpha;
    try {
        alpha = zlibInflate(alphaData, static_cast<std::size_t>(pixels));
    } catch (const Error&) {
        throw SwfError("the alpha plane does not hold " + std::to_string(pixels) + " bytes");
    }
    // The loop below reads one alpha byte for each pixel, so a shorter plane would be read past
    // its end.
    if (alpha.size() != static_cast<std::size_t>(pixels))
        throw SwfError("the alpha plane holds " + std::to_string(alpha.size()) + " bytes, not " +
                       std::to_string(pixels));
    // The colour was stored multiplied by the alpha (over black): the pixels are premultiplied.
    const uint32_t* from = colour->data();
    uint32_t* to = image->data();
    for (int64_t i = 0; i < pixels; ++i) {
        // The colour is not multiplied again, only limited to the alpha, which lossy JPEG values
        // may slightly exceed. Pixel 0xFF804020 with alpha 0x40 becomes 0x40404020.
        const uint32_t c = from[i];
        to[i] = premultipliedPixel(alpha[static_cast<std::size_t>(i)], (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
    }
    image->touch();
    return image;
}

// After id, format and size comes one zlib stream: for format 3 a colour table and then rows of
// indices, for formats 4 and 5 the rows alone. The exact unpacked size is worked out first and
// demanded afterwards, which keeps the pointer arithmetic of the pixel loop within the data.
BitmapDataPtr decodeSwfLossless(std::span<const uint8_t> body, bool alpha, SwfBudget& budget, uint16_t* id) {
    SwfInput in(body);
    const uint16_t characterId = in.u16();
    if (id) *id = characterId;
    const uint8_t format = in.u8();
    const int64_t width = in.u16();
    const int64_t height = in.u16();
    std::size_t colours = 0;
    // The file stores the number of colours less one, so the byte 255 means 256.
    if (format == 3) colours = std::size_t(in.u8()) + 1;
    const std::size_t entry = alpha ? 4 : 3;
    std::size_t rowBytes = 0;
    switch (format) {
        case 3:
            // Rows are padded to a multiple of four bytes: a width of 5 takes 8.
            rowBytes = std::size_t((width + 3) & ~int64_t{3});
            break;
        case 4:
            if (alpha) throw SwfError("DefineBitsLossless2 of format 4");
            // Two bytes a pixel, padded likewise: a width of 3 needs 6 bytes and takes 8.
            rowBytes = std::size_t((width * 2 + 3) & ~int64_t{3});
            break;
        case 5:
            rowBytes = std::size_t(width * 4);
            break;
        default:
            throw SwfError("lossless bitmap of format " + std::to_string(format));
    }
    // Made before inflating, so a size that is out of range or over budget throws before the data
    // is unpacked.
    BitmapDataPtr image = newBitmap(width, height, budget);
    // A format 3 picture of 5 x 2 pixels with 2 RGB colours needs 2 * 3 + 8 * 2 = 22 bytes.
    const std::size_t expected = colours * entry + rowBytes * std::size_t(height);
    std::vector<uint8_t> data;
    try {
        data = zlibInflatePrefix(in.rest(), expected);
    } catch (const Error&) {
        throw SwfError("lossless bitmap data does not inflate");
    }
    if (data.size() != expected)
        throw SwfError("lossless bitmap data holds " + std::to_string(data.size()) + " bytes, not " +
                       std::to_string(expected));

    // Reads a colour table entry, where alpha comes last; format 5 pixels below have it first. The
    // fourth byte is touched only for four-byte entries.
    auto pixel = [&](const uint8_t* p, bool withAlpha) {
        return withAlpha ? premultipliedPixel(p[3], p[0], p[1], p[2]) : premultipliedPixel(255, p[0], p[1], p[2]);
    };
    uint32_t* to = image->data();
    const uint8_t* pixels = data.data() + colours * entry;
    for (int64_t y = 0; y < height; ++y) {
        // Steps by the padded row length, since stepping by the width would drift into the
        // padding.
        const uint8_t* row = pixels + std::size_t(y) * rowBytes;
        for (int64_t x = 0; x < width; ++x) {
            uint32_t& out = to[y * width + x];
            if (format == 3) {
                const std::size_t index = row[x];
                // An index beyond the table gives a fully transparent pixel; used as an offset, it
                // would read index rows as colours.
                out = index < colours ? pixel(data.data() + index * entry, alpha) : 0;
            } else if (format == 4) {
                // The 16-bit pixel is stored high byte first, with five bits each for red, green
                // and blue below an unused top bit.
                const uint32_t v = (uint32_t(row[x * 2]) << 8) | row[x * 2 + 1];
                // Repeats the top bits in the low ones so that the full range is reached: 31
                // becomes 248 | 7 = 255, 16 becomes 128 | 4 = 132, and 0 stays 0.
                auto widen = [](uint32_t c) { return (c << 3) | (c >> 2); };
                out = premultipliedPixel(255, widen((v >> 10) & 31), widen((v >> 5) & 31), widen(v & 31));
            } else {
                const uint8_t* p = row + x * 4;
                // Lossless2: alpha first, premultiplied; Lossless: a pad byte, then RGB.
                out = alpha ? premultipliedPixel(p[0], p[1], p[2], p[3]) : premultipliedPixel(255, p[1], p[2], p[3]);
            }
        }
    }
    image->touch();
    return image;
}

}  // namespace kalvo::platform
