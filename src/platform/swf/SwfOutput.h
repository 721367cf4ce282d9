#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/display/BitmapData.h"

namespace kalvo::platform {

// The writing side of SwfInput: little-endian byte fields, and bit fields written most
// significant bit first. A byte field (and align()) closes the bits of the open byte, padding
// it with zero bits, so every group of bit fields starts at a fresh byte.
class SwfOutput {
public:
    void ub(unsigned n, uint64_t v);
    void sb(unsigned n, int64_t v) { ub(n, static_cast<uint64_t>(v)); }
    void align();
    void u8(uint8_t v);
    void u16(uint16_t v);
    void u32(uint32_t v);
    void bytes(std::span<const uint8_t> b);
    void bytes(const std::vector<uint8_t>& b) { bytes(std::span<const uint8_t>(b)); }
    // The text with its terminating zero.
    void string(std::string_view s);
    std::vector<uint8_t> take();

    // The smallest two's-complement width that holds every value (0 for all zeros).
    static unsigned signedBits(std::initializer_list<int64_t> values);

private:
    std::vector<uint8_t> out_;
    unsigned bits_ = 0;  // bits used in the last byte (0: none open)
};

// A RECT of twips, in the fewest bits that hold its values.
std::vector<uint8_t> swfRect(int64_t xMin, int64_t xMax, int64_t yMin, int64_t yMax);

// The records of a width x height rectangle from (0, 0): a move to the origin with fill style
// 0 set to the first style, four straight edges, the end record.
void swfRectangleRecords(SwfOutput& out, int width, int height);

// A DefineShape3 body: a width x height twips rectangle from (0, 0) filled with bitmap bitmapId
// (non-smoothed, clipped, identity matrix: one bitmap pixel per twip), without lines.
std::vector<uint8_t> swfBitmapRectShape(uint16_t shapeId, uint16_t bitmapId, int width, int height);

// A PlaceObject2 body that places characterId at depth with a uniform scale and a translation in
// twips, without rotation.
std::vector<uint8_t> swfPlaceObject2(uint16_t depth, uint16_t characterId, double scale, int64_t tx, int64_t ty);

// The two planes of a DefineBitsJPEG3 image of width x height pixels read from the top-left
// corner of image (pixels beyond it count as transparent): an opaque picture of the colours
// over black, so each channel comes out multiplied by its alpha, and the alpha bytes, rows from
// top to bottom.
std::pair<BitmapDataPtr, std::vector<uint8_t>> swfJpeg3Planes(const BitmapData& image, int width, int height);

// A DefineBitsJPEG3 body: the id, the JPEG stream's length, the stream, and the alpha plane
// zlib-compressed.
std::vector<uint8_t> swfJpeg3Body(uint16_t id, std::span<const uint8_t> jpeg, std::span<const uint8_t> alpha);

}  // namespace kalvo::platform

namespace kalvo {
using platform::SwfOutput;
}  // namespace kalvo
