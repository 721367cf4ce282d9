// A room-sized frame: 300 bitmaps and 50 text fields on an 800 x 600 stage, drawn with the
// cairo renderer, and the pointer hit test against the same stage.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/render/Renderer.h"
#include "platform/text/PangoTextLayout.h"
#include "platform/value/Runtime.h"

namespace {

using namespace kalvo::platform;

// Each benchmark builds its own Scene. The runtime is the first member, so it is constructed
// before the stage and renderer and destroyed after them.
struct Scene {
    Runtime rt;
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(800, 600);
    BitmapData frame{800, 600, false, 0xFF000000};
    Renderer renderer;

    Scene() {
        // Two parent steps drop the file name and then bench, so the config is looked up beside
        // the source and not in a place of its own.
        auto fonts = std::filesystem::path(__FILE__).parent_path().parent_path() / "tests/platform/render/fonts.conf";
        // Set before any text is laid out, because fontconfig reads this variable when it loads
        // its configuration.
        setenv("FONTCONFIG_FILE", fonts.c_str(), 1);
        PangoTextLayout::install(rt);
        // One tile serves all 300 bitmaps. Its squares are 8 pixels wide: pixel (0, 0) gets the
        // colour with alpha 0xC0 and (8, 0) the opaque one, so drawing has to blend.
        auto tile = std::make_shared<BitmapData>(48, 48, true, 0);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x) tile->setPixel32(x, y, ((x / 8 + y / 8) % 2) ? 0xFF3080C0 : 0xC0F0A020);
        for (int i = 0; i < 300; ++i) {
            auto holder = std::make_shared<Sprite>();
            auto b = std::make_shared<Bitmap>(tile);
            holder->addChild(b);
            // 37 shares no factor with 760, so the 300 x values all differ. i = 267 gives 759,
            // where a 48-pixel tile runs past the right edge.
            holder->setX((i * 37) % 760);
            holder->setY((i * 53) % 560);
            if (i % 10 == 0) holder->setAlpha(0.7);
            stage->addChild(holder);
        }
        TextFormat f;
        f.font = kalvo::Text("_sans");
        f.size = 12;
        for (int i = 0; i < 50; ++i) {
            auto t = std::make_shared<TextField>();
            t->setDefaultTextFormat(f);
            t->setAutoSize(TextFieldAutoSize::Left);
            t->setText("Avatar " + std::to_string(i));
            t->setX((i * 71) % 720);
            t->setY((i * 29) % 580);
            stage->addChild(t);
        }
    }
};

void BM_RenderFrame(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.renderer.renderStage(*scene.stage, scene.frame);
        benchmark::DoNotOptimize(scene.frame.data());
    }
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

void BM_HitTest(benchmark::State& state) {
    Scene scene;
    double x = 0;
    for (auto _ : state) {
        // x runs 13, 26 and so on up to 806, then starts again at 0, so successive tests land on
        // different columns of row 300.
        x = x >= 799 ? 0 : x + 13;
        benchmark::DoNotOptimize(scene.stage->hitTarget(x, 300));
    }
}
BENCHMARK(BM_HitTest)->Unit(benchmark::kMicrosecond);

}  // namespace
