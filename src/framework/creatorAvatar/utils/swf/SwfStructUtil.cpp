/*
 * Reads and writes the bit-packed records of a shape body. Reading walks the style arrays and then
 * the shape records, keeping just the last bitmap id; the values it skips must still be consumed
 * at their exact widths, or every later field would be misread. Writing goes the other way: it
 * checks the rectangle, converts pixels to twips, works out the bit counts and emits bounds,
 * styles and edges in file order.
 */
#include "framework/creatorAvatar/utils/swf/SwfStructUtil.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

namespace kalvo {

namespace {

// Twips a RECT or a translation can hold: their bit counts are 5-bit fields.
constexpr double kMaxCornerTwips = double((int64_t{1} << 30) - 1);
// The longest side needs 16 bits and a sign, 17 in all, stored as 17 - 2 = 15, the largest value
// of an edge's 4-bit size field.
constexpr int64_t kMaxSideTwips = 65535;

std::string number(double v) {
    // to_string gives six decimals, so 0.500000 is cut to 0.5, and 3.000000 to 3. and then 3; the
    // point stops the cut before the zeros of 100.
    std::string text = std::to_string(v);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

Rectangle SwfStructUtil::readRectangle() {
    SwfInput& in = input();
    in.align();
    const unsigned bits = in.ub(5);
    const int64_t xMin = in.sb(bits), xMax = in.sb(bits), yMin = in.sb(bits), yMax = in.sb(bits);
    in.align();
    // Reversed edges still give positive sides, but x and y stay the stored minimums and are not
    // swapped.
    return {xMin / 20.0, yMin / 20.0, double(std::llabs(xMax - xMin)) / 20.0, double(std::llabs(yMax - yMin)) / 20.0};
}

ShapeInfo SwfStructUtil::readShapeWithStyle(bool shape3) {
    SwfInput& in = input();
    ShapeInfo info;
    readFillStyleArray(shape3, info);
    readLineStyleArray(shape3);
    in.align();
    // These widths hold for the style indices of the following records until a record brings new
    // styles.
    unsigned fillBits = in.ub(4), lineBits = in.ub(4);
    for (;;) {
        if (in.flag()) {
            // An edge: straight (general, or vertical or horizontal) or curved.
            const bool straight = in.flag();
            // Edge sizes are stored less 2, so a field of 0 means 2 bits per delta.
            const unsigned bits = in.ub(4) + 2;
            if (!straight) {
                // A curve holds two pairs of deltas, control point and anchor.
                for (int i = 0; i < 4; ++i) in.sb(bits);
            } else if (in.flag()) {
                in.sb(bits);
                in.sb(bits);
            } else {
                // The flag chooses vertical or horizontal; either way a single delta follows.
                in.flag();
                in.sb(bits);
            }
            continue;
        }
        const uint32_t flags = in.ub(5);
        if (flags == 0) break;  // the end record
        // The optional parts follow in this fixed order: move, two fill indices, line index, new
        // styles.
        if (flags & 0x01) {
            const unsigned moveBits = in.ub(5);
            in.sb(moveBits);
            in.sb(moveBits);
        }
        if (flags & 0x02) in.ub(fillBits);
        if (flags & 0x04) in.ub(fillBits);
        if (flags & 0x08) in.ub(lineBits);
        if (flags & 0x10) {
            // New styles: the records after it index the new arrays with new bit counts.
            readFillStyleArray(shape3, info);
            readLineStyleArray(shape3);
            in.align();
            fillBits = in.ub(4);
            lineBits = in.ub(4);
        }
    }
    in.align();
    return info;
}

void SwfStructUtil::readFillStyleArray(bool shape3, ShapeInfo& info) {
    SwfInput& in = input();
    std::size_t count = in.u8();
    // Here 0xFF marks an extended count; in DefineShape it simply means 255 styles.
    if (shape3 && count == 0xFF) count = in.u16();
    // Every fill style takes at least its type byte.
    if (count > in.remaining())
        throw SwfError(std::to_string(count) + " fill styles in " + std::to_string(in.remaining()) + " bytes");
    const std::size_t colourBytes = shape3 ? 4 : 3;
    for (std::size_t i = 0; i < count; ++i) {
        const uint8_t type = in.u8();
        if (type == 0x00) {
            in.skip(colourBytes);
        } else if (type == 0x10 || type == 0x12) {
            // A gradient ends the whole scan, so no later style or edge is read.
            readMatrix();
            throw SwfError("GRADIENT UNIMPLEMENTED");
        } else if (type == 0x13) {
            throw SwfError("FOCALGRADIENT");
        } else if (type >= 0x40 && type <= 0x43) {
            // Each bitmap fill overwrites the id, also one from a later style array, so the last
            // one wins.
            info.bitmapId = in.u16();
            readMatrix();
        }
        // Any other type carries nothing the scan knows of.
    }
}

void SwfStructUtil::readLineStyleArray(bool shape3) {
    SwfInput& in = input();
    std::size_t count = in.u8();
    if (shape3 && count == 0xFF) count = in.u16();
    // Width plus colour: 6 bytes with RGBA, 5 with RGB.
    const std::size_t styleBytes = 2 + (shape3 ? 4 : 3);
    if (count * styleBytes > in.remaining())
        throw SwfError(std::to_string(count) + " line styles in " + std::to_string(in.remaining()) + " bytes");
    in.skip(count * styleBytes);
}

void SwfStructUtil::readMatrix() {
    SwfInput& in = input();
    in.align();
    // Scale and rotation are each optional behind a flag; the translation has no flag and is
    // present even when its bit count is 0.
    if (in.flag()) {
        const unsigned bits = in.ub(5);
        in.sb(bits);
        in.sb(bits);
    }
    if (in.flag()) {
        const unsigned bits = in.ub(5);
        in.sb(bits);
        in.sb(bits);
    }
    const unsigned bits = in.ub(5);
    in.sb(bits);
    in.sb(bits);
    in.align();
}

void SwfStructUtil::writeUB(unsigned bits, uint32_t value) {
    out_.ub(bits, value);
}

void SwfStructUtil::writeSB(unsigned bits, int32_t value) {
    out_.sb(bits, value);
}

void SwfStructUtil::writeUI8(uint8_t value) {
    out_.u8(value);
}

void SwfStructUtil::writeUI16(uint16_t value) {
    out_.u16(value);
}

void SwfStructUtil::align() {
    out_.align();
}

void SwfStructUtil::writeRectangle(const Rectangle& rect) {
    // Checked before anything is written. The finite test is needed because NaN would pass the
    // size comparison.
    for (double v : {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height})
        if (!std::isfinite(v) || std::fabs(v * 20) > kMaxCornerTwips)
            throw Error(Text("a rectangle corner at " + number(v) + " pixels is beyond what a RECT holds"));
    const int64_t xMin = twips(rect.x), xMax = twips(rect.x + rect.width);
    const int64_t yMin = twips(rect.y), yMax = twips(rect.y + rect.height);
    // All four corners share one width: for 0, 2000, 0, 1000 twips, 2000 takes 11 bits and a sign,
    // so 12.
    const unsigned bits = calculateMinimumBitcount({xMin, xMax, yMin, yMax});
    align();
    writeUB(5, bits);
    for (int64_t v : {xMin, xMax, yMin, yMax}) writeSB(bits, static_cast<int32_t>(v));
    align();
}

void SwfStructUtil::writeBitmapMatrix(int32_t translateX, int32_t translateY) {
    static constexpr int32_t kScale = 0x140000;  // 20.0: one image pixel per stage pixel
    align();
    writeUB(1, 1);
    // The scale is 16.16 fixed point: 20 * 65536 = 0x140000 takes 21 bits, and the sign makes 22.
    writeUB(5, 22);
    writeSB(22, kScale);
    writeSB(22, kScale);
    // No rotation or skew part.
    writeUB(1, 0);
    const unsigned bits = calculateMinimumBitcount({translateX, translateY});
    writeUB(5, bits);
    writeSB(bits, translateX);
    writeSB(bits, translateY);
    align();
}

void SwfStructUtil::writeShapeWithBitmapStyle(const Rectangle& rect, uint16_t bitmapId) {
    // Must come first: it throws before any output, and its limits make the casts to int32_t and
    // the edge bit counts below fit.
    checkShapeRect(rect);
    const auto x = static_cast<int32_t>(twips(rect.x)), y = static_cast<int32_t>(twips(rect.y));
    const auto w = static_cast<int32_t>(twips(rect.width)), h = static_cast<int32_t>(twips(rect.height));
    writeRectangle(rect);
    writeUI8(1);
    writeUI8(0x43);  // non-smoothed clipped bitmap
    writeUI16(bitmapId);
    writeBitmapMatrix(x, y);
    writeUI8(0);     // no line styles
    writeUI8(0x10);  // one fill bit, no line bits
    // Move to the corner with fill style 1 on the left.
    writeUB(1, 0);
    // Sets the move, both fill and the line flags; the line index itself takes no bits, as the
    // line width above is 0.
    writeUB(5, 0x0F);
    const unsigned moveBits = calculateMinimumBitcount({x, y});
    writeUB(5, moveBits);
    writeSB(moveBits, x);
    writeSB(moveBits, y);
    writeUB(1, 1);
    writeUB(1, 0);
    const struct {
        int32_t delta;
        // Right, down, left and up: the deltas cancel out, so the outline closes at its starting
        // corner.
        bool vertical;
    } edges[] = {{w, false}, {h, true}, {-w, false}, {-h, true}};
    for (const auto& edge : edges) {
        const unsigned bits = calculateMinimumSize(edge.delta, true);
        writeUB(1, 1);
        writeUB(1, 1);
        // Cannot wrap below zero: checkShapeRect requires at least 1 twip, which takes 2 bits
        // signed and is stored as 0.
        writeUB(4, bits - 2);
        writeUB(1, 0);
        writeUB(1, edge.vertical ? 1 : 0);
        writeSB(bits, edge.delta);
    }
    // The end record: a zero type bit and five zero flags.
    writeUB(6, 0);
    align();
}

std::vector<uint8_t> SwfStructUtil::take() {
    return out_.take();
}

std::vector<uint8_t> SwfStructUtil::writeFileAttributes(bool hasMetadata, bool actionScript3, bool useNetwork) {
    SwfStructUtil out;
    // The fields fill exactly 4 bytes. With only actionScript3 and useNetwork set, the first byte
    // is 00001001, so the body is 09 00 00 00.
    out.writeUB(3, 0);
    out.writeUB(1, hasMetadata ? 1 : 0);
    out.writeUB(1, actionScript3 ? 1 : 0);
    out.writeUB(2, 0);
    out.writeUB(1, useNetwork ? 1 : 0);
    out.writeUB(24, 0);
    return out.take();
}

unsigned SwfStructUtil::calculateMinimumSize(int64_t value, bool isSigned) {
    // Negating as unsigned keeps the smallest int64_t from overflowing. 200 and -200 both take 8
    // bits, 9 when signed.
    const uint64_t magnitude = value < 0 ? uint64_t(0) - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    return static_cast<unsigned>(std::bit_width(magnitude)) + (isSigned ? 1u : 0u);
}

unsigned SwfStructUtil::calculateMinimumBitcount(std::initializer_list<int64_t> values, bool isSigned) {
    unsigned widest = 0;
    for (int64_t v : values) widest = std::max(widest, calculateMinimumSize(v, isSigned));
    return widest;
}

int64_t SwfStructUtil::twips(double pixels) {
    // Cutting toward zero treats both signs alike: 1.03 pixels is 20.6 twips and gives 20, -1.03
    // gives -20.
    return static_cast<int64_t>(std::trunc(pixels * 20));
}

void SwfStructUtil::checkShapeRect(const Rectangle& rect) {
    // Corners come before sides: once x and x + width are known to be bounded, the width is too,
    // so its conversion to an integer below is well defined.
    for (double v : {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height})
        if (!std::isfinite(v) || std::fabs(v * 20) > kMaxCornerTwips)
            throw Error(Text("a shape corner at " + number(v) + " pixels is beyond what a shape holds"));
    for (double side : {rect.width, rect.height}) {
        // The limit applies after the cut, so 0.04 pixels, 0.8 twips, counts as 0 and is refused.
        const int64_t t = twips(side);
        if (t < 1 || t > kMaxSideTwips)
            throw Error(Text("a shape side of " + number(side) + " pixels (" + std::to_string(t) +
                             " twips): a side takes 1 to 65535 twips (0.05 to 3276.75 pixels)"));
    }
}

}  // namespace kalvo
