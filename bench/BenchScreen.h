// The screen the list benchmarks draw on: a runtime with the test fonts, a manual clock, a
// stage of 800 x 700 with its frame bitmap, the client facade with a remote-call manager that
// counts the calls the profile cache sends (none is answered), and one draw of a frame.
#pragma once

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
#include "core/profile/ProfileHost.h"
#include "domain/DomainTypeBridges.h"
#include "domain/services/CallerServices.gen.h"
#include "domain/services/ProfileService.gen.h"
#include "domain/services/RoomManagementService.gen.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/render/Renderer.h"
#include "platform/text/PangoTextLayout.h"
#include "platform/ui/LayoutManager.h"
#include "platform/ui/style/StyleManager.h"
#include "platform/value/Runtime.h"
#include "runtime/mvc/KalvoFacade.h"

namespace kalvo::bench {

// Sets up a runtime, a stage and a client facade as one object, so that a benchmark can put
// content on the stage and time whole frames with draw(). Construction runs from the fonts through
// the event loop, style sheet, proxy repository, facade and type bridges to the RPC context and
// the profile host, which takes that RPC mediator and the stage. Services handed out by
// CountingRpc are linked to the one CountingCalls that BenchScreen also holds, so a remote call
// they send ends as an increment of its counter.
inline std::filesystem::path testFonts() {
    const auto file = std::filesystem::path(__FILE__).parent_path().parent_path() / "tests/platform/render/fonts.conf";
    // The compiler may expand __FILE__ to a relative path; that one is resolved from the
    // executable's place, so the working directory does not matter.
    if (file.is_absolute()) return file;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // With __FILE__ "bench/BenchScreen.h" and the executable /work/build/lists this gives
    // /work/tests/platform/render/fonts.conf. If the link cannot be read, the relative path is
    // returned as it is.
    return ec ? file : (exe.parent_path().parent_path() / file).lexically_normal();
}

// Counts the remote calls the profile cache sends; none is answered.
class CountingCalls : public IKalvoRPCManager {
public:
    // Both overloads add to this and drop the responder. It is not reset here, so the calls of one
    // phase are the difference of two readings.
    int calls = 0;
    void callRemoteMethod(Text, Text, std::shared_ptr<IResponder>, Args) override { ++calls; }
    void callRemoteMethodUninterceptable(Text, Text, std::shared_ptr<IResponder>, Args) override { ++calls; }
};

class CountingRpc : public ControllerMediator, public IRPCManager::Unbuilt {
public:
    explicit CountingRpc(std::shared_ptr<CountingCalls> calls) : calls_(std::move(calls)) {}
    Text getMediatorName() const override { return Text("RPCManager"); }
    void initialize() override {}
    void dispose() override {}
    // Makes a new service at each call; a name other than these two gives null.
    std::shared_ptr<IKalvoService> getRemoteService(Text name) override {
        std::shared_ptr<IKalvoService> service;
        if (name == "ProfileService") service = std::make_shared<ProfileService>();
        if (name == "RoomManagementService") service = std::make_shared<RoomManagementService>();
        // The link is passed as a weak pointer, so calls_ is what keeps the counter alive here.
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

struct BenchScreen {
    // Declared first, so it is destroyed last, after the facade, stage and renderer.
    platform::Runtime rt;
    std::unique_ptr<ProxyRepository> repository;
    std::unique_ptr<KalvoFacade> facade;
    std::shared_ptr<platform::Stage> stage = std::make_shared<platform::Stage>(800, 700);
    // Allocated once at the stage's size and reused, which keeps its allocation out of the timed
    // frames.
    platform::BitmapData frame{800, 700, false, 0xFF000000};
    platform::Renderer renderer;
    std::shared_ptr<CountingCalls> calls = std::make_shared<CountingCalls>();
    std::shared_ptr<CountingRpc> rpc;

    // With `profileManager` the profile cache is the context "com.kalvo::ProfileManager".
    explicit BenchScreen(bool profileManager = true) {
        // Must precede the text layout's installation, because fontconfig takes its configuration
        // file from this variable when it loads. The 1 replaces a value already in the
        // environment.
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
        rpc = std::make_shared<CountingRpc>(calls);
        facade->createContext(Text("com.kalvo::RPCManager"), Text(), {}, {rpc});
        auto profiles = ProfileHost::create(rpc, stage);
        if (profileManager) facade->createContext(Text("com.kalvo::ProfileManager"), Text(), {}, {profiles});
    }
    // This body runs before the members are destroyed, so the children leave the stage while the
    // runtime and facade still exist.
    ~BenchScreen() { stage->removeChildren(); }
    // One frame: its tick (later calls, batched requests), validation and drawing.
    void draw() {
        // The tick comes first so that what it changes is laid out and drawn in this same frame,
        // not the next.
        stage->tick();
        platform::LayoutManager::of(rt).validateNow();
        renderer.renderStage(*stage, frame);
        benchmark::DoNotOptimize(frame.data());
    }
};

}  // namespace kalvo::bench
