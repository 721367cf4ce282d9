// The cool-down store: 1,000 HELP entries counting down at the tick provider, one registration
// each; one second's tick of them all, and the tick in which they all expire and leave the table.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "callproxy/Contexts.gen.h"
#include "callproxy/GeneratedCallProxy.h"
#include "callproxy/ProxyRepository.h"
#include "callproxy/TypeBridge.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/utils/ITickState.h"
#include "core/utils/TickProvider.h"
#include "domain/profile/Friends.gen.h"
#include "module/friends/controller/CooldownController.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/KalvoFacade.h"

namespace kalvo {
namespace {

constexpr int kEntries = 1000;

// A client with the tick provider and the cool-down store holding kEntries HELP entries.
struct Store {
    Runtime runtime;
    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(std::make_shared<ManualClock>(), 7);
    ProxyRepository repository{&GeneratedCallProxy::make};
    KalvoFacade facade{nullptr, Value(), 0};
    std::shared_ptr<TickProvider> ticks = std::make_shared<TickProvider>();
    std::shared_ptr<CooldownController> store = std::make_shared<CooldownController>();

    Store() {
        EventLoop::install(runtime, loop);
        registerCoreTypeBridges(TypeBridges::of(runtime));
        facade.createContext(Text(TickProvider::CONTEXT), Text(), {}, {ticks});
        facade.createContext(Text(contexts::Cooldown), Text(), {}, {store});
        for (int i = 0; i < kEntries; ++i) store->addToCooldown(Text(std::to_string(2000 + i)), CooldownType::HELP);
    }
    // Every countdown one second from its end.
    void nearlyDone() {
        for (const auto& entry : store->getCooldownTickStates(CooldownType::HELP)->entries())
            entry.second.as<ITickState>()->restart(1);
    }
};

void BM_CooldownsOneTickOf1000(benchmark::State& state) {
    Store s;
    for (auto _ : state) s.loop->advance(1000);
    benchmark::DoNotOptimize(s.store->getCooldownTickStates(CooldownType::HELP)->size());
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_CooldownsOneTickOf1000)->Unit(benchmark::kMicrosecond);

void BM_CooldownsTickIn1000Expire(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<Store>();
        s->nearlyDone();
        state.ResumeTiming();
        s->loop->advance(1000);
        benchmark::DoNotOptimize(s->store->getCooldownTickStates(CooldownType::HELP)->size());
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_CooldownsTickIn1000Expire)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kalvo
