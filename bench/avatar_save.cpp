// One avatar's full save set as the render job makes it: every row of the built-in table (the
// eight actions in their five rendered directions and the three thumbnails: 104 captures, 135
// encoded images) posed, rasterised, captured, written as animation files and PNG thumbnails,
// paced as in the client at one capture and three written images per display frame, on a
// manual clock so only the work counts. Reports the whole set's time per iteration and the
// longest paced step (one display frame's work), which should stay far below a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "framework/creatorAvatar/threads/RenderThread.h"
#include "framework/creatorAvatar/threads/UploadThread.h"
#include "framework/creatorAvatar/threeDee/AvatarRenderer.h"
#include "framework/creatorAvatar/threeDee/KalvoDAE.h"
#include "platform/display/Sprite.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/threed/Viewport3D.h"
#include "platform/value/Runtime.h"
#include "support/AvatarFigureWriter.h"

namespace {

using namespace kalvo;
using platform::threed::Camera;
using platform::threed::ColladaDocument;
using platform::threed::Viewport3D;

struct SaveScene {
    Runtime runtime;
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(clock, 1);
    std::shared_ptr<Viewport3D> viewport = std::make_shared<Viewport3D>(400, 800);
    std::shared_ptr<Camera> camera = std::make_shared<Camera>();
    std::shared_ptr<platform::Sprite> parent = std::make_shared<platform::Sprite>();
    std::shared_ptr<AvatarRenderer> renderer;
    std::shared_ptr<KalvoDAE> figure;
    Subscription draw;

    SaveScene() {
        EventLoop::install(runtime, loop);
        camera->position = {0, 2000, -5000};
        camera->orthographicScale = 0.1;
        renderer = std::make_shared<AvatarRenderer>(viewport, camera, parent);
        testing::FigureOptions options;
        options.keys = testing::avatarSkeleton().action("walk")->keys;
        figure = std::make_shared<KalvoDAE>(ColladaDocument::parse(testing::writeFigure(options)), nullptr,
                                            Text("MALE_M_M_UPCUT1"), false);
        auto texture = std::make_shared<BitmapData>(512, 512, true, 0);
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x) texture->setPixel32(x, y, 0xFF000000u | uint32_t(x * 0x10101 / 2 + y));
        figure->setMaterialBitmap(KalvoDAE::kMaterial, texture);
        figure->rotationY = 90;
        renderer->daeHolder()->addChild(figure);
        renderer->initializeAnimationChangerIfNeeded(false);
        draw = renderer->addEventListener(Text(AvatarRenderer::RENDER_SCENE), [this](platform::Event&) {
            viewport->render(*renderer->daeHolder(), *camera);
        });
    }
};

void BM_AvatarSaveSet(benchmark::State& state) {
    SaveScene scene;
    double longestStepMs = 0;
    std::size_t frames = 0;
    for (auto _ : state) {
        auto upload = std::make_shared<creatorAvatar::UploadThread>(Text("/User/001/234/567/Avatars/1"), 43, nullptr,
                                                                    std::weak_ptr<IContextFacade>());
        auto job = std::make_shared<creatorAvatar::RenderThread>(scene.renderer, scene.renderer->animations(), upload,
                                                                 true, scene.parent);
        bool complete = false;
        auto done = job->addEventListener(Text(creatorAvatar::RenderThread::RENDER_THREAD_COMPLETE),
                                          [&](platform::Event&) { complete = true; });
        job->start();
        while (!complete && frames < 100000) {
            // A display frame: due timers and later tasks, then the frame's own work, timed.
            scene.loop->advance(42);
            const auto start = std::chrono::steady_clock::now();
            scene.parent->dispatchEvent(std::make_shared<platform::Event>(Text(platform::Event::ENTER_FRAME)));
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            longestStepMs = std::max(longestStepMs, ms);
            ++frames;
        }
        state.PauseTiming();
        scene.renderer->stopRendering();
        job->dispose();
        upload->dispose();
        state.ResumeTiming();
    }
    state.counters["longestStepMs"] = longestStepMs;
    state.counters["displayFrames"] = benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AvatarSaveSet)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
