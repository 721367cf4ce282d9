// The animation file writer: the bytes of its files against the layout's own tables, the ids,
// depths and placements of longer rows, and a run paced by display frames.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/creatorAvatar/swfGenerator/SWFGenerator.h"
#include "framework/creatorAvatar/swfGenerator/SWFGeneratorEvent.h"
#include "framework/creatorAvatar/threeDee/AnimationFrame.h"
#include "platform/amf/Zlib.h"
#include "platform/media/ImageDecoder.h"
#include "platform/render/Renderer.h"
#include "platform/swf/SwfFile.h"
#include "platform/swf/SwfInput.h"
#include "platform/swf/SwfMovie.h"
#include "platform/value/Error.h"

namespace kalvo {
namespace {

using Bytes = std::vector<uint8_t>;
using platform::Event;
using platform::EventDispatcher;

// File order follows this list, so tests use the index of a direction here as the index of its
// file in Rig::files.
const std::vector<std::string> kFive = {"south", "southwest", "west", "northwest", "north"};

// The left side is taken by value, so a chain of + grows one temporary and leaves the named
// operands unchanged.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Low byte first, with bits above 16 cut off. A long JPEG3 header, 35 << 6 | 63 = 2303 = 0x08FF,
// becomes FF 08.
Bytes le16(uint32_t v) {
    return {uint8_t(v), uint8_t(v >> 8)};
}

Bytes le32(uint32_t v) {
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

// SWF strings end in a zero byte, which counts toward the tag's length: "south" takes 6 bytes.
Bytes text(const std::string& s) {
    Bytes out(s.begin(), s.end());
    out.push_back(0);
    return out;
}

// A tag as the layout writes it: code << 6 | length, or 63 and a UI32 length.
Bytes tag(uint16_t code, const Bytes& body, bool longForm = false) {
    // A length of 63 is the mark of the long form, so 62 is the longest body the short form can
    // hold. The 53 characters of the plain metadata make a 54-byte body and stay short.
    if (!longForm && body.size() < 63) return le16(uint32_t(code) << 6 | uint32_t(body.size())) + body;
    return le16(uint32_t(code) << 6 | 63) + le32(uint32_t(body.size())) + body;
}

// An image whose alpha rises from left to right over one colour.
std::shared_ptr<AnimationFrame> frame(int w, int h, uint32_t rgb, double x = 0, double y = 0, bool scaled = true) {
    auto image = std::make_shared<BitmapData>(w, h, true, 0);
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            // The ramp reaches both ends: for w = 60, column 0 gets 0, column 30 gets 129 and
            // column 59 gets 255. A single column is opaque, which also avoids dividing by zero.
            const uint32_t alpha = w > 1 ? uint32_t(px * 255 / (w - 1)) : 255;
            image->setPixel32(px, py, alpha << 24 | rgb);
        }
    }
    // The rectangle takes its size from the image, so a test that needs the two to differ has to
    // change rect afterwards.
    return std::make_shared<AnimationFrame>(Rectangle{x, y, double(w), double(h)}, image, scaled, true);
}

struct File {
    std::string name, direction;
    bool hasAllDirections = true;
    Bytes bytes;
    int displayFrame = 0;  // of the fake clock, when it came
};

// A writer on a fake frame clock, recording what it fires.
struct Rig {
    // Declared before the writer because members are initialised in this order and the writer is
    // built on this clock.
    std::shared_ptr<EventDispatcher> clock = std::make_shared<EventDispatcher>();
    std::shared_ptr<SWFGenerator> writer = std::make_shared<SWFGenerator>(clock);
    std::vector<File> files;
    // Stays -1 until the completion event. 0 means that the run finished inside generateSWF,
    // before any tick.
    int completedAt = -1;
    int displayFrame = 0;
    Subscription generated, complete;

    // Both listeners capture this, so a Rig has to stay where it was built and must not be copied
    // or moved.
    Rig() {
        // The bytes are stored in the File itself, so they can still be read once the run has
        // moved on to the next file.
        generated = writer->addEventListener(Text(SWFGeneratorEvent::SWF_GENERATED), [this](Event& e) {
            auto& g = static_cast<SWFGeneratorEvent&>(e);
            files.push_back({g.name, g.direction, g.hasAllDirections, g.byteArray->bytes(), displayFrame});
        });
        complete = writer->addEventListener(Text(Event::COMPLETE), [this](Event&) { completedAt = displayFrame; });
    }
    void tick() {
        // Counted before the dispatch, so whatever the writer fires during this tick carries the
        // tick's own number. The first tick is 1, and 0 stands for the generateSWF call.
        ++displayFrame;
        clock->dispatchEvent(std::make_shared<Event>(Text(Event::ENTER_FRAME)));
    }
    void runOut() {
        // Ends on completion or when the writer no longer runs. The bound of 1000 turns a run that
        // never ends into a failed assertion instead of a hang.
        for (int i = 0; i < 1000 && completedAt < 0 && writer->running(); ++i) tick();
    }
    // Images in the files so far and in the file being built.
    std::size_t imagesWritten() const {
        // A finished file is counted from its bytes and an unfinished one from the live model, so
        // the sum rises image by image even in the middle of a file.
        std::size_t n = 0;
        for (const File& f : files) n += jpeg3Count(SwfFile::read(f.bytes)->tags);
        if (const SWFFileModel* model = writer->swf()) n += jpeg3Count(model->tags);
        return n;
    }
    static std::size_t jpeg3Count(const std::vector<SwfTag>& tags) {
        // 35 is the tag code of DefineBitsJPEG3, the JPEG image with a separate alpha plane.
        return std::size_t(std::count_if(tags.begin(), tags.end(), [](const SwfTag& t) { return t.tagType == 35; }));
    }
};

Bytes inflated(const Bytes& file) {
    // The first 8 bytes, signature, version and length, are stored uncompressed. The zlib stream
    // starts right after them.
    return platform::zlibInflate(std::span<const uint8_t>(file).subspan(8));
}

// Cuts the JPEG stream out of every DefineBitsJPEG3 of an inflated body, returning the streams.
std::vector<Bytes> cutJpegs(Bytes& body) {
    std::vector<Bytes> jpegs;
    // The first tag follows the 7 + 2 + 2 bytes of the movie header. The fixed offset holds only
    // while FrameSize packs into 7 bytes.
    std::size_t at = 11;  // FrameSize of 7 bytes, rate, count
    while (at + 2 <= body.size()) {
        const uint32_t head = body[at] | body[at + 1] << 8;
        std::size_t length = head & 63, start = at + 2;
        // The length field set to 63 means that the real length follows as 32 bits, which moves
        // the tag's body 4 bytes further on.
        if (length == 63) {
            length = body[at + 2] | body[at + 3] << 8 | body[at + 4] << 16 | uint32_t(body[at + 5]) << 24;
            start = at + 6;
        }
        if (head >> 6 == 35) {
            // A JPEG3 body is the id (2 bytes), the offset of the alpha data (4 bytes), the JPEG
            // stream and then the alpha. The offset counts from the end of its own field, so it
            // equals the stream's length.
            const uint32_t jpegLength =
                body[start + 2] | body[start + 3] << 8 | body[start + 4] << 16 | uint32_t(body[start + 5]) << 24;
            const auto from = body.begin() + std::ptrdiff_t(start + 6);
            jpegs.emplace_back(from, from + jpegLength);
            // Only the stream goes. The tag's header and the offset keep their old values, so the
            // expected bytes must still count the removed part, and the body can't be walked a
            // second time.
            body.erase(from, from + jpegLength);
            // The rest of the tag has moved down by the erased amount. With a body of 546 bytes
            // and a stream of 500, the next tag now begins 46 bytes after start.
            length -= jpegLength;
        }
        at = start + length;
    }
    return jpegs;
}

// JPEG bytes depend on the encoder, so the test cuts them out, compares everything else byte for
// byte, and then checks the stream by decoding it within a tolerance.
TEST(SWFGeneratorTest, OneImageInEachOfFiveDirectionsGivesTheLayoutsBytes) {
    Rig rig;
    std::vector<std::shared_ptr<AnimationFrame>> frames;
    const uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x808080};
    for (uint32_t c : colours) frames.push_back(frame(60, 90, c, -61, -150));
    rig.writer->generateSWF("still", frames, kFive, false, 95);
    // Five images are more than the three written inside the call, so the clock has to tick before
    // all files exist. Tests with three images or fewer read their files right after generateSWF.
    rig.runOut();
    ASSERT_EQ(rig.files.size(), 5u);

    const Bytes meta = text("<kalvoMeta><generatedSwf>1</generatedSwf></kalvoMeta>");
    // 60 x 90 twips filled with bitmap 1, identity matrix; its header is 19 08.
    const Bytes shape = {0x02, 0x00, 0x40, 0x01, 0xE0, 0x02, 0xD0, 0x01, 0x43, 0x01, 0x00, 0x00, 0x00,
                         0x10, 0x3C, 0x16, 0xA3, 0xCD, 0x95, 0xAD, 0x48, 0x9B, 0x34, 0xC0, 0x00};
    // Scale 10.0 in 21 bits, translation (-600, -1500) twips in 12 bits.
    const Bytes matrix = {0xD5, 0x40, 0x00, 0x0A, 0x00, 0x00, 0x33, 0x6A, 0x28, 0x90};
    for (std::size_t i = 0; i < 5; ++i) {
        const File& f = rig.files[i];
        SCOPED_TRACE(f.direction);
        EXPECT_EQ(f.name, "still");
        EXPECT_EQ(f.direction, kFive[i]) << "files come in direction order";
        EXPECT_FALSE(f.hasAllDirections);
        ASSERT_EQ(Bytes(f.bytes.begin(), f.bytes.begin() + 4), (Bytes{'C', 'W', 'S', 9}));
        Bytes body = inflated(f.bytes);
        // The header's length is that of the whole uncompressed file, its own 8 bytes included.
        // This has to be checked before cutJpegs shortens the body.
        EXPECT_EQ(Bytes(f.bytes.begin() + 4, f.bytes.begin() + 8), le32(uint32_t(body.size() + 8)));
        const std::vector<Bytes> jpegs = cutJpegs(body);
        ASSERT_EQ(jpegs.size(), 1u);

        // The expected alpha plane is one byte per pixel, row by row from the top, taken from the
        // source image and not from the decoded JPEG.
        std::vector<uint8_t> alpha;
        const BitmapData& image = *frames[i]->bitmapData;
        for (int y = 0; y < 90; ++y) {
            for (int x = 0; x < 60; ++x) alpha.push_back(uint8_t(image.getPixel32(x, y) >> 24));
        }
        const Bytes packedAlpha = platform::zlibDeflate(alpha);
        // Image id 1, then the offset to the alpha, then the alpha itself. The stream that belongs
        // between the last two has been cut from the body.
        const Bytes jpeg3 = le16(1) + le32(uint32_t(jpegs[0].size())) + packedAlpha;
        // Built by hand because tag() would take the length from the shortened body, while the
        // file's header still counts the JPEG stream.
        const Bytes jpeg3Tag = le16(35 << 6 | 63) + le32(uint32_t(jpeg3.size() + jpegs[0].size())) + jpeg3;
        // Ids restart in each file: the image is 1 and the shape 2. Depths don't restart fully:
        // from the second file on, a removal of depth 0 comes before the image and the shape goes
        // to depth 1 instead of 0.
        const Bytes expected = Bytes{0x60, 0x00, 0x3E, 0x80, 0x00, 0x3E, 0x80} + Bytes{0x00, 0x0C} + le16(1) +
                               Bytes{0x44, 0x11, 0x19, 0x00, 0x00, 0x00} + tag(77, meta) +
                               Bytes{0x43, 0x02, 0xCC, 0xCC, 0xCC} + tag(43, text(kFive[i])) +
                               (i > 0 ? Bytes{0x02, 0x07, 0x00, 0x00} : Bytes{}) + jpeg3Tag + Bytes{0x19, 0x08} +
                               shape + tag(26, Bytes{0x06} + le16(i > 0 ? 1 : 0) + le16(2) + matrix) +
                               Bytes{0x40, 0x00} + Bytes{0x00, 0x00};
        EXPECT_EQ(body, expected);

        // The colour stream: the colour times alpha over black.
        ASSERT_EQ(jpegs[0].at(0), 0xFF);
        ASSERT_EQ(jpegs[0].at(1), 0xD8);
        const auto decoded = platform::ImageDecoder::decode(jpegs[0]);
        ASSERT_TRUE(decoded);
        ASSERT_EQ(decoded->width(), 60);
        ASSERT_EQ(decoded->height(), 90);
        int worst = 0;
        for (int y = 0; y < 90; ++y) {
            for (int x = 0; x < 60; ++x) {
                const uint32_t a = image.getPixel32(x, y) >> 24, got = decoded->getPixel32(x, y);
                for (int sh : {16, 8, 0}) {
                    // Channel 0x80 in column 30, where alpha is 129, should come out as 128 * 129
                    // / 255 = 64.75, rounded to 65.
                    const int want = int(std::lround(((colours[i] >> sh) & 0xFF) * a / 255.0));
                    worst = std::max(worst, std::abs(int((got >> sh) & 0xFF) - want));
                }
            }
        }
        // JPEG is lossy even at quality 95, so the largest error over all pixels and channels is
        // bounded instead of being required to be zero.
        EXPECT_LE(worst, 12);
    }
}

// The file is read back and drawn, so this checks what a player would show and not how the bytes
// are laid out. Two images fit into the call itself, so no tick is needed.
TEST(SWFGeneratorTest, AWrittenFileShowsItsImagesAtHalfScaleAtTheirPlacement) {
    // Two images of one direction, captured at twice the final size: 40 x 20 red with its right
    // half transparent at (20, 30), then 20 x 20 blue at (-10, 0).
    auto red = std::make_shared<BitmapData>(40, 20, true, 0xFFFF0000);
    red->fillRect({20, 0, 20, 20}, 0x00000000);
    auto blue = std::make_shared<BitmapData>(20, 20, true, 0xFF0000FF);
    Rig rig;
    rig.writer->generateSWF("wave",
                            {std::make_shared<AnimationFrame>(Rectangle{20, 30, 40, 20}, red, true, true),
                             std::make_shared<AnimationFrame>(Rectangle{-10, 0, 20, 20}, blue, true, true)},
                            {"south"}, false, 90, 2);
    ASSERT_EQ(rig.files.size(), 1u);
    auto movie = platform::SwfMovie::read(rig.files[0].bytes);
    ASSERT_TRUE(movie);
    platform::MovieClip& clip = *movie->root;
    // Two images at two frames each: red holds frames 1 and 2, blue frames 3 and 4.
    EXPECT_EQ(clip.totalFrames(), 4);
    const auto render = [&] {
        // Each drawing gets a new transparent target. Pixels left from the first would hide
        // whether the red image was really removed.
        auto target = std::make_shared<BitmapData>(100, 100, true, 0);
        platform::Renderer().draw(clip, *target);
        return target;
    };
    // Halved, the red image covers x 10 to 29 and y 15 to 24. Column 22 maps to source column (22
    // - 10) * 2 = 24, in the cleared half. Colours are checked against 0xE0 and not 0xFF because
    // JPEG may shift them.
    const auto first = render();
    EXPECT_GE(first->getPixel32(12, 17) >> 16 & 0xFF, 0xE0u) << "red from (10, 15)";
    EXPECT_EQ(first->getPixel32(12, 17) >> 24, 0xFFu);
    EXPECT_EQ(first->getPixel32(9, 17) >> 24, 0u) << "left of the placement";
    EXPECT_EQ(first->getPixel32(12, 26) >> 24, 0u) << "below its 10 rows";
    EXPECT_EQ(first->getPixel32(22, 17) >> 24, 0u) << "the transparent half";
    // Frame 3 is the first frame of the second image. Halved, it covers x -5 to 4 and y 0 to 9, so
    // column 2 is inside and column 6 outside.
    clip.gotoAndStop(3);
    const auto second = render();
    EXPECT_EQ(second->getPixel32(12, 17) >> 24, 0u) << "the first image was removed";
    EXPECT_GE(second->getPixel32(2, 5) & 0xFF, 0xE0u) << "blue from (-5, 0), 10 pixels a side";
    EXPECT_EQ(second->getPixel32(6, 5) >> 24, 0u);
}

// What the tags of one file say, each list in tag order. depths and placed are filled by the same
// tag, so equal indexes belong together.
struct Tagged {
    std::vector<uint16_t> jpegIds, shapeIds, depths, placed;
    std::vector<std::string> labels;
    std::vector<std::string> removes;
};

Tagged walk(const Bytes& file) {
    Tagged t;
    const auto swf = SwfFile::read(file);
    for (const SwfTag& tag : swf->tags) {
        // A new reader for each tag starts at that tag's first byte, where the id, depth or label
        // is found.
        platform::SwfInput in(tag.data);
        if (tag.tagType == 35) t.jpegIds.push_back(in.u16());
        if (tag.tagType == 32) t.shapeIds.push_back(in.u16());
        if (tag.tagType == 28) t.removes.push_back(std::to_string(in.u16()));
        if (tag.tagType == 43) t.labels.push_back(in.string());
        if (tag.tagType == 26) {
            // A placement starts with a flags byte, then depth, then character id. The three reads
            // must stay in this order.
            in.u8();
            t.depths.push_back(in.u16());
            t.placed.push_back(in.u16());
        }
    }
    return t;
}

TEST(SWFGeneratorTest, FourteenImagesPerDirectionRestartIdsAndDepthsPerFile) {
    Rig rig;
    std::vector<std::shared_ptr<AnimationFrame>> frames;
    // The images are all alike, so ids and depths can only follow from an image's position in the
    // row.
    for (int i = 0; i < 14 * 5; ++i) frames.push_back(frame(2, 2, 0x102030));
    rig.writer->generateSWF("dance", frames, kFive, false, 60, 2);
    rig.runOut();
    ASSERT_EQ(rig.files.size(), 5u);
    std::vector<uint16_t> odd, even, firstDepths, laterDepths;
    for (uint16_t i = 0; i < 14; ++i) {
        // Each image uses two ids, first the bitmap and then the shape filled with it: image 0 has
        // 1 and 2, image 13 has 27 and 28.
        odd.push_back(uint16_t(2 * i + 1));
        even.push_back(uint16_t(2 * i + 2));
        firstDepths.push_back(i);
        // In later files image 0 removes depth 0 and goes to depth 1, image 1 removes depth 1 and
        // goes to depth 2, and so on up to depth 14.
        laterDepths.push_back(uint16_t(i + 1));
    }
    for (std::size_t f = 0; f < 5; ++f) {
        SCOPED_TRACE(kFive[f]);
        EXPECT_EQ(SwfFile::read(rig.files[f].bytes)->frameCount, 28);
        const Tagged t = walk(rig.files[f].bytes);
        EXPECT_EQ(t.jpegIds, odd);
        EXPECT_EQ(t.shapeIds, even);
        EXPECT_EQ(t.placed, even) << "the shapes are placed";
        EXPECT_EQ(t.depths, f == 0 ? firstDepths : laterDepths);
        EXPECT_EQ(t.labels, std::vector<std::string>{kFive[f]});
        // Before each image but the run's very first: the depth before it (0 to 12 in the first
        // file; 0, which removes nothing, to 13 in the others).
        std::vector<std::string> removes;
        for (int d = 0; d < (f == 0 ? 13 : 14); ++d) removes.push_back(std::to_string(d));
        EXPECT_EQ(t.removes, removes) << "each image removes the depth before it";
    }
}

TEST(SWFGeneratorTest, MetadataNamesTheGeneratedFileAndMovements) {
    struct Case {
        bool isMovement;
        std::string meta;
    } cases[] = {
        {true, "<kalvoMeta><generatedSwf>1</generatedSwf><isMovement>1</isMovement></kalvoMeta>"},
        {false, "<kalvoMeta><generatedSwf>1</generatedSwf></kalvoMeta>"},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.writer->generateSWF("walk", {frame(3, 3, 0xFF), frame(3, 3, 0xFF)}, {"south", "west"}, c.isMovement);
        ASSERT_EQ(rig.files.size(), 2u);
        for (const File& f : rig.files) {
            const auto swf = SwfFile::read(f.bytes);
            // The metadata has to be the second tag. at() throws if the file has fewer tags, so
            // the plain index on the next line can't run past the end.
            ASSERT_EQ(swf->tags.at(1).tagType, 77);
            // Compares the tag's data without its header. The movement text is 80 bytes with its
            // final zero and needs the long form, the other 54 bytes and the short one.
            EXPECT_EQ(swf->tags[1].data, text(c.meta));
        }
    }
}

// A shape is as many twips wide as its image has pixels, so scale 20 shows it at full size and 10
// at half. The corner is halved when scaled, cut to whole pixels and only then multiplied by 20:
// 5.7 becomes 5, then 100 twips.
TEST(SWFGeneratorTest, PlacementsScaleAndCutTheCornerTowardZero) {
    struct Case {
        double x, y;
        bool scaled;
        unsigned scaleBits;
        double scale;
        int32_t tx, ty;
    } cases[] = {
        {-61, -150, true, 21, 10.0, -600, -1500},  // -30.5 is cut to -30
        {-61, -150, false, 22, 20.0, -1220, -3000},
        {5.7, -3.9, false, 22, 20.0, 100, -60},
        {0.9, 1.9, true, 21, 10.0, 0, 0},
    };
    // Scales are 16.16 fixed point with a sign bit: 10.0 is 655360, which takes 20 bits plus the
    // sign, and 20.0 is 1310720, which takes 21 plus the sign.
    for (const Case& c : cases) {
        Rig rig;
        rig.writer->generateSWF("still", {frame(4, 4, 0xFF, c.x, c.y, c.scaled)}, {"south"});
        ASSERT_EQ(rig.files.size(), 1u);
        const auto swf = SwfFile::read(rig.files[0].bytes);
        const auto place = std::find_if(swf->tags.begin(), swf->tags.end(), [](auto& t) { return t.tagType == 26; });
        ASSERT_NE(place, swf->tags.end());
        platform::SwfInput in(place->data);
        EXPECT_EQ(in.u8(), 0x06);
        // Depth and character id are skipped here. They still have to be read, because the matrix
        // begins right behind them.
        in.u16();
        in.u16();
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        // The matrix is a packed bit stream, so each read moves the position for the next one, and
        // none of these checks can be dropped or reordered alone.
        EXPECT_TRUE(in.flag()) << "has scale";
        const unsigned bits = in.ub(5);
        EXPECT_EQ(bits, c.scaleBits);
        EXPECT_DOUBLE_EQ(in.fb(bits), c.scale);
        EXPECT_DOUBLE_EQ(in.fb(bits), c.scale);
        EXPECT_FALSE(in.flag()) << "no rotation";
        const unsigned translate = in.ub(5);
        EXPECT_EQ(in.sb(translate), c.tx);
        EXPECT_EQ(in.sb(translate), c.ty);
    }
}

TEST(SWFGeneratorTest, QualityAndFramesPerImageOutOfRangeAreBroughtIn) {
    // Quality below 1 is the default 70, above 100 is 100; every image lasts at least a frame.
    const auto image = frame(16, 16, 0x336699);
    const auto jpegOf = [&](int compression, int framesPerImage, uint16_t* frameCount) {
        Rig rig;
        rig.writer->generateSWF("still", {image}, {"south"}, false, compression, framesPerImage);
        Bytes body = inflated(rig.files.at(0).bytes);
        *frameCount = SwfFile::read(rig.files[0].bytes)->frameCount;
        return cutJpegs(body).at(0);
    };
    struct Case {
        int compression, sameAs, framesPerImage;
        uint16_t frames;
    } cases[] = {{0, 70, 0, 1}, {-5, 70, -3, 1}, {101, 100, 3, 3}, {1000, 100, 1, 1}};
    for (const Case& c : cases) {
        uint16_t frames = 0, ignored = 0;
        // The value out of range must give exactly the bytes of the value it is brought to. The
        // reference run lasts one frame per image, as the frame count doesn't touch the JPEG.
        EXPECT_EQ(jpegOf(c.compression, c.framesPerImage, &frames), jpegOf(c.sameAs, 1, &ignored)) << c.compression;
        EXPECT_EQ(frames, c.frames) << c.framesPerImage;
    }
    uint16_t ignored = 0;
    // Without this, a writer that ignored the quality altogether would pass every case above.
    EXPECT_NE(jpegOf(10, 1, &ignored), jpegOf(70, 1, &ignored)) << "the quality reaches the encoder";
}

TEST(SWFGeneratorTest, ARunIsPacedAtThreeImagesPerDisplayFrame) {
    // The first three images are written inside the call, three more on each tick. With 20 images
    // in 5 directions a file closes at images 4, 8, 12, 16 and 20, which fall in ticks 1, 2, 3, 5
    // and 6. A run without images completes in the call and gives no file.
    struct Case {
        std::size_t images;
        std::vector<std::string> directions;
        std::vector<std::size_t> written;  // after the call, then after each display frame
        std::vector<int> fileFrames;
        int completeFrame;
    } cases[] = {
        {20, kFive, {3, 6, 9, 12, 15, 18, 20}, {1, 2, 3, 5, 6}, 6},
        {6, {"south"}, {3, 6}, {1}, 1},
        {6, {"south", "west", "north"}, {3, 6}, {0, 1, 1}, 1},
        {3, {"south", "west", "north"}, {3}, {0, 0, 0}, 0},
        {0, {"south"}, {0}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.images << " images");
        Rig rig;
        std::vector<std::shared_ptr<AnimationFrame>> frames;
        for (std::size_t i = 0; i < c.images; ++i) frames.push_back(frame(2, 2, 0x010203));
        rig.writer->generateSWF("walk", frames, c.directions, true, 25);
        std::vector<std::size_t> written{rig.imagesWritten()};
        // The limit of 20 ticks ends the loop if completion never comes. The longest case needs 6.
        while (rig.completedAt < 0 && rig.displayFrame < 20) {
            rig.tick();
            written.push_back(rig.imagesWritten());
        }
        EXPECT_EQ(written, c.written);
        std::vector<int> fileFrames;
        for (const File& f : rig.files) fileFrames.push_back(f.displayFrame);
        EXPECT_EQ(fileFrames, c.fileFrames);
        EXPECT_EQ(rig.completedAt, c.completeFrame);
        EXPECT_FALSE(rig.writer->swf()) << "the file model is dropped at the end";
        EXPECT_FALSE(rig.clock->hasEventListener(Event::ENTER_FRAME)) << "no more waiting for frames";
    }
}

TEST(SWFGeneratorTest, DisposeEndsARun) {
    std::vector<std::shared_ptr<AnimationFrame>> frames;
    for (int i = 0; i < 20; ++i) frames.push_back(frame(2, 2, 0x010203));
    {
        SCOPED_TRACE("between display frames");
        Rig rig;
        rig.writer->generateSWF("walk", frames, kFive);
        // The call and one tick write six images. The first file closed at the fourth, and the
        // second is half built when dispose comes.
        rig.tick();
        ASSERT_EQ(rig.files.size(), 1u);
        rig.writer->dispose();
        // Undisturbed, the run would need only five more ticks, so eight are enough to show that
        // nothing goes on.
        for (int i = 0; i < 8; ++i) rig.tick();
        EXPECT_EQ(rig.files.size(), 1u);
        EXPECT_EQ(rig.completedAt, -1);
        EXPECT_FALSE(rig.writer->swf());
    }
    {
        SCOPED_TRACE("by a listener of a file");
        Rig rig;
        Subscription stop = rig.writer->addEventListener(Text(SWFGeneratorEvent::SWF_GENERATED),
                                                         [&](Event&) { rig.writer->dispose(); });
        // Ten directions give two images per file, so the first file is fired inside generateSWF
        // with a third image still due in the same batch. The writer has to notice the dispose
        // when the event returns.
        rig.writer->generateSWF("walk", frames,
                                {"south", "west", "north", "east", "up", "down", "left", "right", "in", "out"});
        for (int i = 0; i < 8; ++i) rig.tick();
        EXPECT_EQ(rig.files.size(), 1u);
        EXPECT_EQ(rig.completedAt, -1);
    }
}

TEST(SWFGeneratorTest, TheNextRunCanStartFromTheCompletion) {
    Rig rig;
    int runs = 0;
    Subscription next = rig.writer->addEventListener(Text(Event::COMPLETE), [&](Event&) {
        // Works only if the writer has ended its run before it fires the completion, since a call
        // during a run throws. The count keeps the second completion from starting a third run.
        if (++runs == 1) rig.writer->generateSWF("sit", {frame(2, 2, 0xFF)}, {"west"});
    });
    rig.writer->generateSWF("still", {frame(2, 2, 0xFF)}, {"south"});
    // Both runs are a single image and finish inside their calls, the second nested in the first,
    // so no tick is needed.
    EXPECT_EQ(runs, 2);
    ASSERT_EQ(rig.files.size(), 2u);
    EXPECT_EQ(rig.files[1].name, "sit");
    EXPECT_EQ(rig.files[1].direction, "west");
}

TEST(SWFGeneratorTest, RunsThatCannotBeWrittenThrowBeforeAnything) {
    std::vector<std::shared_ptr<AnimationFrame>> twelve;
    for (int i = 0; i < 12; ++i) twelve.push_back(frame(2, 2, 0xFF));
    auto noImage = std::make_shared<AnimationFrame>(Rectangle{0, 0, 2, 2}, nullptr, true, true);
    auto empty = frame(2, 2, 0xFF);
    // The image stays 2 x 2 and only the rectangle shrinks below one pixel, so the error comes
    // from the rectangle's size. The valid frame before it shows that the message carries the
    // index of the failing frame.
    empty->rect.width = 0.5;
    auto far = frame(2, 2, 0xFF, 1e12, 0);
    auto nan = frame(2, 2, 0xFF, std::nan(""), 0);
    struct Case {
        std::vector<std::shared_ptr<AnimationFrame>> frames;
        std::vector<std::string> directions;
        std::string error;
    } cases[] = {
        {twelve, kFive, "animationFrames.length must be devidable by 5 (south,southwest,west,northwest,north)"},
        {twelve, {}, "animationFrames.length must be devidable by 0 ()"},
        {{noImage}, {"south"}, "animation frame 0 cannot be written: it has no image"},
        {{frame(2, 2, 0xFF), empty}, {"south"}, "animation frame 1 cannot be written: its size is out of range"},
        {{far}, {"south"}, "animation frame 0 cannot be written: its corner is out of range"},
        {{nan}, {"south"}, "animation frame 0 cannot be written: its corner is out of range"},
    };
    // Messages are compared whole, so the writer's wording and this table have to change together.
    for (const Case& c : cases) {
        Rig rig;
        try {
            rig.writer->generateSWF("walk", c.frames, c.directions);
            ADD_FAILURE() << "no error for " << c.error;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
        // A tick after the error would bring out any work left waiting on the clock.
        rig.tick();
        EXPECT_TRUE(rig.files.empty());
        EXPECT_EQ(rig.completedAt, -1);
        EXPECT_FALSE(rig.writer->running());
    }
    // One run at a time.
    Rig rig;
    // Ten images keep the run going after the call has written three, so the next call meets a
    // writer that is still busy.
    std::vector<std::shared_ptr<AnimationFrame>> many(twelve.begin(), twelve.begin() + 10);
    rig.writer->generateSWF("walk", many, kFive);
    EXPECT_THROW(rig.writer->generateSWF("sit", {frame(2, 2, 0xFF)}, {"south"}), Error);
    rig.runOut();
    EXPECT_EQ(rig.files.size(), 5u) << "the running row goes on";
}

}  // namespace
}  // namespace kalvo
