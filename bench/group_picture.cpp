// A group picture as a leader uploads it: a 4000 x 3000 JPEG decoded (bounded) and fitted into the
// three sizes the group server keeps, each on white and encoded at quality 100. Only the decoded
// picture is full size; each size draws it straight onto its own white canvas.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "module/groups/model/GroupUtils.h"
#include "platform/display/BitmapData.h"
#include "platform/media/ImageDecoder.h"
#include "platform/render/JpegCodec.h"

namespace {

using kalvo::groups::GroupUtils;
using kalvo::platform::BitmapData;

std::vector<uint8_t> photo() {
    BitmapData picture(4000, 3000, false, 0xFF000000);
    uint32_t* pixels = picture.data();
    for (int y = 0; y < 3000; ++y)
        for (int x = 0; x < 4000; ++x)
            pixels[y * 4000 + x] = 0xFF000000u | (uint32_t(x * 255 / 4000) << 16) | (uint32_t(y * 255 / 3000) << 8) |
                                   uint32_t((x ^ y) & 0xFF);
    picture.touch();
    return kalvo::platform::JpegCodec::encode(picture, 90);
}

void GroupPictureThreeSizes(benchmark::State& state) {
    const auto jpeg = photo();
    for (auto _ : state) {
        auto picture = kalvo::platform::ImageDecoder::decode(jpeg);
        std::size_t bytes = 0;
        for (const uint32_t side : GroupUtils::PICTURE_SIDES)
            bytes += GroupUtils::resizeAndCompress(picture, side, side).size();
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(GroupPictureThreeSizes)->Unit(benchmark::kMillisecond);

}  // namespace
