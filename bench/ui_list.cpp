// A title window filling an 800 x 600 stage with a list of text rows: the first frame (create,
// validate, draw) and a page of scrolling (validate, draw), for 1,000 and 10,000 rows: the
// times should stay close.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/render/Renderer.h"
#include "platform/text/PangoTextLayout.h"
#include "platform/ui/LayoutManager.h"
#include "platform/ui/containers/Panel.h"
#include "platform/ui/controls/List.h"
#include "platform/ui/style/StyleManager.h"
#include "platform/value/Runtime.h"

namespace {

using namespace kalvo::platform;

// The tests' font set (DejaVu alone). __FILE__ is relative to the build tree when the compiler
// cache rewrites paths, and this program lives in that tree's bench folder.
std::filesystem::path testFonts() {
    const auto file = std::filesystem::path(__FILE__).parent_path().parent_path() / "tests/platform/render/fonts.conf";
    if (file.is_absolute()) return file;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? file : (exe.parent_path().parent_path() / file).lexically_normal();
}

// The row each renderer in view shows is the one its place holds after the scroll.
bool showsRowsFrom(const List& list) {
    int row = list.verticalScrollPosition();
    for (const auto& r : list.visibleRenderers()) {
        const auto* label = dynamic_cast<const ListItemRenderer*>(r.get());
        if (!label || label->textField()->text() != kalvo::Text("Row " + std::to_string(row++) + " of the list"))
            return false;
    }
    return !list.visibleRenderers().empty();
}

struct Screen {
    Runtime rt;
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(800, 600);
    BitmapData frame{800, 600, false, 0xFF000000};
    Renderer renderer;
    LayoutManager* layout = nullptr;
    std::shared_ptr<ArrayCollection> data;

    explicit Screen(int rows) {
        setenv("FONTCONFIG_FILE", testFonts().c_str(), 1);
        PangoTextLayout::install(rt);
        EventLoop::install(rt, std::make_shared<EventLoop>(std::make_shared<ManualClock>(), 1));
        layout = &LayoutManager::of(rt);
        StyleManager::of(rt).loadStyleSheet("global { fontFamily: \"_sans\"; fontSize: 12; color: #000000; }");
        ValueList items;
        for (int i = 0; i < rows; ++i) items.push_back(Value("Row " + std::to_string(i) + " of the list"));
        data = std::make_shared<ArrayCollection>(std::move(items));
    }
    ~Screen() { stage->removeChildren(); }

    // The window on the stage, the list filling its content area.
    std::shared_ptr<TitleWindow> makeWindow(std::shared_ptr<List>& list) {
        auto window = std::make_shared<TitleWindow>();
        window->setTitle(kalvo::Text("Rows"));
        window->setWidth(800);
        window->setHeight(600);
        list = std::make_shared<List>();
        list->setDataProvider(data);
        list->setPercentWidth(100);
        list->setPercentHeight(100);
        window->addChild(list);
        stage->addChild(window);
        return window;
    }
    void draw() {
        layout->validateNow();
        renderer.renderStage(*stage, frame);
        benchmark::DoNotOptimize(frame.data());
    }
};

void BM_ListFirstFrame(benchmark::State& state) {
    Screen screen(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::shared_ptr<List> list;
        auto window = screen.makeWindow(list);
        screen.draw();
        state.PauseTiming();
        screen.stage->removeChild(window);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ListFirstFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ListScrollPage(benchmark::State& state) {
    Screen screen(static_cast<int>(state.range(0)));
    std::shared_ptr<List> list;
    auto window = screen.makeWindow(list);
    screen.draw();
    const int page = static_cast<int>(list->visibleRenderers().size());
    for (auto _ : state) {
        int next = list->verticalScrollPosition() + page;
        list->setVerticalScrollPosition(next > list->maxVerticalScrollPosition() ? 0 : next);
        screen.draw();
    }
    if (!showsRowsFrom(*list)) state.SkipWithError("the rows in view do not show their items");
}
BENCHMARK(BM_ListScrollPage)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
