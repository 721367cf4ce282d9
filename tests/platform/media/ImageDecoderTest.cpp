/*
 * Checks the image decoder with pictures built in memory: right pixels for PNG, JPEG and GIF,
 * recognition by leading bytes, and refusal of damaged, oversized or foreign input. Bad files are
 * made by taking a good one and cutting it or rewriting the size fields in its header. decode()
 * reports a refusal by throwing Error, while decodeOrWarn() returns null, logs one warning and can
 * hand the reason back to the caller.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/media/ImageDecoder.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "support/PictureBytes.h"

namespace kalvo::platform {
namespace {

using kalvo::testing::makeGif;
using kalvo::testing::makeJpeg;
using kalvo::testing::makePng;

// Overwrites four bytes from at on, highest byte first, with shifts of 24, 16, 8 and 0. The vector
// is not grown, so at + 4 must lie within it.
void putBig32(std::vector<uint8_t>& b, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (24 - 8 * i));
}

// A PNG whose header claims another size, with a valid CRC so only the size can refuse it.
std::vector<uint8_t> pngClaiming(uint32_t w, uint32_t h) {
    auto png = makePng(1, 1, {0xFF000000});
    putBig32(png, 16, w);
    putBig32(png, 20, h);
    // The header chunk's CRC covers its type and 13 data bytes, 17 in all from offset 12, and is
    // stored right behind them at 29. It has to be computed after width and height are written.
    putBig32(png, 29, static_cast<uint32_t>(crc32(0, png.data() + 12, 17)));
    return png;
}

TEST(ImageDecoderTest, DecodesEachFormatToTheRightPixels) {
    auto png = ImageDecoder::decode(makePng(2, 1, {0xFFFF0000, 0x800000FF}));
    ASSERT_EQ(png->width(), 2);
    EXPECT_EQ(png->getPixel32(0, 0), 0xFFFF0000u);
    EXPECT_EQ(png->getPixel32(1, 0) >> 24, 0x80u);
    EXPECT_NEAR(double(png->getPixel32(1, 0) & 0xFF), 255.0, 2.0) << "unmultiplied back to blue";

    auto jpeg = ImageDecoder::decode(makeJpeg(16, 8, 0x3366CC));
    ASSERT_EQ(jpeg->width(), 16);
    ASSERT_EQ(jpeg->height(), 8);
    EXPECT_FALSE(jpeg->transparent());
    uint32_t c = jpeg->getPixel32(5, 5);
    EXPECT_EQ(c >> 24, 0xFFu);
    // JPEG is lossy, so each colour channel may be off by up to 4, whereas alpha has to be exactly
    // 0xFF.
    EXPECT_NEAR(double((c >> 16) & 0xFF), 0x33, 4);
    EXPECT_NEAR(double((c >> 8) & 0xFF), 0x66, 4);
    EXPECT_NEAR(double(c & 0xFF), 0xCC, 4);

    auto gif = ImageDecoder::decode(makeGif());
    ASSERT_EQ(gif->width(), 2);
    EXPECT_EQ(gif->getPixel32(0, 0), 0xFFFF0000u);
    EXPECT_EQ(gif->getPixel32(1, 0), 0xFF00FF00u);
    EXPECT_EQ(gif->getPixel32(0, 1), 0xFF0000FFu);
    EXPECT_EQ(gif->getPixel32(1, 1) >> 24, 0u) << "the transparent index";
}

TEST(ImageDecoderTest, SniffsByLeadingBytesOnly) {
    EXPECT_EQ(ImageDecoder::sniff(makePng(1, 1, {0})), ImageFormat::Png);
    EXPECT_EQ(ImageDecoder::sniff(makeJpeg(1, 1, 0)), ImageFormat::Jpeg);
    EXPECT_EQ(ImageDecoder::sniff(makeGif()), ImageFormat::Gif);
    const std::string swf = "CWS\x0a\x10\x00\x00\x00";
    EXPECT_EQ(ImageDecoder::sniff(std::vector<uint8_t>(swf.begin(), swf.end())), ImageFormat::Unknown);
    EXPECT_EQ(ImageDecoder::sniff({}), ImageFormat::Unknown);
}

TEST(ImageDecoderTest, RefusesDamagedOversizedAndForeignBytes) {
    auto truncatedPng = makePng(8, 8, std::vector<uint32_t>(64, 0xFF123456));
    truncatedPng.resize(truncatedPng.size() - 20);
    auto truncatedJpeg = makeJpeg(32, 32, 0x808080);
    truncatedJpeg.resize(40);
    auto cutJpeg = makeJpeg(640, 480, 0x808080);
    // Keeping four fifths leaves the headers whole, so the damage shows up only while the picture
    // data is read.
    cutJpeg.resize(cutJpeg.size() * 4 / 5);
    auto hugeJpeg = makeJpeg(8, 8, 0);
    // The frame header (SOF0, FF C0): height and width follow its length and precision.
    for (std::size_t i = 2; i + 8 < hugeJpeg.size(); ++i)
        if (hugeJpeg[i] == 0xFF && hugeJpeg[i + 1] == 0xC0) {
            // From the FF at i come two marker bytes, two of length and one of precision, which
            // puts the height at i + 5 and the width at i + 7. 0xFFDC is 65500. The loop bound
            // keeps i + 8 inside the data.
            hugeJpeg[i + 5] = 0xFF, hugeJpeg[i + 6] = 0xDC, hugeJpeg[i + 7] = 0xFF, hugeJpeg[i + 8] = 0xDC;
            break;
        }
    // The first 13 bytes of this one, signature and screen description, serve below as the GIF
    // that is cut short.
    auto hugeGif = makeGif();
    hugeGif[6] = 0xFF, hugeGif[7] = 0xFF, hugeGif[8] = 0xFF, hugeGif[9] = 0xFF;  // screen 65535 x 65535
    std::vector<uint8_t> html = {'<', 'h', 't', 'm', 'l', '>'};

    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"truncated PNG", truncatedPng},
        {"PNG claiming 100000 x 1", pngClaiming(100000, 1)},
        {"PNG claiming 5000 x 5000 (too many pixels)", pngClaiming(5000, 5000)},
        {"PNG claiming 2^31 x 2^31", pngClaiming(0x7FFFFFFF, 0x7FFFFFFF)},
        {"truncated JPEG", truncatedJpeg},
        {"JPEG cut in its picture data", cutJpeg},
        {"JPEG claiming 65500 x 65500", hugeJpeg},
        {"GIF with a 65535 x 65535 screen", hugeGif},
        {"GIF cut after its header", std::vector<uint8_t>(hugeGif.begin(), hugeGif.begin() + 13)},
        {"an error page", html},
        {"nothing", {}},
    };
    for (const auto& [name, bytes] : cases) EXPECT_THROW(ImageDecoder::decode(bytes), Error) << name;

    // The side limit is inclusive: 4 x 4 passes, while 5 x 1 is refused for its width although 5
    // pixels are far below 100.
    ImageDecoder::Limits small{.maxSide = 4, .maxPixels = 100};
    EXPECT_THROW(ImageDecoder::decode(makePng(5, 1, std::vector<uint32_t>(5, 0)), small), Error);
    EXPECT_NO_THROW(ImageDecoder::decode(makePng(4, 4, std::vector<uint32_t>(16, 0)), small));
}

// Records the category but not the level, since the target is set to WARN before anything is
// logged.
struct WarningRecorder : LogTarget {
    std::vector<std::string> lines;
    void logEvent(const LogEntry& e) override { lines.push_back(std::string(e.category) + " " + e.message.str()); }
};

TEST(ImageDecoderTest, OutsideBytesThatAreNoPictureGiveNothingAndOneWarning) {
    Runtime rt;
    auto warnings = std::make_shared<WarningRecorder>();
    // There is no addTarget() call here: setting the level also has to attach the target, or no
    // line would arrive.
    Log::instance().setTargetLevel(warnings, LogEventLevel::WARN);
    const Logger& logger = *Log::instance().getLogger("com.kalvo.test.Chooser");
    for (const auto& file : kalvo::testing::badPictureFiles()) {
        SCOPED_TRACE(file.what);
        // Cleared for each file, so the count of one below holds for every file by itself.
        warnings->lines.clear();
        std::string reason;
        EXPECT_EQ(ImageDecoder::decodeOrWarn(file.bytes, logger, "the chosen picture", &reason), nullptr);
        EXPECT_FALSE(reason.empty());
        ASSERT_EQ(warnings->lines.size(), 1u);
        // The reason handed back and the end of the logged line must be the same text.
        EXPECT_EQ(warnings->lines[0],
                  "com.kalvo.test.Chooser the chosen picture cannot be read as a picture: " + reason);
    }
    warnings->lines.clear();
    // The reason pointer may be left out, and a good picture logs nothing.
    auto picture = ImageDecoder::decodeOrWarn(makeJpeg(6, 4, 0x102030), logger, "the chosen picture");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), 6);
    EXPECT_TRUE(warnings->lines.empty());
}

}  // namespace
}  // namespace kalvo::platform
