// The rankings window with a list of 500 entries, scrolled one row a frame (validate, the frame's
// batched profile request, draw). It reports the frame's time and, as counters, the profile
// requests per frame (one batch at most) and the rows made (only those in view).
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchScreen.h"
#include "domain/Shared.gen.h"
#include "module/highscore/HighscoreProxy.h"
#include "module/highscore/HighscoreServerData.h"
#include "module/highscore/HighscoreWindow.h"
#include "platform/ui/controls/List.h"
#include "support/ui/Named.h"

namespace {

using namespace kalvo;

struct Screen : bench::BenchScreen {
    std::shared_ptr<HighscoreProxy> model = std::make_shared<HighscoreProxy>();
    std::shared_ptr<HighscoreWindow> window = std::make_shared<HighscoreWindow>();

    Screen() : BenchScreen(false) {
        auto data = std::make_shared<HighscoreServerData>();
        for (int i = 1; i <= 500; ++i) {
            auto rank = std::make_shared<HighscoreRank>();
            rank->setRank(i);
            rank->setProfileId(10000 + i);
            rank->setScore(100000 - i);
            data->top500Entries.push_back(rank);
        }
        model->setCurrentCategory(std::make_shared<HighscoreCategory>(Text("FAME_POINTS")));
        model->setCurrentPeriod(std::make_shared<HighscoreType>(Text("ALLTIME")));
        model->setActualData(data);
        window->setProxy(model);
        stage->addChild(window);
        draw();
    }
};

void BM_HighscoreRowsScrollFrame(benchmark::State& state) {
    Screen screen;
    auto list = testing::named<platform::ListBase>(*screen.window, "mainHighscoreList");
    const int before = screen.calls->calls;
    int64_t frames = 0;
    for (auto _ : state) {
        const int next = list->verticalScrollPosition() + 1;
        list->setVerticalScrollPosition(next > list->maxVerticalScrollPosition() ? 0 : next);
        screen.draw();
        ++frames;
    }
    state.counters["profile_requests_per_frame"] =
        benchmark::Counter(static_cast<double>(screen.calls->calls - before) / static_cast<double>(frames));
    state.counters["rows_made"] = benchmark::Counter(list->rendererCount());
}
BENCHMARK(BM_HighscoreRowsScrollFrame)->Unit(benchmark::kMillisecond);

}  // namespace
