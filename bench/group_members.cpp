// The member table of a group window with 200 members: each sort order on its own (a click on a
// header tab), and the table reloaded with new member rows and drawn, its rows reused. The frame
// reports, as counters, the profile requests per frame (one batch at most) and the rows made.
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
#include "domain/profile/Friends.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "domain/services/ProfileService.gen.h"
#include "domain/services/RoomManagementService.gen.h"
#include "module/groups/model/GroupMemberData.h"
#include "module/groups/model/GroupRankData.h"
#include "module/groups/utils/GroupUtils.h"
#include "module/groups/view/GroupMemberList.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/render/Renderer.h"
#include "platform/text/PangoTextLayout.h"
#include "platform/ui/LayoutManager.h"
#include "platform/ui/controls/List.h"
#include "platform/ui/style/StyleManager.h"
#include "platform/value/ArrayCollection.h"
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
    std::shared_ptr<groups::GroupMemberList> table;
    int generation = 0;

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
        facade->createContext(Text("com.kalvo::ProfileManager"), Text(), {}, {ProfileHost::create(rpc, stage)});
        table = std::make_shared<groups::GroupMemberList>();
        table->setActualSize(560, 600);
        stage->addChild(table);
        reload();
        draw();
    }
    ~Screen() { stage->removeChildren(); }
    // A new collection of 200 members, each with its own role, name and contribution.
    void reload() {
        ++generation;
        auto members = std::make_shared<platform::ArrayCollection>();
        for (int i = 0; i < 200; ++i) {
            const uint32_t roleId = static_cast<uint32_t>(1 + (i * 7) % 4);
            auto role = groups::GroupUtils::idToRole(roleId);
            members->addItem(Value(std::make_shared<groups::GroupMemberData>(
                20000 + i + generation * 1000, static_cast<uint32_t>(i + 1), static_cast<double>((i * 37) % 500), 50000,
                true, false, Text("member" + std::to_string((i * 13) % 200)),
                std::make_shared<groups::GroupRankData>(roleId, role), Value::null(), true)));
        }
        table->setData(members);
    }
    void draw() {
        stage->tick();
        platform::LayoutManager::of(rt).validateNow();
        renderer.renderStage(*stage, frame);
        benchmark::DoNotOptimize(frame.data());
    }
};

void BM_GroupMembersSort(benchmark::State& state) {
    Screen screen;
    const auto order = static_cast<groups::GroupMemberList::Order>(state.range(0));
    for (auto _ : state) {
        screen.table->tabClicked(order);
        benchmark::DoNotOptimize(screen.table->data()->length());
    }
}
BENCHMARK(BM_GroupMembersSort)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_GroupMembersReloadFrame(benchmark::State& state) {
    Screen screen;
    const int before = screen.calls->calls;
    int64_t frames = 0;
    for (auto _ : state) {
        screen.reload();
        screen.draw();
        ++frames;
    }
    state.counters["profile_requests_per_frame"] =
        benchmark::Counter(static_cast<double>(screen.calls->calls - before) / static_cast<double>(frames));
    state.counters["rows_made"] = benchmark::Counter(screen.table->list()->rendererCount());
}
BENCHMARK(BM_GroupMembersReloadFrame)->Unit(benchmark::kMillisecond);

}  // namespace
