/*
 * Appends byte and bit fields to a growing buffer, and builds tag bodies for bitmap-filled
 * rectangles, placements and JPEG images with alpha on top of it. Where a format stores
 * variable-width numbers, the builders measure them with signedBits(), write the width as a count,
 * then write the values in that width. take() moves the buffer out, so it comes last.
 */
#include "platform/swf/SwfOutput.h"

#include <algorithm>
#include <cmath>

#include "platform/amf/Zlib.h"

namespace kalvo::platform {

void SwfOutput::ub(unsigned n, uint64_t v) {
    for (unsigned i = n; i-- > 0;) {
        // A byte is opened only when a bit needs it, so a field of 0 bits writes nothing and a
        // full byte leaves no empty one behind.
        if (bits_ == 0) out_.push_back(0);
        if ((v >> i) & 1u) out_.back() |= static_cast<uint8_t>(0x80u >> bits_);
        bits_ = (bits_ + 1) % 8;
    }
}

void SwfOutput::align() {
    // No padding has to be written, because bytes opened by ub() start as zero.
    bits_ = 0;
}

void SwfOutput::u8(uint8_t v) {
    align();
    out_.push_back(v);
}

void SwfOutput::u16(uint16_t v) {
    u8(static_cast<uint8_t>(v));
    u8(static_cast<uint8_t>(v >> 8));
}

void SwfOutput::u32(uint32_t v) {
    u16(static_cast<uint16_t>(v));
    u16(static_cast<uint16_t>(v >> 16));
}

void SwfOutput::bytes(std::span<const uint8_t> b) {
    align();
    out_.insert(out_.end(), b.begin(), b.end());
}

void SwfOutput::string(std::string_view s) {
    align();
    out_.insert(out_.end(), s.begin(), s.end());
    out_.push_back(0);
}

std::vector<uint8_t> SwfOutput::take() {
    align();
    return std::move(out_);
}

unsigned SwfOutput::signedBits(std::initializer_list<int64_t> values) {
    unsigned widest = 0;
    for (int64_t v : values) {
        if (v == 0) continue;
        // For a negative value the complement gives the bits needed besides the sign: 3 takes 2 +
        // 1 = 3 bits, -4 becomes 3 and also takes 3, and -1 becomes 0 and takes 1.
        uint64_t magnitude = static_cast<uint64_t>(v >= 0 ? v : ~v);
        unsigned n = 1;
        while (magnitude) {
            ++n;
            magnitude >>= 1;
        }
        widest = std::max(widest, n);
    }
    return widest;
}

std::vector<uint8_t> swfRect(int64_t xMin, int64_t xMax, int64_t yMin, int64_t yMax) {
    SwfOutput b;
    // For (0, 100, 0, 50), 100 needs 8 bits, so the result is 5 + 4 * 8 = 37 bits, padded to 5
    // bytes.
    const unsigned n = SwfOutput::signedBits({xMin, xMax, yMin, yMax});
    b.ub(5, n);
    for (int64_t v : {xMin, xMax, yMin, yMax}) b.sb(n, v);
    return b.take();
}

namespace {

void straightEdge(SwfOutput& b, bool vertical, int64_t delta) {
    // The four-bit count holds n - 2, so the width runs from 2 to 17 bits and a delta must lie
    // between -65536 and 65535.
    const unsigned n = std::max(2u, SwfOutput::signedBits({delta}));
    b.ub(1, 1);  // edge
    b.ub(1, 1);  // straight
    b.ub(4, n - 2);
    b.ub(1, 0);  // not a general line
    b.ub(1, vertical ? 1 : 0);
    b.sb(n, delta);
}

}  // namespace

// The caller must have declared one fill bit and no line bits, as swfBitmapRectShape() does: the
// line style flagged here then has an index of 0 bits, and none is written.
void swfRectangleRecords(SwfOutput& b, int width, int height) {
    b.ub(1, 0);     // style change
    b.ub(5, 0x0F);  // line style, fill 1, fill 0, move to
    b.ub(5, 0);     // move in 0 bits: to (0, 0)
    b.ub(1, 1);     // fill style 0
    b.ub(1, 0);     // fill style 1
    straightEdge(b, false, width);
    straightEdge(b, true, height);
    straightEdge(b, false, -int64_t(width));
    straightEdge(b, true, -int64_t(height));
    b.ub(6, 0);  // end of shape
}

std::vector<uint8_t> swfBitmapRectShape(uint16_t shapeId, uint16_t bitmapId, int width, int height) {
    SwfOutput b;
    b.u16(shapeId);
    b.bytes(swfRect(0, width, 0, height));
    b.u8(1);     // one fill style
    b.u8(0x43);  // non-smoothed clipped bitmap
    b.u16(bitmapId);
    b.ub(1, 0);  // identity matrix: no scale, no rotation, translation in 0 bits
    b.ub(1, 0);
    b.ub(5, 0);
    // This byte field also closes the matrix, whose 7 bits are padded to one byte.
    b.u8(0);     // no line styles
    b.u8(0x10);  // one fill bit, no line bits
    swfRectangleRecords(b, width, height);
    return b.take();
}

std::vector<uint8_t> swfPlaceObject2(uint16_t depth, uint16_t characterId, double scale, int64_t tx, int64_t ty) {
    SwfOutput b;
    b.u8(0x06);  // has matrix, has character
    b.u16(depth);
    b.u16(characterId);
    // 16.16 fixed point: a scale of 1.5 becomes 98304, which takes 18 bits with its sign.
    const int64_t fixedScale = std::llround(scale * 65536);
    b.ub(1, 1);
    const unsigned scaleBits = SwfOutput::signedBits({fixedScale});
    b.ub(5, scaleBits);
    b.sb(scaleBits, fixedScale);
    b.sb(scaleBits, fixedScale);
    b.ub(1, 0);
    const unsigned translateBits = SwfOutput::signedBits({tx, ty});
    b.ub(5, translateBits);
    b.sb(translateBits, tx);
    b.sb(translateBits, ty);
    return b.take();
}

std::pair<BitmapDataPtr, std::vector<uint8_t>> swfJpeg3Planes(const BitmapData& image, int width, int height) {
    auto colour = std::make_shared<BitmapData>(width, height, false, 0xFF000000);
    std::vector<uint8_t> alpha;
    alpha.reserve(std::size_t(width) * std::size_t(height));
    uint32_t* out = colour->data();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool inside = x < image.width() && y < image.height();
            // The stored pixels are premultiplied: their colour is already the colour over black.
            const uint32_t p = inside ? image.data()[std::size_t(y) * image.width() + x] : 0;
            // A pixel 0x80400000 gives the opaque colour 0xFF400000 and the alpha byte 0x80.
            out[std::size_t(y) * width + x] = 0xFF000000 | (p & 0xFFFFFF);
            alpha.push_back(static_cast<uint8_t>(p >> 24));
        }
    }
    colour->touch();
    return {std::move(colour), std::move(alpha)};
}

std::vector<uint8_t> swfJpeg3Body(uint16_t id, std::span<const uint8_t> jpeg, std::span<const uint8_t> alpha) {
    SwfOutput b;
    b.u16(id);
    // The length marks where the JPEG stream ends and the alpha plane begins; the plane has no
    // length of its own and runs to the end of the body.
    b.u32(static_cast<uint32_t>(jpeg.size()));
    b.bytes(jpeg);
    b.bytes(zlibDeflate(alpha));
    return b.take();
}

}  // namespace kalvo::platform
