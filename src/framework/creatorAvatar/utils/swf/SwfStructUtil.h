#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

#include "framework/creatorAvatar/utils/swf/ShapeInfo.h"
#include "platform/geom/Rectangle.h"
#include "platform/swf/SwfInput.h"
#include "platform/swf/SwfOutput.h"

namespace kalvo {

// A bit cursor over a tag body, for the few records the patcher reads and writes: bits most
// significant first, every group of bit fields starting at a fresh byte and padded with zero
// bits to the end of its last byte, byte fields little-endian. Made with bytes it reads them
// (never past their end); made without, it writes into its own.
class SwfStructUtil {
public:
    SwfStructUtil() = default;
    explicit SwfStructUtil(std::span<const uint8_t> bytes) : in_(bytes) {}

    // --- reading
    SwfInput& input() { return *in_; }
    // A RECT in pixels: x = Xmin / 20, y = Ymin / 20, width |Xmax - Xmin| / 20, height likewise.
    Rectangle readRectangle();
    // A SHAPEWITHSTYLE, scanned only for the bitmap it fills with last. DefineShape3 has RGBA
    // colours and a 0xFF count followed by a UI16; DefineShape has RGB colours and byte counts.
    // Gradient fills are not understood: "GRADIENT UNIMPLEMENTED", "FOCALGRADIENT".
    ShapeInfo readShapeWithStyle(bool shape3);
    void readFillStyleArray(bool shape3, ShapeInfo& info);
    void readLineStyleArray(bool shape3);
    // Skips a MATRIX.
    void readMatrix();

    // --- writing
    void writeUB(unsigned bits, uint32_t value);
    void writeSB(unsigned bits, int32_t value);
    void writeUI8(uint8_t value);
    void writeUI16(uint16_t value);
    // Pads the current byte with zero bits.
    void align();
    // 20 x, 20 (x + width), 20 y, 20 (y + height) twips, each cut toward zero.
    void writeRectangle(const Rectangle& rect);
    // A bitmap matrix of scale 20.0 and the translation in twips.
    void writeBitmapMatrix(int32_t translateX, int32_t translateY);
    // Everything of a shape body after its id: the rectangle filled with the bitmap at one image
    // pixel per stage pixel, its top-left corner at (x, y), clipped to the rectangle.
    void writeShapeWithBitmapStyle(const Rectangle& rect, uint16_t bitmapId);
    std::vector<uint8_t> take();

    // A FileAttributes body: three zero bits, HasMetadata, the script flag, two zero bits,
    // UseNetwork, then 24 zero bits.
    static std::vector<uint8_t> writeFileAttributes(bool hasMetadata, bool actionScript3, bool useNetwork);
    // The significant bits of the value's magnitude, and one more for the sign when signed
    // (0 takes 1 bit signed, none unsigned).
    static unsigned calculateMinimumSize(int64_t value, bool isSigned);
    static unsigned calculateMinimumBitcount(std::initializer_list<int64_t> values, bool isSigned = true);
    // Pixels to whole twips, the fraction cut off toward zero.
    static int64_t twips(double pixels);
    // A rectangle the shape rewrite can write: sides of 1 to 65535 twips (an edge's bit count
    // must fit in its 4-bit field) and corners that fit a RECT. Otherwise an Error saying why.
    static void checkShapeRect(const Rectangle& rect);

private:
    std::optional<SwfInput> in_;
    platform::SwfOutput out_;
};

}  // namespace kalvo
