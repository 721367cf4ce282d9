// The patcher's bit records: the shape it writes for an image, FileAttributes, rectangles and
// the widths of signed and unsigned fields.
#include <gtest/gtest.h>

#include "framework/creatorAvatar/utils/swf/SwfStructUtil.h"
#include "support/AnimationFileWriter.h"

namespace kalvo {
namespace {

using Bytes = std::vector<uint8_t>;

// The number and the shape go into one buffer and take() is compared whole, so a changed field
// width, field order or padding bit fails here. The rectangle is the one RectanglesInPixels uses,
// in pixels.
TEST(SwfStructUtilTest, TheBitmapRectangleShapeIsWrittenBitForBit) {
    SwfStructUtil out;
    out.writeUI16(2);
    out.writeShapeWithBitmapStyle(Rectangle{-25, -40, 50, 45}, 1);
    EXPECT_EQ(out.take(), (Bytes{0x02, 0x00, 0x5E, 0x0C, 0x3E, 0x93, 0x80, 0x32, 0x00, 0x01, 0x43, 0x01, 0x00, 0xD9,
                                 0x40, 0x00, 0x05, 0x00, 0x00, 0x0B, 0xC1, 0x93, 0x80, 0x00, 0x10, 0x3D, 0x78, 0x32,
                                 0x70, 0x5C, 0x8F, 0xA3, 0x95, 0xC2, 0x72, 0x41, 0x8E, 0x58, 0xF8, 0x00}));
}

// Each flag sets its own bit of the first byte: network 0x01, script3 0x08, metadata 0x10. All
// three give 0x19, and the other three bytes stay zero.
TEST(SwfStructUtilTest, FileAttributesFlags) {
    struct Row {
        bool metadata, script3, network;
        Bytes body;
    } rows[] = {
        {false, true, true, {0x09, 0, 0, 0}},
        {true, true, true, {0x19, 0, 0, 0}},
        {true, false, false, {0x10, 0, 0, 0}},
        {false, false, true, {0x01, 0, 0, 0}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(SwfStructUtil::writeFileAttributes(row.metadata, row.script3, row.network), row.body)
            << row.metadata << row.script3 << row.network;
}

// A signed width is the bits of the magnitude plus one for the sign: 800 needs 10, so -800 gives
// 11. Hence -1 takes 2 bits, and INT64_MIN, whose magnitude needs 64, takes 65.
TEST(SwfStructUtilTest, MinimumSizes) {
    struct Row {
        int64_t value;
        bool isSigned;
        unsigned bits;
    } rows[] = {
        {0, true, 1},       {0, false, 0},        {1, true, 2},          {-1, true, 2},
        {255, false, 8},    {-800, true, 11},     {65535, true, 17},     {65536, true, 18},
        {-65535, true, 17}, {0x140000, true, 22}, {INT64_MIN, true, 65},
    };
    for (const Row& row : rows)
        EXPECT_EQ(SwfStructUtil::calculateMinimumSize(row.value, row.isSigned), row.bits) << row.value;
    // One width must serve all the values, so the widest, -800, decides. Zeros still take the sign
    // bit.
    EXPECT_EQ(SwfStructUtil::calculateMinimumBitcount({-500, 500, -800, 100}), 11u);
    EXPECT_EQ(SwfStructUtil::calculateMinimumBitcount({0, 0}), 1u);
}

// Stored units are twentieths of a pixel, in the order x from, x to, y from, y to: -500 to 500
// becomes x -25 and width 1000 / 20 = 50. With 100 to 0, x comes from the first value and the
// width is the absolute difference.
TEST(SwfStructUtilTest, RectanglesInPixels) {
    struct Row {
        Bytes rect;
        Rectangle pixels;
    } rows[] = {
        {kalvo::testing::swfRect(-500, 500, -800, 100), {-25, -40, 50, 45}},
        {kalvo::testing::swfRect(0, 34000, 0, 34000), {0, 0, 1700, 1700}},
        // Maxima below minima give the same sides.
        {kalvo::testing::swfRect(100, 0, 60, 20), {5, 3, 5, 2}},
        {{0x00}, {0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        SwfStructUtil in(row.rect);
        const Rectangle r = in.readRectangle();
        EXPECT_EQ(r.x, row.pixels.x);
        EXPECT_EQ(r.y, row.pixels.y);
        EXPECT_EQ(r.width, row.pixels.width);
        EXPECT_EQ(r.height, row.pixels.height);
    }
    SwfStructUtil out;
    out.writeRectangle(Rectangle{-25, -40, 50, 45});
    EXPECT_EQ(out.take(), kalvo::testing::swfRect(-500, 500, -800, 100));
    // The first five bits give the field width, here 31, so the record needs 5 + 4 * 31 = 129 bits
    // and only 16 are there. Reading must throw rather than run past the end.
    const Bytes twoBytes{0xF8, 0x00};
    SwfStructUtil cut(twoBytes);
    EXPECT_THROW(cut.readRectangle(), SwfError) << "31-bit fields in two bytes";
}

}  // namespace
}  // namespace kalvo
