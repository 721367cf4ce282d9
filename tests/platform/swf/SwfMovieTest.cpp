// The movie file reader on bytes built here by hand: the header forms, the tags it reads into a
// MovieClip, the pictures and their alpha, and every kind of damage ending in SwfError.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/amf/Zlib.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/render/Renderer.h"
#include "platform/swf/SwfCharacters.h"
#include "platform/swf/SwfMovie.h"
#include "support/PictureBytes.h"

namespace kalvo::platform {
namespace {

using Bytes = std::vector<uint8_t>;

// Turns pairs of hex digits into bytes. Spaces may stand anywhere, even inside a pair, and a
// single digit left at the end is dropped without notice, so literals need an even number of
// digits.
Bytes hex(std::string_view text) {
    Bytes out;
    std::string digits;
    for (char c : text) {
        if (c == ' ') continue;
        digits += c;
        if (digits.size() == 2) {
            out.push_back(static_cast<uint8_t>(std::stoi(digits, nullptr, 16)));
            digits.clear();
        }
    }
    return out;
}

// The left side is taken by value and grows as a copy, so chains of + leave the shared constants
// unchanged.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Numbers in these files are stored low byte first, here and in u32.
Bytes u16(uint16_t v) {
    return {uint8_t(v), uint8_t(v >> 8)};
}

Bytes u32(uint32_t v) {
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

Bytes text(std::string_view s) {
    Bytes out(s.begin(), s.end());
    out.push_back(0);
    return out;
}

// The code takes the upper ten bits and the length the lower six. The length 63 is reserved to say
// that a 32-bit length follows, so 62 bytes is the longest body for the short form. Code 43 with
// the six bytes of "south" and its zero gives 43 * 64 + 6 = 0x0AC6, written C6 0A.
Bytes tag(uint16_t code, const Bytes& body, bool longForm = false) {
    if (!longForm && body.size() < 63) return u16(uint16_t(code << 6 | body.size())) + body;
    return u16(uint16_t(code << 6 | 0x3F)) + u32(uint32_t(body.size())) + body;
}

// The stage of 100 x 100 pixels, 12 frames per second, and the frame count.
Bytes stage(uint16_t frames) {
    // The rectangle's first five bits give 12 bits per field, with 2000 twips for width and
    // height. The rate 00 0C is 8.8 fixed point, low byte first, which makes 12.
    return hex("60 00 3E 80 00 3E 80 00 0C") + u16(frames);
}

// The length counts the uncompressed body plus these eight bytes, also when the body is then
// compressed. Any signature other than 'C' leaves the body plain, which the tests use for a wrong
// signature as well as for 'F'.
Bytes file(char signature, uint8_t version, const Bytes& inflated) {
    Bytes head{uint8_t(signature), 'W', 'S', version};
    head = head + u32(uint32_t(inflated.size() + 8));
    return head + (signature == 'C' ? zlibDeflate(inflated) : inflated);
}

// A rectangle of 60 x 90 twips, fill style 1 on the left of its four edges: the bounds, then the
// records after the style arrays.
const Bytes kBounds = hex("40 01 E0 02 D0");
// The leading 00 is the empty line style list. The next byte sets one bit for fill indexes and
// none for line indexes, so the edges can refer to fill style 1 at most.
const Bytes kRecords = hex("00 10 3C 16 A3 CD 95 AD 48 9B 34 C0 00");
// Scale 20, no rotation, no translation: one twip of a shape to a pixel.
const Bytes kScale20 = hex("D9 40 00 05 00 00 00");
// Scale 20 and a translation of (200, 400) twips.
const Bytes kScale20At10x20 = hex("D9 40 00 05 00 00 0A 32 19 00");

// The colour is given as ARGB, but the file wants red, green, blue and then alpha, so the top byte
// is written last.
Bytes solidShape3(uint16_t id, uint32_t argb) {
    return u16(id) + kBounds +
           Bytes{1, 0x00, uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), uint8_t(argb >> 24)} + kRecords;
}

// This shape form has no alpha, so the top byte of the argument is ignored and the colour has
// three bytes.
Bytes solidShape1(uint16_t id, uint32_t rgb) {
    return u16(id) + kBounds + Bytes{1, 0x00, uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)} + kRecords;
}

// Flags 06 place a new character with a matrix. Depth comes before id, both in the arguments and
// in the file.
Bytes place(uint16_t depth, uint16_t id, const Bytes& matrix = kScale20) {
    return tag(26, Bytes{0x06} + u16(depth) + u16(id) + matrix);
}

// Gives just the main clip, or null where the reader gives no movie. The rest of the movie is
// dropped here, so tests that need its metadata or colour read it themselves.
std::shared_ptr<MovieClip> readClip(const Bytes& bytes) {
    auto movie = SwfMovie::read(bytes);
    if (!movie) return nullptr;
    return movie->root;
}

// Draws the object on a transparent 100 x 100 bitmap and returns the pixel at the given point,
// which need not be a centre. The coordinates are cut to whole pixels and have to lie inside the
// bitmap.
uint32_t centrePixel(const DisplayObject& object, double x, double y) {
    BitmapData target(100, 100, true, 0);
    Renderer().draw(object, target);
    return target.getPixel32(int(x), int(y));
}

// Alpha is compared like the colour channels, so a wrong opacity fails as well as a wrong colour.
int channelDiff(uint32_t a, uint32_t b) {
    int d = 0;
    for (int sh = 0; sh < 32; sh += 8) d = std::max(d, std::abs(int((a >> sh) & 0xFF) - int((b >> sh) & 0xFF)));
    return d;
}

TEST(SwfMovieTest, ReadsBothSignaturesAndBothTagHeaderForms) {
    // headerBytes covers the rectangle, two bytes of rate and two of frame count. Four 12-bit
    // fields behind five bits take 53 bits, or 7 bytes, which makes 11. A width of 1700 pixels is
    // 34000 twips and needs 17 bits with its sign, so 73 bits, or 10 bytes, which makes 14.
    struct Row {
        const char* name;
        char signature;
        Bytes rect;
        bool longLabel;
        std::size_t headerBytes;
        double stageWidth;
    } rows[] = {
        {"plain, short headers", 'F', hex("60 00 3E 80 00 3E 80"), false, 11, 100},
        {"compressed, short headers", 'C', hex("60 00 3E 80 00 3E 80"), false, 11, 100},
        {"plain, long label header", 'F', hex("60 00 3E 80 00 3E 80"), true, 11, 100},
        {"compressed, long label header", 'C', hex("60 00 3E 80 00 3E 80"), true, 11, 100},
        {"a stage of 1700 pixels: 17-bit rectangle", 'C', hex("88 00 01 09 A0 00 00 42 68 00"), false, 14, 1700},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Just the label's tag changes its header form. Its body is short enough for either, so
        // the reader cannot infer the form from the length.
        const Bytes body = row.rect + hex("00 0C") + u16(2) + tag(69, hex("08 00 00 00")) +
                           tag(43, text("south"), row.longLabel) + tag(32, solidShape3(1, 0xFFFF0000)) + place(1, 1) +
                           tag(1, {}) + tag(1, {}) + tag(0, {});
        const Bytes bytes = file(row.signature, 9, body);
        auto swf = SwfFile::read(bytes);
        ASSERT_TRUE(swf);
        EXPECT_EQ(swf->compressed, row.signature == 'C');
        EXPECT_EQ(swf->version, 9);
        EXPECT_EQ(swf->header.size(), row.headerBytes);
        EXPECT_DOUBLE_EQ(swf->frameSizePixels().width, row.stageWidth);
        EXPECT_DOUBLE_EQ(swf->frameRate, 12);
        EXPECT_EQ(swf->frameCount, 2);
        std::vector<uint16_t> codes;
        for (const auto& t : swf->tags) codes.push_back(t.tagType);
        EXPECT_EQ(codes, (std::vector<uint16_t>{69, 43, 32, 26, 1, 1, 0}));
        // The form of the header is remembered apart from the length, so a short body under a long
        // header is still known as such.
        EXPECT_EQ(swf->tags[1].longHeader, row.longLabel);
        EXPECT_EQ(swf->tags[1].data, text("south")) << "the body is kept as read";

        auto clip = readClip(bytes);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->totalFrames(), 2);
        EXPECT_EQ(clip->framesLoaded(), 2);
        ASSERT_EQ(clip->currentLabels().size(), 1u);
        EXPECT_EQ(clip->currentLabels()[0].name, "south");
        // Frames are counted from 1, as they are for gotoAndStop.
        EXPECT_EQ(clip->currentLabels()[0].frame, 1);
        EXPECT_EQ(clip->numChildren(), 1);
    }
}

TEST(SwfMovieTest, EmptyFilesAndVersionsAboveNineGiveNothing) {
    const Bytes body = stage(1) + tag(1, {}) + tag(0, {});
    // These files give a null result and no exception. The row with junk behind the header also
    // fixes the order: the version must be looked at before inflating, or that row would throw.
    struct Row {
        const char* name;
        Bytes bytes;
    } rows[] = {
        {"empty", {}},
        {"plain version 10", file('F', 10, body)},
        {"compressed version 10", file('C', 10, body)},
        {"version 10 that does not even inflate", Bytes{'C', 'W', 'S', 10, 0x10, 0, 0, 0, 'j', 'u', 'n', 'k'}},
        {"version 255", file('F', 255, body)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(SwfFile::read(row.bytes));
        EXPECT_FALSE(SwfMovie::read(row.bytes));
    }
    // The same body under version 9 is accepted, so it was the version that turned the others
    // away.
    EXPECT_TRUE(SwfMovie::read(file('F', 9, body))) << "version 9 is read";
}

TEST(SwfMovieTest, AStreamThatDoesNotInflateCannotUncompress) {
    const Bytes good = file('C', 9, stage(1) + tag(1, {}) + tag(0, {}));
    // Eleven bytes are the eight of the file header and three of the compressed stream.
    Bytes truncated(good.begin(), good.begin() + 11);
    Bytes damaged = good;
    damaged[8] ^= 0xFF;  // the zlib header
    for (const Bytes& bytes : {truncated, damaged, Bytes{'C', 'W', 'S', 9, 0x20, 0, 0, 0, 1, 2, 3, 4, 5}}) {
        try {
            SwfMovie::read(bytes);
            ADD_FAILURE() << "read";
        } catch (const SwfError& e) {
            // The text is compared whole, so the three kinds of broken stream must not be told
            // apart in the message.
            EXPECT_STREQ(e.what(), "cannot uncompress");
        }
    }
}

TEST(SwfMovieTest, InflatingStopsAtTheFileLengthAndAtSixteenMebibytes) {
    // Behind the End tag, inside FileLength but past the cap, a tag claims more than is left.
    const Bytes head = stage(1) + tag(1, {}) + tag(0, {});
    const Bytes tail = tag(1, Bytes(200, 0));
    Bytes bytes = file('C', 9, head + tail);
    // Changing the lowest length byte is enough. The whole body is 221 bytes, so the old length of
    // 229 already had zeros above it; the new one is 15 + 8 = 23.
    bytes[4] = uint8_t(head.size() + 8);  // FileLength ends the body right after End
    auto movie = SwfMovie::read(bytes);
    ASSERT_TRUE(movie);
    // The two tags are the frame and the end tag, with nothing read from the tail.
    EXPECT_EQ(movie->file.tags.size(), 2u);

    // A 17 MiB body: its first tag claims 17 MiB, but only 16 MiB are inflated.
    const Bytes big = stage(0) + u16(uint16_t(87 << 6 | 0x3F)) + u32(17u << 20) + Bytes(17u << 20, 0);
    try {
        SwfFile::read(file('C', 9, big));
        ADD_FAILURE() << "read beyond the cap";
    } catch (const SwfError& e) {
        EXPECT_NE(std::string(e.what()).find("DefineBinaryData tag at offset 11 claims 17825792 bytes"),
                  std::string::npos)
            << e.what();
    }
}

TEST(SwfMovieTest, Jpeg3TakesItsAlphaPlanePixelByPixel) {
    const Bytes jpeg = kalvo::testing::makeJpeg(2, 2, 0x404040);
    // One alpha byte per pixel, row by row, so 255 and 128 belong to the upper row and 64 and 0 to
    // the lower one.
    const Bytes alpha = zlibDeflate(Bytes{255, 128, 64, 0});
    struct Row {
        const char* name;
        Bytes imageData;
    } rows[] = {
        {"a JPEG stream", jpeg},
        {"behind the old FF D9 FF D8 lead", hex("FF D9 FF D8") + jpeg},
        {"behind an empty table stream FF D8 FF D9", hex("FF D8 FF D9") + jpeg},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The 32-bit number is the length of the picture data, any leading markers included, and
        // so tells where the alpha plane starts.
        const Bytes body = u16(7) + u32(uint32_t(row.imageData.size())) + row.imageData + alpha;
        SwfBudget budget;
        uint16_t id = 0;
        BitmapDataPtr image = decodeSwfJpeg3(body, budget, &id);
        EXPECT_EQ(id, 7);
        ASSERT_EQ(image->width(), 2);
        ASSERT_EQ(image->height(), 2);
        // The colour is stored multiplied by the alpha: 0x40 at alpha 128 is 0x80 unmultiplied.
        EXPECT_LE(channelDiff(image->getPixel32(0, 0), 0xFF404040), 3);
        EXPECT_LE(channelDiff(image->getPixel32(1, 0), 0x80808080), 4);
        // 0x40 at alpha 64 becomes 255 when the alpha is divided out. The division also enlarges
        // the JPEG's own error, about four times here, so the tolerance grows from 3 to 8 as the
        // alpha falls.
        EXPECT_LE(channelDiff(image->getPixel32(0, 1), 0x40FFFFFF), 8);
        // With alpha 0 the colour cannot be recovered, so the alpha alone is checked.
        EXPECT_EQ(image->getPixel32(1, 1) >> 24, 0u);
    }

    // The alpha plane holds exactly width x height bytes; a missing one leaves the picture opaque.
    const auto body = [&](const Bytes& plane) { return u16(1) + u32(uint32_t(jpeg.size())) + jpeg + plane; };
    // Four pixels need four bytes: a plane of three, a plane of five and bytes that are no zlib
    // stream must all be refused.
    for (const Bytes& plane : {zlibDeflate(Bytes(3, 255)), zlibDeflate(Bytes(5, 255)), hex("01 02 03")}) {
        SwfBudget budget;
        EXPECT_THROW(decodeSwfJpeg3(body(plane), budget), SwfError);
    }
    SwfBudget budget;
    EXPECT_EQ(decodeSwfJpeg3(body({}), budget)->getPixel32(1, 1) >> 24, 0xFFu);
    // The offset claims one byte more than the body holds, which must end in an error and not in a
    // read past the end.
    EXPECT_THROW(decodeSwfJpeg3(u16(1) + u32(uint32_t(jpeg.size() + 1)) + jpeg, budget), SwfError)
        << "AlphaDataOffset past the body";
}

TEST(SwfMovieTest, LosslessBitmapsInEveryFormat) {
    // In the first row the 01 that ends the header is the colour count less one, so two colours
    // lead the data. Each row of pixels then has two indexes and two bytes of padding. In the last
    // row colours are stored multiplied: red 0x40 at alpha 0x80 comes out as 0x80. The 15-bit
    // value 7C 00 has its high byte first and sets the five red bits.
    struct Row {
        const char* name;
        bool alpha;
        Bytes header;  // format, width, height (and the colour count)
        Bytes pixels;  // before zlib
        std::vector<uint32_t> expected;
    } rows[] = {
        {"colour-mapped RGB, rows padded to 4",
         false,
         hex("03 02 00 02 00 01"),
         hex("FF 00 00 00 00 FF  00 01 00 00  01 01 00 00"),
         {0xFFFF0000, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF}},
        {"15-bit RGB", false, hex("04 02 00 01 00"), hex("7C 00 00 1F"), {0xFFFF0000, 0xFF0000FF}},
        {"24-bit RGB after a pad byte", false, hex("05 01 00 01 00"), hex("00 10 20 30"), {0xFF102030}},
        {"colour-mapped RGBA", true, hex("03 01 00 01 00 00"), hex("40 00 00 80  00 00 00 00"), {0x80800000}},
        {"premultiplied ARGB", true, hex("05 02 00 01 00"), hex("80 40 00 00  FF 00 FF 00"), {0x80800000, 0xFF00FF00}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SwfBudget budget;
        BitmapDataPtr image = decodeSwfLossless(u16(3) + row.header + zlibDeflate(row.pixels), row.alpha, budget);
        ASSERT_EQ(std::size_t(image->width() * image->height()), row.expected.size());
        // The expected colours run row by row, so index 3 of a picture two pixels wide is column 1
        // of row 1.
        for (std::size_t i = 0; i < row.expected.size(); ++i)
            EXPECT_LE(channelDiff(image->getPixel32(int(i) % image->width(), int(i) / image->width()), row.expected[i]),
                      2)
                << "pixel " << i;
        SwfBudget other;
        // The byte is taken off before compressing, so the stream itself is sound and just too
        // short for the picture. In the first row the missing byte is mere padding, and it is
        // still required.
        Bytes shortData(row.pixels.begin(), row.pixels.end() - 1);
        EXPECT_THROW(decodeSwfLossless(u16(3) + row.header + zlibDeflate(shortData), row.alpha, other), SwfError);
    }
}

TEST(SwfMovieTest, TheTimelinePlacesMovesAndRemovesByDepthAndSkipsCode) {
    // Frame 1: red at depth 1 ("south"). Frame 2: blue at depth 2 over it. Frame 3: red removed
    // ("west"). Frame 4: blue moved to (10, 20). Code tags in between are passed over.
    const Bytes body = stage(4) + tag(69, hex("19 00 00 00")) + tag(77, text("<kalvoMeta><g>1</g></kalvoMeta>")) +
                       tag(9, hex("CC CC CC")) + tag(2, solidShape1(1, 0xFF0000)) +
                       tag(32, solidShape3(2, 0xFF0000FF)) + tag(43, text("south")) + place(1, 1) + tag(1, {}) +
                       tag(12, hex("96 02 00 08 00 1C 00")) + place(2, 2) + tag(1, {}) +
                       tag(82, hex("01 00 00 00 00 10 2E 00 00 00")) + tag(28, u16(1)) + tag(43, text("west")) +
                       tag(1, {}) + tag(26, Bytes{0x05} + u16(2) + kScale20At10x20) + tag(1, {}) +
                       tag(76, u16(1) + u16(0) + text("Main")) + tag(0, {});
    auto movie = SwfMovie::read(file('C', 9, body));
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->metadata, "<kalvoMeta><g>1</g></kalvoMeta>");
    EXPECT_EQ(movie->backgroundColor, 0xCCCCCCu);
    EXPECT_EQ(movie->fileAttributes, 0x19u);
    // Id 0 stands for the main timeline and not for a defined character.
    EXPECT_EQ(movie->symbolClasses.at(0), "Main");

    MovieClip& clip = *movie->root;
    EXPECT_EQ(clip.totalFrames(), 4);
    EXPECT_EQ(clip.framesLoaded(), 4);
    ASSERT_EQ(clip.currentLabels().size(), 2u);
    EXPECT_EQ(clip.currentLabels()[1].name, "west");
    EXPECT_EQ(clip.currentLabels()[1].frame, 3);

    // Frame 4 expects 0 at (1, 1) because the blue shape has moved away from there; its x of 10 is
    // 200 twips divided by 20.
    struct Frame {
        int children;
        uint32_t top;  // the colour at (1, 1)
        double topX;
    } frames[] = {{1, 0xFFFF0000, 0}, {2, 0xFF0000FF, 0}, {1, 0xFF0000FF, 0}, {1, 0, 10}};
    for (int f = 1; f <= 4; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        clip.gotoAndStop(f);
        ASSERT_EQ(clip.numChildren(), frames[f - 1].children);
        // Children are ordered by depth, so the last one is on top: in frame 2 that is the blue
        // shape at depth 2.
        auto top = clip.getChildAt(clip.numChildren() - 1);
        EXPECT_NE(std::dynamic_pointer_cast<Shape>(top), nullptr);
        EXPECT_DOUBLE_EQ(top->x(), frames[f - 1].topX);
        EXPECT_EQ(centrePixel(clip, 1, 1), frames[f - 1].top);
    }
    // The clip still stands on frame 4 after the loop. The shape now starts at (10, 20), so (15,
    // 25) lies inside it.
    EXPECT_EQ(centrePixel(clip, 15, 25), 0xFF0000FFu) << "the moved shape";
}

TEST(SwfMovieTest, ShapesDrawTheirFillsAsRendered) {
    // Each shape is 60 x 90 twips, placed at scale 20: 60 x 90 pixels. The bitmap fill repeats
    // its one pixel.
    const Bytes lossless = tag(36, u16(9) + hex("05 01 00 01 00") + zlibDeflate(hex("FF 00 FF 00")));
    // One fill style that names bitmap 9, followed by a single zero byte as its matrix. The bitmap
    // has to be defined earlier in the file, which is why the rows put the lossless tag in front
    // of the shape.
    const Bytes bitmapShape = u16(1) + kBounds + hex("01 42") + u16(9) + hex("00") + kRecords;
    // A DefineShape2 whose fill count uses the 16-bit form (FF, then 1).
    const Bytes extendedCount = u16(1) + kBounds + hex("FF 01 00 00 00 00 FF") + kRecords;
    // A DefineShape (RGB colours) with a solid fill before a bitmap fill: a colour read as four
    // bytes would make the bitmap fill's type unreadable.
    const Bytes rgbThenBitmap = u16(1) + kBounds + hex("02 00 FF 00 00 43") + u16(9) + hex("00 00") +
                                hex("10 3C 16 A3 CD 95 AD 48 9B 34 C0 00");
    // Definitions go into the file as they are, and each row must define its shape with id 1,
    // since that is the id the loop places.
    struct Row {
        const char* name;
        Bytes definitions;
        uint32_t inside;
    } rows[] = {
        {"DefineShape, RGB solid", tag(2, solidShape1(1, 0x00FF00)), 0xFF00FF00},
        {"DefineShape3, RGBA solid at half alpha", tag(32, solidShape3(1, 0x80FF0000)), 0x80FF0000},
        {"DefineShape2 with a 16-bit fill count", tag(22, extendedCount), 0xFF0000FF},
        {"DefineShape3 filled with a lossless bitmap", lossless + tag(32, bitmapShape), 0xFF00FF00},
        {"DefineShape: 3-byte colour, then a bitmap fill", lossless + tag(2, rgbThenBitmap), 0xFFFF0000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto clip = readClip(file('F', 9, stage(1) + row.definitions + place(1, 1) + tag(1, {}) + tag(0, {})));
        ASSERT_TRUE(clip);
        // The two points are the first and the last pixel of a 60 x 90 area, so a shape that is
        // too small or shifted is noticed.
        EXPECT_LE(channelDiff(centrePixel(*clip, 0, 0), row.inside), 2);
        EXPECT_LE(channelDiff(centrePixel(*clip, 59, 89), row.inside), 2);
        // The first pixels outside would be x 60 and y 90. One more is left free, so that a
        // softened edge would not count as an error.
        EXPECT_EQ(centrePixel(*clip, 61, 45), 0u) << "outside the shape";
        EXPECT_EQ(centrePixel(*clip, 30, 91), 0u) << "outside the shape";
    }
}

TEST(SwfMovieTest, ASpriteIsANestedClipWithFramesOfItsOwn) {
    // The body is an id, a frame count and then a tag list with an end tag of its own. That inner
    // end tag closes the sprite, and the file's own tags go on behind it.
    const Bytes sprite = u16(5) + u16(2) + place(1, 1) + tag(1, {}) + tag(28, u16(1)) + tag(1, {}) + tag(0, {});
    auto clip = readClip(file('F', 9,
                              stage(1) + tag(2, solidShape1(1, 0xFF0000)) + tag(39, sprite) +
                                  tag(26, Bytes{0x06} + u16(1) + u16(5) + hex("00")) + tag(1, {}) + tag(0, {})));
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->numChildren(), 1);
    auto nested = std::dynamic_pointer_cast<MovieClip>(clip->getChildAt(0));
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->totalFrames(), 2);
    EXPECT_EQ(nested->numChildren(), 1);
    // Moving the nested clip takes its shape away by the sprite's own removal tag, although the
    // main timeline has a single frame and stays where it is.
    nested->gotoAndStop(2);
    EXPECT_EQ(nested->numChildren(), 0);
}

TEST(SwfMovieTest, DamagedFilesAreErrorsNeverCrashes) {
    const Bytes shape = tag(2, solidShape1(1, 0xFF0000));
    // A sprite that places itself: nesting without end.
    const Bytes selfNesting =
        tag(39, u16(1) + u16(1) + tag(26, Bytes{0x06} + u16(1) + u16(1) + hex("00")) + tag(1, {}) + tag(0, {})) +
        tag(26, Bytes{0x06} + u16(1) + u16(1) + hex("00"));
    // says is a part of the expected message. The label that claims 10 bytes stands at offset 13,
    // behind 11 bytes of header and one frame tag of 2, and finds just "abc" and its zero. The
    // bitmap of 8191 x 8191 has no pixel data at all, so its size must be refused before the data
    // is looked at.
    struct Row {
        const char* name;
        Bytes bytes;
        const char* says;
    } rows[] = {
        {"another signature", Bytes{'X', 'W', 'S', 9, 8, 0, 0, 0}, "not a movie file"},
        {"a header cut short", Bytes{'F', 'W', 'S', 9, 8, 0, 0}, "truncated file header"},
        {"a rectangle of 31-bit fields in 2 bytes", file('F', 9, hex("F8 00")), "truncated data"},
        {"no frame count", file('F', 9, hex("60 00 3E 80 00 3E 80 00 0C")), "truncated data"},
        {"a tag longer than the file", file('F', 9, stage(1) + tag(1, {}) + u16(43 << 6 | 10) + text("abc")),
         "FrameLabel tag at offset 13 claims 10 bytes, 4 left"},
        {"a long tag header cut short", file('F', 9, stage(1) + u16(43 << 6 | 0x3F) + hex("05 00")), "truncated data"},
        {"a label without its zero", file('F', 9, stage(1) + tag(43, hex("61 62")) + tag(1, {})), "unterminated text"},
        {"a placement cut short", file('F', 9, stage(1) + shape + tag(26, hex("06 01"))), "truncated data"},
        {"a shape cut short", file('F', 9, stage(1) + tag(2, u16(1) + kBounds + hex("01 00 FF"))), "truncated data"},
        {"an unknown fill style", file('F', 9, stage(1) + tag(2, u16(1) + kBounds + hex("01 07") + kRecords)),
         "fill style of type 7"},
        {"a bitmap of 0 x 0 pixels", file('F', 9, stage(1) + tag(20, u16(1) + hex("05 00 00 00 00") + zlibDeflate({}))),
         "bitmap of 0 x 0 pixels"},
        {"a bitmap beyond the pixel limit",
         file('F', 9, stage(1) + tag(20, u16(1) + hex("05 FF 1F FF 1F") + zlibDeflate({}))), "bitmap of 8191 x 8191"},
        {"a lossless format that does not exist", file('F', 9, stage(1) + tag(20, u16(1) + hex("07 01 00 01 00"))),
         "lossless bitmap of format 7"},
        {"JPEG3 that holds no JPEG", file('F', 9, stage(1) + tag(35, u16(1) + u32(4) + hex("01 02 03 04 05"))),
         "DefineBitsJPEG3 without a JPEG stream"},
        {"a sprite placed in itself", file('F', 9, stage(1) + selfNesting + tag(1, {})),
         "sprites nested deeper than 8"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // SwfError is the only exception caught, so damage that surfaces as some other exception
        // fails the test too.
        try {
            SwfMovie::read(row.bytes);
            ADD_FAILURE() << "read";
        } catch (const SwfError& e) {
            EXPECT_NE(std::string(e.what()).find(row.says), std::string::npos) << e.what();
        }
    }
}

TEST(SwfMovieTest, PlacementsWithinOneFileAreCapped) {
    // Sprite 2 places sprite 1 at 200 depths, sprite 1 places the shape at 200: 40,000 objects.
    Bytes inner, outer;
    for (uint16_t d = 1; d <= 200; ++d) {
        // One placement takes 8 bytes with its header, so the 200 in a sprite need 1600 bytes. The
        // file stays small while the objects multiply, which means that a limit on file size alone
        // would not stop it.
        inner = inner + tag(26, Bytes{0x06} + u16(d) + u16(3) + hex("00"));
        outer = outer + tag(26, Bytes{0x06} + u16(d) + u16(1) + hex("00"));
    }
    // Sprite 1 is defined ahead of sprite 2, which places it. The nesting is just two sprites
    // deep, so the limit of 8 does not apply and the count of objects is what must end the
    // reading.
    const Bytes bytes = file('C', 9,
                             stage(1) + tag(2, solidShape1(3, 0xFF0000)) +
                                 tag(39, u16(1) + u16(1) + inner + tag(1, {}) + tag(0, {}), true) +
                                 tag(39, u16(2) + u16(1) + outer + tag(1, {}) + tag(0, {}), true) +
                                 tag(26, Bytes{0x06} + u16(1) + u16(2) + hex("00")) + tag(1, {}) + tag(0, {}));
    try {
        SwfMovie::read(bytes);
        ADD_FAILURE() << "read";
    } catch (const SwfError& e) {
        EXPECT_STREQ(e.what(), "the file holds too many display objects");
    }
}

}  // namespace
}  // namespace kalvo::platform
