// The pet template patch: a template of 35 images (a 150 x 300 JPEG3 and its shape each) read
// with a deep shape scan, every image replaced, and the file written back with forcing; and
// the avatar clips' path, a read without decoding and a forced, stripped write-back.
#include <benchmark/benchmark.h>

#include "framework/creatorAvatar/utils/swf/Movie.h"
#include "framework/creatorAvatar/utils/swf/SwfStructUtil.h"
#include "platform/amf/Zlib.h"
#include "platform/render/JpegCodec.h"
#include "platform/swf/SwfOutput.h"

namespace {

using namespace kalvo;
using Bytes = std::vector<uint8_t>;

constexpr int kImages = 35;

// A test picture whose alpha and colour both vary from pixel to pixel. Pixel (10, 20) gets alpha
// 30 and colour 200, that is 0x1E0000C8. The largest product, 149 * 299 = 44551, stays below the
// modulus, so the colour never wraps.
platform::BitmapDataPtr frame() {
    auto bd = std::make_shared<platform::BitmapData>(150, 300, true, 0);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 150; ++x) bd->setPixel32(x, y, (uint32_t(x + y) % 256) << 24 | uint32_t(x * y) % 0xFFFFFF);
    return bd;
}

// Appends a tag in the long form: the code sits above six set bits, which say that a 32-bit length
// follows, and both numbers are little-endian. Code 35 gives 0x08FF, written as FF 08. The long
// form is used even for an empty body.
void longTag(Bytes& out, uint16_t code, const Bytes& body) {
    const uint32_t head = uint32_t(code) << 6 | 0x3F, length = uint32_t(body.size());
    out.insert(out.end(), {uint8_t(head), uint8_t(head >> 8), uint8_t(length), uint8_t(length >> 8),
                           uint8_t(length >> 16), uint8_t(length >> 24)});
    out.insert(out.end(), body.begin(), body.end());
}

Bytes templateFile() {
    const auto bitmap = frame();
    // Colour and alpha are split and the JPEG encoded once; the 35 images share these bytes and
    // differ only in their id.
    auto [colour, alpha] = platform::swfJpeg3Planes(*bitmap, 150, 300);
    const Bytes jpeg = JpegCodec::encode(*colour, 80);
    Bytes body{0x60, 0x00, 0x3E, 0x80, 0x00, 0x3E, 0x80, 0x00, 0x0C, 0x01, 0x00};
    for (int i = 0; i < kImages; ++i) {
        // Images take the odd ids and shapes the even ones: i = 0 gives 1 and 2, i = 34 gives 69
        // and 70. The shape refers to its image by id, so the image is written first.
        const uint16_t id = uint16_t(2 * i + 1);
        const Bytes image = platform::swfJpeg3Body(id, jpeg, alpha);
        longTag(body, 35, image);
        SwfStructUtil shape;
        shape.writeUI16(uint16_t(id + 1));
        shape.writeShapeWithBitmapStyle(Rectangle{-75, -280, 150, 300}, id);
        longTag(body, 32, shape.take());
        longTag(body, 1, {});
    }
    body.insert(body.end(), {0x00, 0x00});
    // The length covers the 8 header bytes and the body before packing, so it is taken from body
    // and not from packed. The header itself stays uncompressed.
    const uint32_t size = uint32_t(body.size() + 8);
    Bytes file{'C', 'W', 'S', 9, uint8_t(size), uint8_t(size >> 8), uint8_t(size >> 16), uint8_t(size >> 24)};
    const Bytes packed = platform::zlibDeflate(body);
    file.insert(file.end(), packed.begin(), packed.end());
    return file;
}

void BM_PatchTemplate(benchmark::State& state) {
    const Bytes file = templateFile();
    const auto bitmap = frame();
    for (auto _ : state) {
        // setBitmap changes the movie, so every iteration reads a new one from the same bytes. The
        // span does not own them, so file has to stay alive while it is read.
        auto movie = std::make_shared<Movie>(true, std::span<const uint8_t>(file));
        for (const auto& image : movie->getJpeg3Tags()) image->setBitmap(bitmap, Rectangle{-75, -280, 150, 300});
        benchmark::DoNotOptimize(movie->getSWF(true));
    }
}
BENCHMARK(BM_PatchTemplate)->Unit(benchmark::kMillisecond);

void BM_ReadAndForce(benchmark::State& state) {
    const Bytes file = templateFile();
    for (auto _ : state) {
        // No image is touched here, so the forced write is what the second step measures.
        auto movie = std::make_shared<Movie>(false, std::span<const uint8_t>(file));
        benchmark::DoNotOptimize(movie->getSWF(true));
    }
}
BENCHMARK(BM_ReadAndForce)->Unit(benchmark::kMillisecond);

}  // namespace
