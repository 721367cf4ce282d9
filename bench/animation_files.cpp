// Writing avatar animation files: one row's images (a 150 x 300 capture each) through the
// animation file writer, paced by a fake frame clock, at the qualities the avatar table uses.
#include <benchmark/benchmark.h>

#include "framework/creatorAvatar/swfGenerator/SWFGenerator.h"
#include "framework/creatorAvatar/swfGenerator/SWFGeneratorEvent.h"
#include "framework/creatorAvatar/threeDee/AnimationFrame.h"

namespace {

using namespace kalvo;

std::vector<std::shared_ptr<AnimationFrame>> captures(int count) {
    std::vector<std::shared_ptr<AnimationFrame>> frames;
    for (int i = 0; i < count; ++i) {
        auto image = std::make_shared<BitmapData>(150, 300, true, 0);
        // A figure: an opaque body with soft edges, the rest transparent.
        for (int y = 20; y < 280; ++y) {
            for (int x = 30; x < 120; ++x) {
                const uint32_t alpha = (x < 34 || x > 115) ? 0x80 : 0xFF;
                image->setPixel32(x, y,
                                  alpha << 24 | uint32_t((x * 3 + i) & 0xFF) << 16 | uint32_t(y & 0xFF) << 8 | 0x40);
            }
        }
        frames.push_back(std::make_shared<AnimationFrame>(Rectangle{-150, -560, 150, 300}, image, true, true));
    }
    return frames;
}

// Images per direction and the row's quality: "still" (1, 70), "walk" (4, 25), "dance" (14, 60).
void BM_WriteRow(benchmark::State& state) {
    const int perDirection = int(state.range(0));
    const int quality = int(state.range(1));
    const auto frames = captures(perDirection * 5);
    const std::vector<std::string> directions = {"south", "southwest", "west", "northwest", "north"};
    auto clock = std::make_shared<platform::EventDispatcher>();
    auto writer = std::make_shared<SWFGenerator>(clock);
    std::size_t bytes = 0;
    Subscription files = writer->addEventListener(Text(SWFGeneratorEvent::SWF_GENERATED), [&](platform::Event& e) {
        bytes += static_cast<SWFGeneratorEvent&>(e).byteArray->length();
    });
    for (auto _ : state) {
        writer->generateSWF("row", frames, directions, false, quality, 2);
        while (writer->running())
            clock->dispatchEvent(std::make_shared<platform::Event>(Text(platform::Event::ENTER_FRAME)));
    }
    state.counters["bytes per row"] = benchmark::Counter(double(bytes) / double(state.iterations()));
    state.SetItemsProcessed(state.iterations() * perDirection * 5);
}
BENCHMARK(BM_WriteRow)->Args({1, 70})->Args({4, 25})->Args({14, 60})->Unit(benchmark::kMillisecond);

}  // namespace
