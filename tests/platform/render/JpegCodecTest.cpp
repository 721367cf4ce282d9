/*
 * Checks the JPEG encoder by decoding its output with libjpeg and measuring how far the pixels
 * stray from the source bitmap. Since JPEG is lossy, colours are compared within tolerances, while
 * sizes and markers must match exactly. The decoding helpers turn a libjpeg error into a failed
 * expectation instead of ending the test process.
 */
#include <gtest/gtest.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/display/BitmapData.h"
#include "platform/render/JpegCodec.h"

namespace kalvo::platform {
namespace {

struct Decoded {
    int width = 0;
    int height = 0;
    int components = 0;
    std::vector<uint8_t> rgb;
    uint32_t at(int x, int y) const {
        // Rows are packed without padding, three bytes a pixel: at width 64, pixel (6, 6) starts
        // at byte (6 * 64 + 6) * 3 = 1170. Nothing checks the range.
        const uint8_t* p = &rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3];
        return 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
};

struct DecodeError {
    // Must stay the first member: decodeFailed gets a pointer to this part and casts it back to
    // the whole struct.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// libjpeg requires that its error handler never returns, and the default one exits the process, so
// this jumps back into decompress.
[[noreturn]] void decodeFailed(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<DecodeError*>(cinfo->err)->jump, 1);
}

// Takes pointers to state owned by decode, so a jump out of libjpeg skips no destructors here and
// the caller can still clean up.
bool decompress(jpeg_decompress_struct* cinfo, DecodeError* err, const std::vector<uint8_t>* bytes, Decoded* out) {
    // Set before the first libjpeg call, as any of them may fail; a failure arrives here as a
    // second, nonzero return.
    if (setjmp(err->jump)) return false;
    jpeg_create_decompress(cinfo);
    jpeg_mem_src(cinfo, bytes->data(), static_cast<unsigned long>(bytes->size()));
    jpeg_read_header(cinfo, TRUE);
    // The count stored in the file, which stays independent of the RGB output requested next.
    out->components = cinfo->num_components;
    cinfo->out_color_space = JCS_RGB;
    jpeg_start_decompress(cinfo);
    out->width = int(cinfo->output_width);
    out->height = int(cinfo->output_height);
    out->rgb.resize(std::size_t(out->width) * std::size_t(out->height) * 3);
    while (cinfo->output_scanline < cinfo->output_height) {
        // jpeg_read_scanlines advances output_scanline, so the row address is worked out afresh on
        // each pass.
        JSAMPROW row = &out->rgb[std::size_t(cinfo->output_scanline) * std::size_t(out->width) * 3];
        jpeg_read_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_decompress(cinfo);
    return true;
}

// Decodes with libjpeg itself, so the check does not lean on the project's own reader.
Decoded decode(const std::vector<uint8_t>& bytes) {
    jpeg_decompress_struct cinfo{};
    DecodeError err{};
    cinfo.err = jpeg_std_error(&err.base);
    // Set after jpeg_std_error, which fills in the default handlers and would overwrite it.
    err.base.error_exit = decodeFailed;
    Decoded out;
    const bool ok = decompress(&cinfo, &err, &bytes, &out);
    // Reached after success and failure alike, so libjpeg's memory is released either way.
    jpeg_destroy_decompress(&cinfo);
    EXPECT_TRUE(ok) << "libjpeg could not read the encoder's output";
    return out;
}

// The largest difference among the three colour channels, ignoring alpha: 0x2050A0 against
// 0x2352A0 differs by 3, 2 and 0, giving 3.
int channelDiff(uint32_t a, uint32_t b) {
    int d = 0;
    for (int sh = 0; sh < 24; sh += 8) d = std::max(d, std::abs(int((a >> sh) & 0xFF) - int((b >> sh) & 0xFF)));
    return d;
}

// Smooth gradients with a few flat blocks: the kind of picture a snapshot holds.
std::shared_ptr<BitmapData> testPicture() {
    auto made = std::make_shared<BitmapData>(64, 48, false);
    BitmapData& bd = *made;
    // Red peaks at 63 * 4 = 252 and green at 47 * 5 = 235, so neither spills into the channel
    // above.
    for (int y = 0; y < bd.height(); ++y)
        for (int x = 0; x < bd.width(); ++x) bd.setPixel(x, y, uint32_t(x * 4) << 16 | uint32_t(y * 5) << 8 | 0x60);
    // Both rectangles begin and end on multiples of 16, so their edges fall between JPEG's 8 by 8
    // blocks even at half colour resolution.
    bd.fillRect({0, 0, 16, 16}, 0xFFFFFFFF);
    bd.fillRect({32, 16, 32, 32}, 0xFF2050A0);
    return made;
}

struct Difference {
    int max = 0;
    double mean = 0;
};

// The mean averages each pixel's worst channel, not all channels. The decoded picture must be at
// least as large as bd, hence the size assertions before the first comparison.
Difference compare(const BitmapData& bd, const Decoded& d) {
    Difference e;
    for (int y = 0; y < bd.height(); ++y)
        for (int x = 0; x < bd.width(); ++x) {
            int diff = channelDiff(bd.getPixel32(x, y), d.at(x, y));
            e.max = std::max(e.max, diff);
            e.mean += diff;
        }
    e.mean /= double(bd.width() * bd.height());
    return e;
}

TEST(JpegCodecTest, RoundTripsWithinToleranceAndQualityTradesSizeForError) {
    const auto picture = testPicture();
    const BitmapData& bd = *picture;
    const auto best = JpegCodec::encode(bd, 95);
    const auto poor = JpegCodec::encode(bd, 10);
    ASSERT_GE(best.size(), 4u);
    EXPECT_EQ(best[0], 0xFF);
    EXPECT_EQ(best[1], 0xD8);  // start of image
    EXPECT_EQ(best[best.size() - 2], 0xFF);
    EXPECT_EQ(best[best.size() - 1], 0xD9);  // end of image

    const Decoded d = decode(best);
    ASSERT_EQ(d.width, 64);
    ASSERT_EQ(d.height, 48);
    EXPECT_EQ(d.components, 3);
    const Difference eBest = compare(bd, d);
    // Colour is kept at half resolution, so sharp colour edges stray furthest.
    EXPECT_LE(eBest.max, 64);
    EXPECT_LE(eBest.mean, 3.0);
    // Inside a flat block, away from edges, the colour comes back nearly exact.
    EXPECT_LE(channelDiff(d.at(48, 32), 0xFF2050A0), 3);
    EXPECT_LE(channelDiff(d.at(6, 6), 0xFFFFFFFF), 3);

    const Difference ePoor = compare(bd, decode(poor));
    EXPECT_LT(poor.size(), best.size());
    EXPECT_GT(ePoor.mean, eBest.mean);
}

TEST(JpegCodecTest, QualityOutsideOneToHundredIsBroughtToTheNearestEnd) {
    const auto picture = testPicture();
    const BitmapData& bd = *picture;
    const auto q1 = JpegCodec::encode(bd, 1);
    const auto q100 = JpegCodec::encode(bd, 100);
    // If both ends gave the same bytes, the loops below could not tell which end a value was
    // brought to.
    EXPECT_NE(q1, q100);
    for (int q : {0, -5, -2147483647 - 1}) EXPECT_EQ(JpegCodec::encode(bd, q), q1) << q;
    for (int q : {101, 1000, 2147483647}) EXPECT_EQ(JpegCodec::encode(bd, q), q100) << q;
}

TEST(JpegCodecTest, AlphaIsDroppedKeepingTheUnmultipliedColour) {
    BitmapData bd(32, 16, true, 0);            // fully transparent: black
    bd.fillRect({16, 0, 16, 16}, 0x80FF0000);  // half-transparent red: red
    const Decoded d = decode(JpegCodec::encode(bd, 100));
    ASSERT_EQ(d.width, 32);
    // Both samples lie more than ten pixels from the colour edge at x 16, clear of its blurring.
    EXPECT_LE(channelDiff(d.at(4, 8), 0xFF000000), 3);
    EXPECT_LE(channelDiff(d.at(27, 8), 0xFFFF0000), 3);
}

TEST(JpegCodecTest, OnePixelAndOddSizesEncode) {
    // None of these sizes fills whole 8 by 8 blocks. At 33 by 9 the last pixel, (32, 8), is the
    // only real one in its block, so it shows whether partial blocks are padded sensibly.
    for (auto [w, h] : {std::pair{1, 1}, {1, 17}, {17, 1}, {33, 9}}) {
        BitmapData bd(w, h, false, 0xFF336699);
        const Decoded d = decode(JpegCodec::encode(bd));
        EXPECT_EQ(d.width, w);
        EXPECT_EQ(d.height, h);
        EXPECT_LE(channelDiff(d.at(w - 1, h - 1), 0xFF336699), 4) << w << "x" << h;
    }
}

}  // namespace
}  // namespace kalvo::platform
