// The test writer of animation files against the layout's own bytes, and its files read back
// through the movie reader and drawn by the renderer.
#include <gtest/gtest.h>

#include "platform/amf/Zlib.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/render/Renderer.h"
#include "platform/swf/SwfMovie.h"
#include "support/AnimationFileWriter.h"

namespace kalvo::testing {
namespace {

using platform::SwfFile;
using platform::SwfMovie;
using Bytes = std::vector<uint8_t>;

// Compares two colours byte by byte, alpha included, and returns the largest difference. The bytes
// become int before the subtraction, as unsigned values would wrap around. For example, 0xFFFF0000
// against 0xFFF00A00 differs by 0, 15, 10 and 0, which gives 15.
int channelDiff(uint32_t a, uint32_t b) {
    int d = 0;
    for (int sh = 0; sh < 32; sh += 8) d = std::max(d, std::abs(int((a >> sh) & 0xFF) - int((b >> sh) & 0xFF)));
    return d;
}

std::vector<uint16_t> codes(const SwfFile& file) {
    std::vector<uint16_t> out;
    for (const auto& t : file.tags) out.push_back(t.tagType);
    return out;
}

// Reads the low byte first. at() throws if the tag body is too short, so a wrong length fails the
// test instead of reading past the end.
uint16_t u16At(const Bytes& b, std::size_t at) {
    return uint16_t(b.at(at) | (b.at(at + 1) << 8));
}

TEST(AnimationFileWriterTest, PiecesAreTheLayoutsOwnBytes) {
    // A 60 x 90 image with bitmap id 1 and shape id 2.
    const Bytes shape = swfBitmapRectShape(2, 1, 60, 90);
    // After the id come five bytes of bounds: the bits 01000 say that four fields of 8 bits
    // follow, and these hold 0, 60, 0 and 90. Then come one fill style with the bitmap's id, an
    // empty line style list and the edges.
    EXPECT_EQ(shape, (Bytes{0x02, 0x00, 0x40, 0x01, 0xE0, 0x02, 0xD0, 0x01, 0x43, 0x01, 0x00, 0x00, 0x00,
                            0x10, 0x3C, 0x16, 0xA3, 0xCD, 0x95, 0xAD, 0x48, 0x9B, 0x34, 0xC0, 0x00}));
    const Bytes tag = swfTag(32, shape);
    // Code and length share 16 bits: the shape is 25 bytes long, and 32 * 64 + 25 is 0x0819,
    // stored low byte first.
    EXPECT_EQ(Bytes(tag.begin(), tag.begin() + 2), (Bytes{0x19, 0x08}));
    EXPECT_EQ(swfRect(0, 2000, 0, 2000), (Bytes{0x60, 0x00, 0x3E, 0x80, 0x00, 0x3E, 0x80}));
    EXPECT_EQ(swfTag(69, {0x19, 0, 0, 0}), (Bytes{0x44, 0x11, 0x19, 0, 0, 0}));
    EXPECT_EQ(swfTag(9, {0xCC, 0xCC, 0xCC}), (Bytes{0x43, 0x02, 0xCC, 0xCC, 0xCC}));
    EXPECT_EQ(swfTag(1, {}), (Bytes{0x40, 0x00}));
    EXPECT_EQ(swfTag(0, {}), (Bytes{0x00, 0x00}));

    // The width is the fewest bits for a value including its sign: 2000 takes 11 bits and one for
    // the sign, 60 takes 6 and one. Zero needs no bits and -1 just the sign.
    struct Width {
        int64_t value;
        unsigned bits;
    } widths[] = {{2000, 12}, {60, 7}, {-60, 7}, {655360, 21}, {1310720, 22}, {0, 0}, {-1, 1}};
    for (const auto& w : widths) EXPECT_EQ(SwfBits::signedBits({w.value}), w.bits) << w.value;
}

TEST(AnimationFileWriterTest, FilesHoldTheirTagsInTheLayoutsOrder) {
    auto image = std::make_shared<platform::BitmapData>(6, 4, true, 0x80FF0000);
    AnimationFile one;
    one.metadata = {{"generatedSwf", "1"}, {"isMovement", "1"}};
    one.images = {{"south", {.bitmap = image, .width = 6, .height = 4}}};
    const Bytes bytes = writeAnimationFile(one);
    ASSERT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{'C', 'W', 'S', 9}));
    // The first eight bytes, signature, version and length, are never compressed, so inflating
    // starts behind them.
    const Bytes inflated = platform::zlibInflate(Bytes(bytes.begin() + 8, bytes.end()));
    // The length field counts the file as it would be uncompressed, with those eight bytes
    // included.
    EXPECT_EQ(bytes[4] | bytes[5] << 8 | bytes[6] << 16 | bytes[7] << 24, int(inflated.size() + 8));
    EXPECT_EQ(Bytes(inflated.begin(), inflated.begin() + 11),
              (Bytes{0x60, 0x00, 0x3E, 0x80, 0x00, 0x3E, 0x80, 0x00, 0x0C, 0x01, 0x00}));

    auto file = SwfFile::read(bytes);
    ASSERT_TRUE(file);
    // The file-wide tags 69, 77 and 9 come first, then for the image its label 43, picture 35,
    // shape 32, placement 26 and frame 1, and at last the end tag 0.
    EXPECT_EQ(codes(*file), (std::vector<uint16_t>{69, 77, 9, 43, 35, 32, 26, 1, 0}));
    const std::string meta = "<kalvoMeta><generatedSwf>1</generatedSwf><isMovement>1</isMovement></kalvoMeta>";
    Bytes metaBytes(meta.begin(), meta.end());
    metaBytes.push_back(0);
    EXPECT_EQ(file->tags[1].data, metaBytes);
    EXPECT_EQ(file->tags[3].data, (Bytes{'s', 'o', 'u', 't', 'h', 0}));
    EXPECT_TRUE(file->tags[4].longHeader) << "DefineBitsJPEG3 always takes the long header";
    EXPECT_EQ(u16At(file->tags[4].data, 0), 1);
    EXPECT_EQ(u16At(file->tags[5].data, 0), 2);
    // The flags 06 announce a character id and a matrix, which is why the id can be read at offset
    // 3, behind the flags and the depth.
    EXPECT_EQ(file->tags[6].data[0], 0x06);
    EXPECT_EQ(u16At(file->tags[6].data, 1), 0) << "depth";
    EXPECT_EQ(u16At(file->tags[6].data, 3), 2) << "the shape is placed";

    // Two images of one label, two frames each: RemoveObject2 of depth 0, the next at depth 1.
    AnimationFile two;
    // Two images of two frames each must give a frame count of 4, with two tags of code 1 in a row
    // for each image.
    two.framesPerImage = 2;
    two.images = {{"west", {.bitmap = image, .width = 6, .height = 4}},
                  {"", {.bitmap = image, .width = 6, .height = 4}}};
    file = SwfFile::read(writeAnimationFile(two));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->frameCount, 4);
    // There is a single 43 in the list, since the second image has an empty label and gets no
    // label tag. Its picture and shape carry on with ids 3 and 4.
    EXPECT_EQ(codes(*file), (std::vector<uint16_t>{69, 77, 9, 43, 35, 32, 26, 1, 1, 28, 35, 32, 26, 1, 1, 0}));
    EXPECT_EQ(file->tags[9].data, (Bytes{0, 0}));
    EXPECT_EQ(u16At(file->tags[10].data, 0), 3);
    EXPECT_EQ(u16At(file->tags[11].data, 0), 4);
    EXPECT_EQ(u16At(file->tags[12].data, 1), 1);
    EXPECT_EQ(u16At(file->tags[12].data, 3), 4);
}

TEST(AnimationFileWriterTest, PlacementScalesAndCutsTheCornerTowardZero) {
    // The scale is 20 for content at full size and 10 for content scaled down, where the corner is
    // halved too. The last row shows cutting and not rounding: 5.7 becomes 5.
    struct Row {
        bool scaledDown;
        double x, y;
        double scale, tx, ty;
    } rows[] = {
        {true, -61, -150, 10, -30, -75},  // -30.5 is cut to -30: -600 twips
        {false, -61, -150, 20, -61, -150},
        {false, 5.7, 3.2, 20, 5, 3},
    };
    for (const Row& row : rows) {
        AnimationFile f;
        f.images = {
            {"south",
             {.bitmap = nullptr, .width = 4, .height = 4, .x = row.x, .y = row.y, .scaleContentDown = row.scaledDown}}};
        auto movie = SwfMovie::read(writeAnimationFile(f));
        ASSERT_TRUE(movie);
        ASSERT_EQ(movie->root->numChildren(), 1);
        const auto& m = movie->root->getChildAt(0)->matrix();
        EXPECT_DOUBLE_EQ(m.a, row.scale);
        EXPECT_DOUBLE_EQ(m.d, row.scale);
        // The file holds the corner in twips and the reader gives pixels, 20 twips each, so -600
        // comes back as -30.
        EXPECT_DOUBLE_EQ(m.tx, row.tx);
        EXPECT_DOUBLE_EQ(m.ty, row.ty);
    }
}

TEST(AnimationFileWriterTest, FilesReadBackAndRenderTheirPixels) {
    // Frame 1 ("south"): a picture, red left, blue right, its last column transparent. Frame 2
    // ("west"): a solid green rectangle at (40, 10), inside a sprite.
    auto picture = std::make_shared<platform::BitmapData>(32, 16, true, 0xFFFF0000);
    // The second fill covers columns 16 to 31, and the third then clears column 31 again, so their
    // order matters.
    picture->fillRect({16, 0, 16, 16}, 0xFF0000FF);
    picture->fillRect({31, 0, 1, 16}, 0x00000000);
    AnimationFile f;
    f.quality = 90;
    f.metadata = {{"generatedSwf", "1"}};
    f.images = {{"south", {.bitmap = picture, .width = 32, .height = 16}},
                {"west", {.bitmap = nullptr, .color = 0xFF00FF00, .width = 8, .height = 6, .x = 40, .y = 10}}};
    // Applies to the last image, "west", while "south" is placed directly on the main timeline.
    f.nestLastInSprite = true;
    auto movie = SwfMovie::read(writeAnimationFileUncompressed(f));
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->metadata, "<kalvoMeta><generatedSwf>1</generatedSwf></kalvoMeta>");
    platform::MovieClip& clip = *movie->root;
    EXPECT_EQ(clip.totalFrames(), 2);
    EXPECT_EQ(clip.framesLoaded(), 2);

    // Draws the clip as it stands at the moment of the call on a fresh, fully transparent bitmap,
    // so a pixel of 0 means that nothing was drawn there.
    auto render = [&] {
        auto target = std::make_shared<platform::BitmapData>(100, 100, true, 0);
        platform::Renderer().draw(clip, *target);
        return target;
    };
    auto frame1 = render();
    // The picture goes through JPEG, which does not keep colours exactly, hence the tolerance of
    // 24 per channel.
    EXPECT_LE(channelDiff(frame1->getPixel32(4, 8), 0xFFFF0000), 24);
    EXPECT_LE(channelDiff(frame1->getPixel32(20, 8), 0xFF0000FF), 24);
    EXPECT_EQ(frame1->getPixel32(31, 8) >> 24, 0u) << "the alpha plane keeps the column transparent";
    EXPECT_EQ(frame1->getPixel32(4, 17), 0u) << "below the picture";

    // Going by the label also shows that "west" was read as the name of frame 2.
    clip.gotoAndStop("west");
    ASSERT_EQ(clip.numChildren(), 1);
    EXPECT_NE(std::dynamic_pointer_cast<platform::MovieClip>(clip.getChildAt(0)), nullptr) << "inside a sprite";
    auto frame2 = render();
    EXPECT_EQ(frame2->getPixel32(4, 8), 0u) << "the picture was removed";
    // The rectangle starts at (40, 10) and is 8 by 6, so (47, 15) is its last pixel and (48, 16)
    // the first one diagonally outside. A solid fill passes no JPEG step and is compared exactly.
    EXPECT_EQ(frame2->getPixel32(41, 11), 0xFF00FF00u);
    EXPECT_EQ(frame2->getPixel32(47, 15), 0xFF00FF00u);
    EXPECT_EQ(frame2->getPixel32(48, 16), 0u);
}

}  // namespace
}  // namespace kalvo::testing
