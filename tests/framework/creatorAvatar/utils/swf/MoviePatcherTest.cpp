// The movie reader as the pet job uses it: hand-built files read with and without deep shape
// scans, images replaced with their shapes rewritten, and files written back with or without
// forcing and stripping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/creatorAvatar/utils/swf/Movie.h"
#include "framework/creatorAvatar/utils/swf/Shape3Tag.h"
#include "platform/amf/Zlib.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/log/Log.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/media/ImageDecoder.h"
#include "platform/render/JpegCodec.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "support/AnimationFileWriter.h"

namespace kalvo {
namespace {

using Bytes = std::vector<uint8_t>;
using kalvo::testing::SwfBits;
using platform::BitmapData;

// Joins the parts in the order given, with nothing between them, so that headers, tags and bodies
// can be written as nested lists.
Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The two header bytes hold code x 64 + length, low byte first: code 69 with 4 bytes is 4420, or
// 0x1144, written 44 11. Lengths from 63 on need the long form with a separate 32-bit length;
// longHeader asks for that form even for a short body.
Bytes tag(uint16_t code, const Bytes& body, bool longHeader = false) {
    return kalvo::testing::swfTag(code, body, longHeader);
}

// The eight bytes in front of the body: signature, version and total length, low byte first. The
// length counts these eight bytes and the uncompressed body, so a body of 20 bytes gives 28, also
// when the first letter is 'C'.
Bytes fileHeader(char first, uint8_t version, std::size_t bodySize) {
    const uint32_t length = uint32_t(bodySize + 8);
    return {uint8_t(first),       'W', 'S', version, uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16),
            uint8_t(length >> 24)};
}

// A 100 x 100 stage at 12 frames per second, one frame.
const Bytes kStage = cat({kalvo::testing::swfRect(0, 2000, 0, 2000), {0x00, 0x0C, 0x01, 0x00}});

// An uncompressed file of the tags, End added.
Bytes plainFile(const std::vector<Bytes>& tags, uint8_t version = 9, const Bytes& stage = kStage) {
    // The stage comes before the first tag, because a movie body opens with its frame size, rate
    // and count.
    Bytes body = stage;
    for (const Bytes& t : tags) body.insert(body.end(), t.begin(), t.end());
    // Code 0 with no body makes two zero bytes. Tests that cut the end off a file rely on that
    // size.
    const Bytes end = tag(0, {});
    body.insert(body.end(), end.begin(), end.end());
    return cat({fileHeader('F', version, body.size()), body});
}

// In a compressed movie the first 8 bytes stay plain and the zlib stream starts right after them.
// The file must therefore be a compressed one, as getSWF() returns it, and not the result of
// plainFile().
Bytes inflatedBody(const Bytes& file) {
    return platform::zlibInflate(Bytes(file.begin() + 8, file.end()));
}

// --- shape bodies, bit by bit

struct Style {
    uint8_t type;  // 0x00 solid, 0x10 / 0x12 / 0x13 gradients, 0x40 to 0x43 bitmaps, others
    // Written by fills() for the types 0x40 to 0x43 and ignored for the others.
    uint16_t bitmapId = 0;
};

// DefineShape has three colour bytes and DefineShape3 adds alpha. A reader that takes one for the
// other is off by a byte per colour, which the styles after it bring to light.
void colour(SwfBits& b, bool shape3) {
    b.u8(0x11);
    b.u8(0x22);
    b.u8(0x33);
    if (shape3) b.u8(0x80);
}

// A matrix with scale, rotation and translation, so a skip that misses a field is caught.
void matrix(SwfBits& b) {
    // Scale is present, in 22 bits per value. 0x140000 is 20.0 in 16.16 fixed point, which maps
    // one bitmap pixel to 20 twips, that is one stage pixel.
    b.align();
    b.ub(1, 1);
    b.ub(5, 22);
    b.sb(22, 0x140000);
    b.sb(22, 0x140000);
    // Rotation is present, in 3 bits per value; 1 and -1 are tiny fractions that hardly turn
    // anything but have to be skipped correctly.
    b.ub(1, 1);
    b.ub(5, 3);
    b.sb(3, 1);
    b.sb(3, -1);
    // Translation has no presence flag, just its bit count. Nine signed bits reach from -256 to
    // 255, enough for -200 and 120. The whole matrix takes 85 bits, so the closing align() adds 3
    // to fill 11 bytes.
    b.ub(5, 9);
    b.sb(9, -200);
    b.sb(9, 120);
    b.align();
}

// The extended form is the byte 0xFF and then a 16-bit count. The plain form is one byte, so the
// caller must ask for the extended one above 255. A plain count of 255 also writes 0xFF, which
// DefineShape reads as the count itself.
void styleCount(SwfBits& b, std::size_t count, bool extended) {
    if (extended) {
        b.u8(0xFF);
        b.u16(uint16_t(count));
    } else {
        b.u8(uint8_t(count));
    }
}

// Writes the count, then for each style its type byte and the fields belonging to that type. A
// type outside the three groups, such as 0x20, is written as the type byte alone.
void fills(SwfBits& b, bool shape3, const std::vector<Style>& styles, bool extended = false) {
    styleCount(b, styles.size(), extended);
    for (const Style& s : styles) {
        b.u8(s.type);
        if (s.type == 0x00) {
            colour(b, shape3);
        } else if (s.type == 0x10 || s.type == 0x12 || s.type == 0x13) {
            matrix(b);
            // The record count is followed by the record's ratio, 0, and its colour.
            b.u8(0x01);  // one gradient record
            b.u8(0x00);
            colour(b, shape3);
        } else if (s.type >= 0x40 && s.type <= 0x43) {
            // The bitmap's id comes before its matrix; this is the number the deep scan picks out.
            b.u16(s.bitmapId);
            matrix(b);
        }
    }
}

// Each line style is a width in twips and a colour. The widths 20, 21, 22 differ so that the
// records are not all alike. The count goes in the plain form, so it has to stay below 255.
void lines(SwfBits& b, bool shape3, std::size_t count) {
    styleCount(b, count, false);
    for (std::size_t i = 0; i < count; ++i) {
        b.u16(uint16_t(20 + i));
        colour(b, shape3);
    }
}

// A move, a general line, a horizontal and a vertical line and a curve, with fill 0 set.
void someEdges(SwfBits& b, unsigned fillBits, unsigned lineBits, uint32_t fill, uint32_t line) {
    // A style change starts with a 0 bit and five flags. The line style flag is set only when
    // there are line bits, and the index further down is written under the same condition; the two
    // must agree or the following bits shift.
    b.ub(1, 0);
    b.ub(5, lineBits ? 0x0B : 0x03);  // (line style,) fill style 0, move to
    // Eight signed bits per coordinate hold -128 to 127, so 100 and -90 fit.
    b.ub(5, 8);
    b.sb(8, 100);
    b.sb(8, -90);
    // Style indexes count from 1, and 0 means no style. The index must fit in fillBits, whose
    // width was announced before the first record or after the latest new styles.
    b.ub(fillBits, fill);
    if (lineBits) b.ub(lineBits, line);
    // A straight edge: two 1 bits, then the coordinate width less 2 in four bits, so 8 is stored
    // as 6. The next bit marks a general line, which carries both distances.
    b.ub(1, 1);
    b.ub(1, 1);
    b.ub(4, 8 - 2);
    b.ub(1, 1);
    b.sb(8, 120);
    b.sb(8, -7);
    // With the general bit 0, one more bit chooses the direction, here 0 for horizontal, and a
    // single distance follows. -255 nearly uses up the nine signed bits, so a reader that drops
    // the sign or a bit would notice.
    b.ub(1, 1);
    b.ub(1, 1);
    b.ub(4, 9 - 2);
    b.ub(1, 0);
    b.ub(1, 0);
    b.sb(9, -255);
    // The same with the direction bit 1, for vertical. 3 is the largest value three signed bits
    // can hold.
    b.ub(1, 1);
    b.ub(1, 1);
    b.ub(4, 3 - 2);
    b.ub(1, 0);
    b.ub(1, 1);
    b.sb(3, 3);
    // A 0 after the edge bit makes it a curve, with four distances: control point x and y, then
    // anchor x and y. 15 and -16 are the two ends of the five-bit range.
    b.ub(1, 1);
    b.ub(1, 0);
    b.ub(4, 5 - 2);
    for (int v : {15, -16, 1, -1}) b.sb(5, v);
}

// A style change with no flag set, six zero bits, is the end marker of the records. Without it a
// scan would run on into the padding or past the body.
void endShape(SwfBits& b) {
    b.ub(1, 0);
    b.ub(5, 0);
}

// A shape body: id, bounds, the fill styles, two line styles and some edges.
Bytes shapeBody(uint16_t id, bool shape3, const std::vector<Style>& styles, bool extended = false) {
    SwfBits b;
    // The order here is fixed by the tag: id, bounds, fill styles, line styles, the two bit
    // widths, records. Bounds are in twips, so -200 on the left is -10 pixels.
    b.u16(id);
    b.bytes(kalvo::testing::swfRect(-200, 2000, 0, 1800));
    fills(b, shape3, styles, extended);
    lines(b, shape3, 2);
    b.align();
    // Nine bits hold indexes up to 511, enough for the lists of 200, 255 and 300 styles used
    // below; a single style needs one bit. The width may be larger than necessary, as it is
    // written out in front of the records.
    const unsigned fillBits = styles.size() > 1 ? 9 : 1;
    b.ub(4, fillBits);
    b.ub(4, 2);
    someEdges(b, fillBits, 2, 1, 2);
    endShape(b);
    return b.take();
}

// A shape whose second and third style-change records bring new styles with other bit counts:
// read with the old counts, the records after them fall apart.
Bytes newStylesShape(uint16_t id) {
    // Three sets of styles follow one another, with bitmaps 3, 9 and 12. The last one is what a
    // scan should report, and it gets there only by switching to the new widths both times.
    SwfBits b;
    b.u16(id);
    b.bytes(kalvo::testing::swfRect(-200, 2000, 0, 1800));
    fills(b, true, {{0x41, 3}});
    lines(b, true, 0);
    b.align();
    // One fill bit and no line bits, so the edges that follow carry no line index.
    b.ub(4, 1);
    b.ub(4, 0);
    someEdges(b, 1, 0, 1, 0);
    // New styles: 5 fills and 3 lines, so 3 and 2 bits from here on.
    b.ub(1, 0);
    b.ub(5, 0x12);  // new styles, fill style 0
    b.ub(1, 1);     // fill 0 still in the old single bit
    // Indexes start again at 1 within the new lists. Five fills need 3 bits and three lines need
    // 2, and these widths are written after the lists, aligned to a byte.
    fills(b, true, {{0x00}, {0x00}, {0x42, 9}, {0x00}, {0x00}});
    lines(b, true, 3);
    b.align();
    b.ub(4, 3);
    b.ub(4, 2);
    someEdges(b, 3, 2, 5, 3);
    b.ub(1, 0);
    b.ub(5, 0x12);
    // Fill 0 of this record still has the 3-bit width of the second set; the 2-bit width takes
    // effect after the styles that come next.
    b.ub(3, 4);
    fills(b, true, {{0x00}, {0x43, 12}});
    lines(b, true, 1);
    b.align();
    b.ub(4, 2);
    b.ub(4, 1);
    someEdges(b, 2, 1, 2, 1);
    endShape(b);
    return b.take();
}

// A shape that fills with bitmapId (0: a solid colour), the shape of a template.
Bytes bitmapShape(uint16_t id, std::vector<uint16_t> bitmapIds) {
    // Each id becomes a bitmap fill of type 0x41 and each 0 a solid one, in the given order: {0,
    // 1} is a solid fill, then bitmap 1. Colours are written with alpha, so a scanned shape
    // belongs in a DefineShape3 tag, code 32.
    std::vector<Style> styles;
    for (uint16_t b : bitmapIds) styles.push_back(b ? Style{0x41, b} : Style{0x00});
    return shapeBody(id, true, styles);
}

// --- images

platform::BitmapDataPtr pattern(int w, int h) {
    // Alpha falls by 30 per column and 20 per row while red rises by 30 per column, so swapped
    // axes or rows show up. The largest size used is 5 x 4, where the last pixel has alpha 255 -
    // 120 - 60 = 75; much larger sizes would go below zero and wrap.
    auto bd = std::make_shared<BitmapData>(w, h, true, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bd->setPixel32(x, y, (uint32_t(255 - 30 * x - 20 * y) << 24) | (uint32_t(30 * x) << 16) | 0xC000 | 0x20);
    return bd;
}

Bytes le32(uint32_t v) {
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

// The four bytes after the id are the size of the image data and so lead to the alpha plane behind
// it. The plane must already be compressed; an empty one leaves nothing after the image.
Bytes jpeg3Body(uint16_t id, const Bytes& imageData, const Bytes& alphaPlane) {
    return cat({{uint8_t(id), uint8_t(id >> 8)}, le32(uint32_t(imageData.size())), imageData, alphaPlane});
}

// Stand-in image data for reads that never decode.
const Bytes kFakeJpeg{0xFF, 0xD8, 0x01, 0x02, 0xFF, 0xD9};

// The alpha plane is real zlib data because it is inflated on reading even when images are not
// decoded. Its 4 bytes need not match a picture size, since that is checked on decoding.
Bytes fakeJpeg3(uint16_t id) {
    return tag(35, jpeg3Body(id, kFakeJpeg, platform::zlibDeflate(Bytes{1, 2, 3, 4})));
}

class MoviePatcherTest : public ::testing::Test {
protected:
    MoviePatcherTest() {
        // Installed in the runtime before a movie is made, so that read() has a loop to run while
        // an image is being decoded.
        loop_ = &EventLoop::install(runtime_, std::make_shared<EventLoop>(std::make_shared<ManualClock>(), 3));
    }

    // What one reading led to. The listeners hold a plain pointer to this struct, so it lives on
    // the heap and is returned by unique_ptr, which leaves its address unchanged. The
    // subscriptions are the last member and are thus destroyed before the counters they write to.
    struct Read {
        std::shared_ptr<Movie> movie;
        int parsed = 0;
        std::vector<std::string> errors;
        std::vector<Subscription> subs;
    };

    // Listeners are attached before loadBytes because without decoding the outcome is reported
    // during that call; the loop is not run in that case. With decoding, the loop runs until
    // either outcome has arrived, or gives up at the limit of 2000.
    std::unique_ptr<Read> read(const Bytes& file, bool deep, bool decode = false) {
        auto r = std::make_unique<Read>();
        r->movie = std::make_shared<Movie>(deep);
        // Set before the bytes are loaded, as the images are met while reading.
        r->movie->parseJPEGData = decode;
        r->subs.push_back(
            r->movie->addEventListener(Text(Movie::PARSE_COMPLETE), [p = r.get()](Event&) { ++p->parsed; }));
        r->subs.push_back(r->movie->addEventListener(Text("ioError"), [p = r.get()](Event& e) {
            p->errors.push_back(static_cast<IOErrorEvent&>(e).text.str());
        }));
        r->movie->loadBytes(file);
        if (decode) loop_->runUntil([&] { return r->parsed > 0 || !r->errors.empty(); }, 2000);
        return r;
    }

    // For files that are expected to read well, without decoding. It uses EXPECT because a
    // function that returns a value cannot use ASSERT; a failed read is reported with its first
    // error and the movie is returned anyway.
    std::shared_ptr<Movie> parsed(const Bytes& file, bool deep) {
        auto r = read(file, deep);
        EXPECT_EQ(r->parsed, 1) << (r->errors.empty() ? "" : r->errors[0]);
        return r->movie;
    }

    Runtime runtime_;
    EventLoop* loop_;
};

TEST_F(MoviePatcherTest, FilesThatCannotBeReadEndInAnIoErrorWithTheReason) {
    const Bytes good = plainFile({tag(1, {})});
    Bytes newer = good;
    // Byte 3 of the file is the version, and one above 9 is refused.
    newer[3] = 10;
    Bytes notInflatable = fileHeader('C', 9, 20);
    // 78 9C is a proper zlib start, so the failure comes from the broken data behind it and not
    // from the signature.
    notInflatable.insert(notInflatable.end(), {0x78, 0x9C, 0x01, 0x02, 0x03});
    Bytes cutLast = plainFile({tag(1, {})});
    // Removes the two zero bytes of the End tag. The header put in their place is 0x0085 = 2 x 64
    // + 5: code 2 with a length of 5.
    cutLast.erase(cutLast.end() - 2, cutLast.end());    // End gone
    cutLast.insert(cutLast.end(), {0x85, 0x00, 0xAA});  // DefineShape claiming 5 bytes, 1 there
    // A shape's id takes two bytes and the body has one, so reading fails even without a deep
    // scan.
    const Bytes shortShape = plainFile({tag(32, {0x01})});
    const Bytes gradient = plainFile({tag(32, shapeBody(1, true, {{0x00}, {0x10}}))});
    struct Row {
        const char* name;
        Bytes file;
        bool deep;
        const char* reason;
    } rows[] = {
        {"empty", {}, false, "empty file"},
        {"version 10", newer, false, "version 10 is above 9"},
        {"not inflatable", notInflatable, false, "cannot uncompress"},
        {"last tag cut short", cutLast, false, "claims 5 bytes, 1 left"},
        {"not a movie", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0}, false, "not a movie file"},
        {"shape without its id", shortShape, false, "DefineShape3 tag at offset"},
        {"linear gradient in a deep scan", gradient, true, "GRADIENT UNIMPLEMENTED"},
        {"radial gradient in a deep scan", plainFile({tag(2, shapeBody(1, false, {{0x12}}))}), true,
         "GRADIENT UNIMPLEMENTED"},
        {"focal gradient in a deep scan", plainFile({tag(32, shapeBody(1, true, {{0x13}}))}), true, "FOCALGRADIENT"},
        {"fill styles beyond the body", plainFile({tag(2, Bytes{1, 0, 0x08, 0x00, 200})}), true,
         "200 fill styles in 0 bytes"},
    };
    // Each row must give one error, no completion and an empty tag list. In the last row the body
    // is id 1, a RECT of 5 + 4 x 1 = 9 bits padded to two bytes, and the count 200 as the final
    // byte. That leaves 0 bytes for the styles, as the message says.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto r = read(row.file, row.deep);
        EXPECT_EQ(r->parsed, 0);
        EXPECT_FALSE(r->movie->isParsed());
        ASSERT_EQ(r->errors.size(), 1u);
        EXPECT_NE(r->errors[0].find(row.reason), std::string::npos) << r->errors[0];
        EXPECT_EQ(r->movie->failure(), r->errors[0]);
        EXPECT_TRUE(r->movie->tags().empty()) << "nothing half read is kept";
    }
    // Gradients are only a problem for the scan.
    EXPECT_EQ(read(gradient, false)->parsed, 1);
}

TEST_F(MoviePatcherTest, PlainFilesAreWrittenBackCompressedWithTheirHeaderAsRead) {
    struct Row {
        const char* name;
        Bytes stage;
        std::size_t headerSize;
    } rows[] = {
        {"100 pixel stage", kStage, 11},
        // Nbits 17: 5 + 4 x 17 bits are 10 bytes, and 4 of FrameRate and FrameCount.
        {"1700 pixel stage", cat({kalvo::testing::swfRect(0, 34000, 0, 34000), {0x00, 0x18, 0x02, 0x00}}), 14},
        {"Nbits 31", cat({kalvo::testing::swfRect(-(int64_t(1) << 30), 1, 0, 1), {0x00, 0x0C, 0x01, 0x00}}), 21},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Version 7 lets the test tell a version that is carried over from the 9 that forcing
        // sets.
        const Bytes file = plainFile({tag(9, {0xCC, 0xCC, 0xCC}), tag(1, {})}, 7, row.stage);
        auto movie = parsed(file, false);
        EXPECT_EQ(movie->version(), 7);
        // header() is the part between the eight file bytes and the first tag. For the 100 pixel
        // stage, 2000 twips need 12 signed bits, so 5 + 4 x 12 = 53 bits take 7 bytes, and rate
        // and count add 4: 11 in all. With Nbits 31 it is 17 + 4 = 21.
        EXPECT_EQ(movie->header(), Bytes(file.begin() + 8, file.begin() + 8 + std::ptrdiff_t(row.headerSize)));
        ASSERT_EQ(movie->tags().size(), 3u);
        EXPECT_EQ(movie->tags()[0]->tagType(), 9);
        const Bytes out = movie->getSWF();
        // The length is that of the uncompressed file, so its four bytes stay as read although the
        // body is now compressed.
        EXPECT_EQ(Bytes(out.begin(), out.begin() + 8),
                  cat({{'C', 'W', 'S', 7}, Bytes(file.begin() + 4, file.begin() + 8)}));
        EXPECT_EQ(inflatedBody(out), Bytes(file.begin() + 8, file.end()));
        EXPECT_EQ(movie->getSWF(true)[3], 9);
    }
}

TEST_F(MoviePatcherTest, DeepScanFindsTheLastBitmapFillOfEachShapeLayout) {
    std::vector<Style> many(199, Style{0x00});
    many.push_back({0x41, 7});
    // 254 solid fills and the bitmap make 255, so the plain count byte is 0xFF. Taking it for the
    // extended form here would swallow the first style bytes as a count.
    std::vector<Style> byteFF(254, Style{0x00});
    byteFF.push_back({0x40, 8});
    // 300 styles do not fit in one byte and are written as FF 2C 01.
    std::vector<Style> extended(299, Style{0x00});
    extended.push_back({0x42, 9});
    struct Row {
        const char* name;
        uint16_t code;
        Bytes body;
        int bitmapId;
    } rows[] = {
        {"RGB solid before a bitmap (DefineShape)", 2, shapeBody(1, false, {{0x00}, {0x41, 5}}), 5},
        {"RGBA solid before a bitmap (DefineShape3)", 32, shapeBody(1, true, {{0x00}, {0x41, 5}}), 5},
        {"200 fill styles", 2, shapeBody(1, false, many), 7},
        {"0xFF in DefineShape is a count", 2, shapeBody(1, false, byteFF), 8},
        {"0xFF and a UI16 in DefineShape3", 32, shapeBody(1, true, extended, true), 9},
        {"two images: the second counts", 32, shapeBody(1, true, {{0x41, 1}, {0x43, 2}}), 2},
        {"other fill types carry nothing", 32, shapeBody(1, true, {{0x41, 4}, {0x20}, {0x00}}), 4},
        {"no bitmap", 32, shapeBody(1, true, {{0x00}}), 0},
        {"new styles with new bit counts", 32, newStylesShape(1), 12},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto movie = parsed(plainFile({tag(row.code, row.body)}), true);
        ASSERT_EQ(movie->tags().size(), 2u);
        auto* shape = dynamic_cast<Shape3Tag*>(movie->tags()[0].get());
        ASSERT_NE(shape, nullptr);
        ASSERT_TRUE(shape->shapeInfo());
        // A later bitmap fill replaces an earlier one, while solid and unknown fills leave the
        // result alone; with no bitmap at all the id is 0.
        EXPECT_EQ(shape->shapeInfo()->bitmapId, row.bitmapId);
        // The bounds come back in pixels: -200 twips / 20 = -10.
        EXPECT_EQ(shape->shapeBounds().x, -10);
        EXPECT_EQ(shape->characterId(), 1);
        // Without the scan only the bounds are read.
        auto shallow = parsed(plainFile({tag(row.code, row.body)}), false);
        EXPECT_FALSE(dynamic_cast<Shape3Tag&>(*shallow->tags()[0]).shapeInfo());
    }
}

TEST_F(MoviePatcherTest, ImageDataFollowsItsLead) {
    const Bytes jpeg = JpegCodec::encode(*pattern(4, 3), 90);
    // Twelve bytes, one for each pixel of the 4 x 3 picture; decoding compares the two sizes.
    const Bytes alpha = platform::zlibDeflate(Bytes(12, 0x80));
    struct Row {
        const char* name;
        Bytes imageData;
        Bytes expected;  // what imageData() gives
    } rows[] = {
        {"FF D8: taken whole", jpeg, jpeg},
        {"FF D9 FF D8: four bytes skipped", cat({{0xFF, 0xD9, 0xFF, 0xD8}, jpeg}), jpeg},
        {"any other lead: four bytes skipped", cat({{0x00, 0x01, 0x02, 0x03}, jpeg}), jpeg},
        {"an empty table stream first: taken whole", cat({{0xFF, 0xD8, 0xFF, 0xD9}, jpeg}),
         cat({{0xFF, 0xD8, 0xFF, 0xD9}, jpeg})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The offset to the alpha plane counts the whole image data, including four leading bytes
        // that are skipped. A reader that measured it from the skipped start would miss the plane,
        // and the alpha check below would fail.
        const Bytes file = plainFile({tag(35, jpeg3Body(6, row.imageData, alpha))});
        auto movie = parsed(file, false);
        ASSERT_EQ(movie->getJpeg3Tags().size(), 1u);
        const Jpeg3Tag& image = *movie->getJpeg3Tags()[0];
        EXPECT_EQ(image.characterId(), 6);
        EXPECT_EQ(Bytes(image.imageData().begin(), image.imageData().end()), row.expected);
        EXPECT_EQ(image.alphaData(), Bytes(12, 0x80));
        // Reading without decoding keeps the raw bytes and makes no bitmap, so asking for one must
        // throw and not return null.
        try {
            image.bitmapData();
            ADD_FAILURE() << "an image never decoded has no bitmap";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "StructureNotInited");
        }

        // Decoding: "parseComplete" waits for the image, which takes its alpha from the plane.
        auto decoded = read(file, false, true);
        ASSERT_EQ(decoded->parsed, 1);
        EXPECT_EQ(decoded->movie->pendingCount(), 0);
        auto bitmap = decoded->movie->getJpeg3Tags()[0]->bitmapData();
        ASSERT_EQ(bitmap->width(), 4);
        ASSERT_EQ(bitmap->height(), 3);
        // The JPEG itself has no alpha, so 0x80 can only have come from the plane.
        EXPECT_EQ(bitmap->getPixel32(2, 1) >> 24, 0x80u);
    }
}

TEST_F(MoviePatcherTest, ImagesThatBreakTheReadingRulesFail) {
    const Bytes jpeg = JpegCodec::encode(*pattern(4, 3), 90);
    struct Row {
        const char* name;
        Bytes body;
        bool decode;
        const char* reason;
    } rows[] = {
        {"AlphaDataOffset past the body", cat({{1, 0}, le32(7), {0xFF, 0xD8, 0xFF, 0xD9}}), false, "past the 4 bytes"},
        {"AlphaDataOffset below the 4 skipped bytes", cat({{1, 0}, le32(3), {0xFF, 0xD9, 0xFF}}), false,
         "below the 4 bytes"},
        {"an alpha plane that does not inflate", jpeg3Body(1, jpeg, {0x78, 0x9C, 0xFF}), false, "does not inflate"},
        {"no AlphaDataOffset", {1, 0, 4}, false, "DefineBitsJPEG3 tag at offset"},
        {"an alpha plane of the wrong size", jpeg3Body(1, jpeg, platform::zlibDeflate(Bytes(11, 0))), true,
         "the alpha plane holds 11 bytes, not 12"},
        {"data that is no JPEG", jpeg3Body(1, {0xFF, 0xD8, 0x00, 0x00}, {}), true, "image 1"},
    };
    // Offsets and the zlib stream are checked on reading, so those rows fail with decoding off.
    // The plane's length can be judged only against the decoded size, 11 bytes for 4 x 3 = 12
    // pixels, so that row decodes, as does the one with broken JPEG data.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto r = read(plainFile({tag(35, row.body)}), false, row.decode);
        EXPECT_EQ(r->parsed, 0);
        ASSERT_EQ(r->errors.size(), 1u);
        EXPECT_NE(r->errors[0].find(row.reason), std::string::npos) << r->errors[0];
    }
}

// The 40-byte body of the rectangle (-25, -40, 50, 45) with bitmap 1 and shape id 2.
const Bytes kRewritten{0x02, 0x00, 0x5E, 0x0C, 0x3E, 0x93, 0x80, 0x32, 0x00, 0x01, 0x43, 0x01, 0x00, 0xD9,
                       0x40, 0x00, 0x05, 0x00, 0x00, 0x0B, 0xC1, 0x93, 0x80, 0x00, 0x10, 0x3D, 0x78, 0x32,
                       0x70, 0x5C, 0x8F, 0xA3, 0x95, 0xC2, 0x72, 0x41, 0x8E, 0x58, 0xF8, 0x00};

TEST_F(MoviePatcherTest, SetBitmapReplacesTheImageAndRewritesItsShape) {
    const Bytes file = plainFile({tag(69, {0x19, 0, 0, 0}), fakeJpeg3(1), tag(32, bitmapShape(2, {1})), tag(1, {})});
    // Both ways lead to the same shape: the scan finds it because it shows bitmap 1, and without
    // the scan it is the tag right behind the image.
    for (bool deep : {true, false}) {
        SCOPED_TRACE(deep ? "deep scan" : "the tag after the image");
        auto movie = parsed(file, deep);
        Jpeg3Tag& image = *movie->getJpeg3Tags()[0];
        EXPECT_FALSE(image.longHeader());
        const auto bitmap = pattern(5, 4);
        // The picture is 5 x 4 pixels and the rectangle 50 x 45. The rectangle sets where and how
        // large the shape is drawn, not the size of the stored image.
        image.setBitmap(bitmap, Rectangle{-25, -40, 50, 45}, 90);

        // id, AlphaDataOffset = JPEG + 4, an empty table stream, the JPEG, the zlib alpha plane.
        const Bytes& body = image.data();
        EXPECT_EQ(image.tagLength(), body.size());
        EXPECT_EQ(Bytes(body.begin(), body.begin() + 2), (Bytes{0x01, 0x00}));
        // Stored low byte first in bytes 2 to 5 and counted from byte 6, where the image data
        // starts. The alpha plane therefore begins at 6 + offset.
        const uint32_t offset =
            uint32_t(body[2]) | uint32_t(body[3]) << 8 | uint32_t(body[4]) << 16 | uint32_t(body[5]) << 24;
        // Stops the test here if the offset is wrong, before the iterators built from it leave the
        // body.
        ASSERT_LT(offset + 6, body.size());
        EXPECT_EQ(Bytes(body.begin() + 6, body.begin() + 10), (Bytes{0xFF, 0xD8, 0xFF, 0xD9}));
        // Skips the empty table stream, so the JPEG proper is offset - 4 bytes long.
        const Bytes jpeg(body.begin() + 10, body.begin() + 6 + offset);
        EXPECT_EQ(Bytes(jpeg.end() - 2, jpeg.end()), (Bytes{0xFF, 0xD9}));
        const auto colour = platform::ImageDecoder::decode(jpeg);
        ASSERT_EQ(colour->width(), 5);
        ASSERT_EQ(colour->height(), 4);
        // Colour times alpha over black, within what JPEG (with its halved chroma) keeps.
        double totalError = 0;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) {
                // data() is read row by row, 5 words to a row, with the colours already multiplied
                // by alpha. At (4,3) red 120 with alpha 75 is about 35, and that is what the JPEG
                // must hold.
                const uint32_t want = bitmap->data()[y * 5 + x], got = colour->getPixel32(x, y);
                for (int shift : {16, 8, 0}) {
                    const double error = std::fabs(double((got >> shift) & 0xFF) - double((want >> shift) & 0xFF));
                    EXPECT_LT(error, 48) << x << "," << y;
                    totalError += error;
                }
            }
        // 60 is 20 pixels times 3 channels. The mean limit is much tighter than the limit per
        // value, so a general colour shift fails even if no single value is far off.
        EXPECT_LT(totalError / 60, 10);
        Bytes alpha;
        for (int i = 0; i < 20; ++i) alpha.push_back(uint8_t(bitmap->data()[i] >> 24));
        EXPECT_EQ(platform::zlibInflate(Bytes(body.begin() + 6 + offset, body.end())), alpha);
        EXPECT_EQ(image.alphaData(), alpha);
        // The new bitmap can be asked for at once, although this movie was read without decoding.
        EXPECT_EQ(image.bitmapData()->getPixel32(3, 2), bitmap->getPixel32(3, 2));

        EXPECT_EQ(movie->tags()[2]->data(), kRewritten);

        // Written back: a short header grown long, the shape short still, the rest unchanged.
        const auto out = platform::SwfFile::read(movie->getSWF(true));
        ASSERT_TRUE(out);
        ASSERT_EQ(out->tags.size(), 5u);
        EXPECT_EQ(out->tags[1].data, body);
        // The new body is longer than 62 bytes and needs the long form, while the 40 bytes of the
        // shape still fit the short one.
        EXPECT_TRUE(out->tags[1].longHeader);
        EXPECT_EQ(out->tags[2].data, kRewritten);
        EXPECT_FALSE(out->tags[2].longHeader);

        // And read again, the image decodes to the bitmap and the shape shows it.
        auto again = read(movie->getSWF(true), true, true);
        ASSERT_EQ(again->parsed, 1);
        const auto shown = again->movie->getJpeg3Tags()[0]->bitmapData();
        // Alpha is compared exactly because zlib loses nothing; the colours have been through JPEG
        // and would not match.
        EXPECT_EQ(shown->getPixel32(4, 3) >> 24, bitmap->getPixel32(4, 3) >> 24);
        const auto& shape = dynamic_cast<Shape3Tag&>(*again->movie->tags()[2]);
        EXPECT_EQ(shape.shapeInfo()->bitmapId, 1);
        EXPECT_EQ(shape.shapeBounds().width, 50);
    }
}

TEST_F(MoviePatcherTest, EachImageRewritesTheFirstShapeWhoseLastBitmapIsIt) {
    // Shape 10 fills with images 1 and 2: it counts for 2 only.
    const Bytes file = plainFile({fakeJpeg3(1), fakeJpeg3(2), fakeJpeg3(3), tag(32, bitmapShape(10, {1, 2})),
                                  tag(32, bitmapShape(11, {3})), tag(32, bitmapShape(12, {0, 1})),
                                  tag(32, bitmapShape(13, {2})), tag(2, shapeBody(14, false, {{0x41, 3}}))});
    // Image 1 skips shape 10, whose last bitmap is 2, and takes shape 12 at index 5. Image 2 takes
    // shape 10 at index 3 and leaves shape 13 alone. Image 3 takes shape 11 at index 4 and leaves
    // shape 14 alone.
    struct Row {
        std::size_t image;
        std::size_t shapeTag;  // index in the tag list
    } rows[] = {{0, 5}, {1, 3}, {2, 4}};
    auto movie = parsed(file, true);
    ASSERT_EQ(movie->getJpeg3Tags().size(), 3u);
    std::vector<Bytes> before;
    // Bodies as they were read, to compare with after each replacement.
    for (const auto& t : movie->tags()) before.push_back(t->data());
    std::vector<std::size_t> rewritten;
    for (const Row& row : rows) {
        movie->getJpeg3Tags()[row.image]->setBitmap(pattern(2, 2), Rectangle{1, 2, 3, 4});
        rewritten.push_back(row.shapeTag);
        // Starts at 3, behind the three images. The list of rewritten tags grows from row to row,
        // so shapes changed earlier still count as changed, and each other tag must equal its
        // first state.
        for (std::size_t i = 3; i < movie->tags().size(); ++i) {
            const bool changed = movie->tags()[i]->data() != before[i];
            EXPECT_EQ(changed, std::count(rewritten.begin(), rewritten.end(), i) == 1)
                << "image " << row.image << ", tag " << i;
        }
    }
    EXPECT_EQ(dynamic_cast<Shape3Tag&>(*movie->tags()[5]).characterId(), 12) << "the shape keeps its id";

    // Without the scan, only the tag right after an image is a candidate.
    auto shallow =
        parsed(plainFile({fakeJpeg3(1), tag(2, shapeBody(5, false, {{0x00}})), fakeJpeg3(2), tag(1, {})}), false);
    // The tag behind the second image is a ShowFrame and no shape, so it must come through
    // unchanged.
    const Bytes showFrame = shallow->tags()[3]->data();
    shallow->getJpeg3Tags()[0]->setBitmap(pattern(2, 2), Rectangle{0, 0, 2, 2});
    shallow->getJpeg3Tags()[1]->setBitmap(pattern(2, 2), Rectangle{0, 0, 2, 2});
    auto& firstShape = dynamic_cast<Shape3Tag&>(*shallow->tags()[1]);
    EXPECT_EQ(firstShape.characterId(), 5);
    EXPECT_EQ(firstShape.shapeBounds().width, 2) << "rewritten, though it showed no bitmap";
    EXPECT_EQ(shallow->tags()[3]->data(), showFrame);
    EXPECT_NE(shallow->getJpeg3Tags()[1]->data(), parsed(plainFile({fakeJpeg3(2)}), false)->tags()[0]->data())
        << "an image no shape shows is replaced all the same";
}

TEST_F(MoviePatcherTest, SetBitmapRefusesShapesItCannotWrite) {
    // Every comparison with NaN is false, so a check that only looks for values out of range would
    // let it through; one row makes sure it is refused.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        Rectangle rect;
        bool accepted;
    } rows[] = {
        {{0, 0, 0.04, 10}, false},     // 0 twips wide
        {{0, 0, 0.05, 10}, true},      // 1 twip
        {{0, 0, 10, 3276.75}, true},   // 65535 twips
        {{0, 0, 10, 3276.85}, false},  // 65537 twips
        {{0, 0, -3, 10}, false},      {{nan, 0, 10, 10}, false}, {{-3000, -3000, 3276.75, 3276.75}, true},
        {{6e7, 0, 10, 10}, false},  // a corner no RECT holds
    };
    const Bytes file = plainFile({fakeJpeg3(1), tag(32, bitmapShape(2, {1}))});
    // Sides are turned into whole twips, 20 to a pixel. 0.04 gives 0.8, which counts as 0, and
    // 0.05 gives 1; 3276.75 gives 65535 and 3276.85 gives 65537. A corner at 6e7 pixels is 1.2e9
    // twips, beyond the 1073741823 that 31 signed bits can hold.
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.rect.x << " " << row.rect.width << " x " << row.rect.height);
        auto movie = parsed(file, true);
        Jpeg3Tag& image = *movie->getJpeg3Tags()[0];
        const Bytes imageBefore = image.data(), shapeBefore = movie->tags()[1]->data();
        if (!row.accepted) {
            EXPECT_THROW(image.setBitmap(pattern(3, 3), row.rect), Error);
            // A refusal must leave image and shape as they were, so the rectangle has to be
            // checked before either is written. Otherwise the file would hold a new picture with
            // an old shape.
            EXPECT_EQ(image.data(), imageBefore);
            EXPECT_EQ(movie->tags()[1]->data(), shapeBefore);
            // The refused bitmap is not kept either: the image is still one that was never
            // decoded.
            EXPECT_THROW(image.bitmapData(), Error);
            continue;
        }
        image.setBitmap(pattern(3, 3), row.rect);
        // The rewritten shape reads back with the rectangle.
        auto again = parsed(movie->getSWF(), true);
        const auto& shape = dynamic_cast<Shape3Tag&>(*again->tags()[1]);
        EXPECT_EQ(shape.shapeInfo()->bitmapId, 1);
        // The accepted rectangles are whole numbers of twips, so turning them into twips and back
        // gives the same values; the unrounded ones are among the refused rows.
        EXPECT_DOUBLE_EQ(shape.shapeBounds().x, row.rect.x);
        EXPECT_DOUBLE_EQ(shape.shapeBounds().width, row.rect.width);
        EXPECT_DOUBLE_EQ(shape.shapeBounds().height, row.rect.height);
    }
    auto movie = parsed(file, true);
    EXPECT_THROW(movie->getJpeg3Tags()[0]->setBitmap(nullptr, Rectangle{0, 0, 1, 1}), Error);
}

TEST_F(MoviePatcherTest, ForcingSetsTheFileAttributesThatComeFirst) {
    // A recognisable tag whose exact bytes can be searched for in the output.
    const Bytes metadata = tag(77, {'<', 'm', '/', '>', 0});
    const Bytes background = tag(9, {1, 2, 3});
    struct Row {
        const char* name;
        std::vector<Bytes> tags;
        Bytes forcedStart;  // the body's tags after the header, up to the metadata
    } rows[] = {
        {"first", {tag(69, {0x19, 0, 0, 0}), metadata, background}, tag(69, {0x09, 0, 0, 0})},
        {"first, long header", {tag(69, {0x19, 0, 0, 0}, true), metadata, background}, tag(69, {0x09, 0, 0, 0}, true)},
        {"elsewhere", {background, tag(69, {0x19, 0, 0, 0}), metadata}, cat({background, tag(69, {0x19, 0, 0, 0})})},
        {"none", {metadata, background}, {0x44, 0x11, 0x09, 0x00, 0x00, 0x00}},
    };
    // When the attributes come first, forcing turns 0x19 into 0x09, clearing the 0x10 bit, and
    // keeps the header form. An attributes tag further back stays as it is. Without one, a new tag
    // is put in front: 44 11 for code 69 with 4 bytes, then 09 00 00 00.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Bytes file = plainFile(row.tags);
        auto movie = parsed(file, false);
        EXPECT_EQ(movie->hasFileAttributes(), std::string(row.name) != "none");
        const Bytes body(file.begin() + 8, file.end());
        EXPECT_EQ(inflatedBody(movie->getSWF()), body) << "without forcing, as read";
        const Bytes forced = inflatedBody(movie->getSWF(true));
        const Bytes head(forced.begin(), forced.begin() + std::ptrdiff_t(kStage.size()));
        EXPECT_EQ(head, kStage);
        EXPECT_EQ(Bytes(forced.begin() + std::ptrdiff_t(kStage.size()),
                        forced.begin() + std::ptrdiff_t(kStage.size() + row.forcedStart.size())),
                  row.forcedStart);
        // Clearing the bit does not remove the metadata tag; it is still in the file byte for
        // byte.
        EXPECT_NE(std::search(forced.begin(), forced.end(), metadata.begin(), metadata.end()), forced.end());
        // Every write-back forces again, the tags themselves are never changed.
        EXPECT_EQ(inflatedBody(movie->getSWF(true)), forced);
        // The plain write-back after a forced one must still give the original, which would fail
        // if forcing had edited the stored tags.
        EXPECT_EQ(inflatedBody(movie->getSWF()), body);
    }
}

TEST_F(MoviePatcherTest, StrippingDropsTheCodeTagsAndKeepsEveryOtherByteForByte) {
    const Bytes jpeg3 = jpeg3Body(1, kFakeJpeg, {});
    std::vector<Bytes> tags;
    std::vector<Bytes> kept;
    // Covers each code the ten header bits can hold, except 0, which would end the file.
    for (uint16_t code = 1; code < 1024; ++code) {
        Bytes body{uint8_t(code), uint8_t(code >> 8), 0xAB};
        // Shapes have their id and bounds read even without a scan, so these two codes need a
        // proper body; in the three-byte one, 0xAB would announce a RECT that is not there. The
        // image tag gets a readable body for the same reason.
        if (code == 2 || code == 32) body = bitmapShape(code, {0});
        if (code == 35) body = jpeg3;
        // Every seventh tag has the long header although its body is short. Writing it back in the
        // short form would be valid but would fail the byte comparison.
        const Bytes t = tag(code, body, code % 7 == 0);
        tags.push_back(t);
        if (code != 12 && code != 59 && code != 82 && code != 72) kept.push_back(t);
    }
    const Bytes file = plainFile(tags);
    std::vector<std::string> lines;
    auto sub = platform::Log::instance().onTrace([&](const Text& line) { lines.push_back(line.str()); });
    Movie::setDebug(true);  // for this test's runtime only
    auto movie = parsed(file, false);
    // Codes 1 to 1023 and the End tag that plainFile() adds.
    ASSERT_EQ(movie->tags().size(), 1024u);
    ASSERT_EQ(lines.size(), 1024u) << "each tag read, by name and code";
    // Codes start at 1, so code 35 is at index 34.
    EXPECT_EQ(lines[34], "DefineBitsJPEG3 35");
    EXPECT_EQ(lines[1023], "End 0");

    // Drops the lines from reading, so that what follows is from writing alone.
    lines.clear();
    const Bytes stripped = inflatedBody(movie->getSWF());
    // The dropped tags are reported in file order, one line for each.
    EXPECT_EQ(lines, (std::vector<std::string>{"ignoring 12", "ignoring 59", "ignoring 72", "ignoring 82"}));
    Bytes expected = kStage;
    for (const Bytes& t : kept) expected.insert(expected.end(), t.begin(), t.end());
    expected.insert(expected.end(), {0x00, 0x00});
    EXPECT_EQ(stripped, expected);
    // With the second argument false the code tags stay in and the body is the same as the one
    // read.
    EXPECT_EQ(inflatedBody(movie->getSWF(false, false)), Bytes(file.begin() + 8, file.end()));
}

}  // namespace
}  // namespace kalvo
