// One capture of an avatar row's image: the support figure (four skinned items on the client's
// skeleton) posed at a key, skinned and rasterised into the 400 x 800 view port, then drawn onto
// the canvas, stretched by the contrast, bounded and cropped; and the two-channel tint of a
// 512 x 512 texture.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "framework/creatorAvatar/threeDee/AvatarRenderer.h"
#include "framework/creatorAvatar/threeDee/KalvoDAE.h"
#include "platform/display/Sprite.h"
#include "platform/render/FilterEngine.h"
#include "platform/threed/Viewport3D.h"
#include "platform/value/Runtime.h"
#include "support/AvatarFigureWriter.h"

namespace {

using namespace kalvo;
using platform::threed::Camera;
using platform::threed::ColladaDocument;
using platform::threed::Node3D;
using platform::threed::Viewport3D;

struct Scene {
    Runtime runtime;
    std::shared_ptr<Viewport3D> viewport = std::make_shared<Viewport3D>(400, 800);
    std::shared_ptr<Camera> camera = std::make_shared<Camera>();
    std::shared_ptr<AvatarRenderer> renderer;
    std::shared_ptr<KalvoDAE> figure;
    Node3D holder;

    Scene() {
        camera->position = {0, 2000, -5000};
        camera->orthographicScale = 0.057;
        renderer = std::make_shared<AvatarRenderer>(viewport, camera, std::make_shared<platform::Sprite>());
        // The figure with the built-in walk as its own animation, so every key poses differently.
        testing::FigureOptions options;
        options.keys = testing::avatarSkeleton().action("walk")->keys;
        figure = std::make_shared<KalvoDAE>(ColladaDocument::parse(testing::writeFigure(options)), nullptr,
                                            Text("MALE_M_M_UPCUT1"), false);
        auto texture = std::make_shared<BitmapData>(512, 512, true, 0);
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x) texture->setPixel32(x, y, 0xFF000000u | uint32_t(x * 0x10101 / 2 + y));
        figure->setMaterialBitmap(KalvoDAE::kMaterial, texture);
        figure->rotationY = 135;
        holder.addChild(figure);
    }
};

void BM_AvatarCapture(benchmark::State& state) {
    Scene scene;
    int key = 0;
    std::size_t pixels = 0;
    for (auto _ : state) {
        scene.figure->poseAt(key++ % 4);
        scene.viewport->render(scene.holder, *scene.camera);
        auto image = scene.renderer->captureFromCanvas();
        pixels += image ? std::size_t(image->width() * image->height()) : 0;
        benchmark::DoNotOptimize(image);
        scene.renderer->stopRendering();  // drops the frame list, as the next row does
    }
    state.counters["cropPixels"] = benchmark::Counter(double(pixels), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AvatarCapture)->Unit(benchmark::kMillisecond);

void BM_ColorMerge512(benchmark::State& state) {
    Runtime runtime;
    // A composed texture: shapes of shade and highlight gradients, soft at their edges, on
    // transparency.
    BitmapData texture(512, 512, true, 0);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            const int edge = std::min({x % 128, 127 - x % 128, y % 128, 127 - y % 128});
            const uint32_t alpha = edge < 4 ? 0u : edge < 8 ? uint32_t((edge - 4) * 64) : 255u;
            texture.setPixel32(x, y, alpha << 24 | uint32_t(x / 2) << 8 | uint32_t(y / 2));
        }
    for (auto _ : state) benchmark::DoNotOptimize(AvatarRenderer::colorMerge(texture, 0x3366CC));
}
BENCHMARK(BM_ColorMerge512)->Unit(benchmark::kMillisecond);

}  // namespace
