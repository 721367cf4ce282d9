// The rankings window with a list of 500 entries, scrolled one row a frame (validate, the frame's
// batched profile request, draw). It reports the frame's time and, as counters, the profile
// requests per frame (one batch at most) and the rows made (only those in view).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "callproxy/GeneratedCallProxy.h"
#include "callproxy/ProxyRepository.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/mvc/KalvoFacade.h"
#include "core/profile/ProfileHost.h"
#include "domain/DomainTypeBridges.h"
#include "domain/Shared.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "domain/services/ProfileService.gen.h"
#include "domain/services/RoomManagementService.gen.h"
#include "module/highscore/HighscoreProxy.h"
#include "module/highscore/HighscoreServerData.h"
#include "module/highscore/HighscoreWindow.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/render/Renderer.h"
#include "platform/text/PangoTextLayout.h"
#include "platform/ui/LayoutManager.h"
#include "platform/ui/controls/List.h"
#include "platform/ui/style/StyleManager.h"
#include "platform/value/Runtime.h"

namespace {

using namespace kalvo;

std::filesystem::path testFonts() {
    const auto file = std::filesystem::path(__FILE__).parent_path().parent_path() / "tests/platform/render/fonts.conf";
    if (file.is_absolute()) return file;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? file : (exe.parent_path().parent_path() / file).lexically_normal();
}

// Counts the remote calls the profile cache sends; none is answered.
class CountingCalls : public IKalvoRPCManager {
public:
    int calls = 0;
    void callRemoteMethod(Text, Text, std::shared_ptr<IResponder>, Args) override { ++calls; }
    void callRemoteMethodUninterceptable(Text, Text, std::shared_ptr<IResponder>, Args) override { ++calls; }
};

class Rpc : public ControllerMediator, public IRPCManager::Unbuilt {
public:
    explicit Rpc(std::shared_ptr<CountingCalls> calls) : calls_(std::move(calls)) {}
    Text getMediatorName() const override { return Text("RPCManager"); }
    void initialize() override {}
    void dispose() override {}
    std::shared_ptr<IKalvoService> getRemoteService(Text name) override {
        std::shared_ptr<IKalvoService> service;
        if (name == "ProfileService") service = std::make_shared<ProfileService>();
        if (name == "RoomManagementService") service = std::make_shared<RoomManagementService>();
        if (service) service->setRPCManager(std::weak_ptr<IKalvoRPCManager>(calls_));
        return service;
    }

private:
    std::shared_ptr<CountingCalls> calls_;
};

class NoParameters : public ILaunchParameters {
public:
    Text parameter(std::string_view) const override { return Text(); }
};

struct Screen {
    platform::Runtime rt;
    std::unique_ptr<ProxyRepository> repository;
    std::unique_ptr<KalvoFacade> facade;
    std::shared_ptr<platform::Stage> stage = std::make_shared<platform::Stage>(800, 700);
    platform::BitmapData frame{800, 700, false, 0xFF000000};
    platform::Renderer renderer;
    std::shared_ptr<CountingCalls> calls = std::make_shared<CountingCalls>();
    std::shared_ptr<HighscoreProxy> model = std::make_shared<HighscoreProxy>();
    std::shared_ptr<HighscoreWindow> window = std::make_shared<HighscoreWindow>();

    Screen() {
        setenv("FONTCONFIG_FILE", testFonts().c_str(), 1);
        platform::PangoTextLayout::install(rt);
        platform::EventLoop::install(rt, std::make_shared<platform::EventLoop>(std::make_shared<ManualClock>(), 1));
        platform::StyleManager::of(rt).loadStyleSheet(
            "global { fontFamily: \"_sans\"; fontSize: 12; color: #000000; }");
        repository = std::make_unique<ProxyRepository>(&GeneratedCallProxy::make);
        facade = std::make_unique<KalvoFacade>(std::make_shared<NoParameters>(), Value(), 0);
        registerPlatformTypeBridges(TypeBridges::of(rt));
        registerCoreTypeBridges(TypeBridges::of(rt));
        registerDomainTypeBridges(TypeBridges::of(rt));
        registerServiceTypeBridges(TypeBridges::of(rt));
        auto rpc = std::make_shared<Rpc>(calls);
        facade->createContext(Text("com.kalvo::RPCManager"), Text(), {}, {rpc});
        ProfileHost::create(rpc, stage);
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
    ~Screen() { stage->removeChildren(); }
    void draw() {
        stage->tick();
        platform::LayoutManager::of(rt).validateNow();
        renderer.renderStage(*stage, frame);
        benchmark::DoNotOptimize(frame.data());
    }
};

void BM_HighscoreRowsScrollFrame(benchmark::State& state) {
    Screen screen;
    auto list = screen.window->mainHighscoreList();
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
