// The slot machine's frame: its three reels turning (held at their second turn, as while the
// reply is on its way) and three winning effects spinning their dots. Reports the allocations
// per frame, which must stay 0.
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "module/slotMachine/SlotMachineRow.h"
#include "module/slotMachine/SlotWinningEffect.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/value/Runtime.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

// Counted allocations: every operator new of the program goes through here (and its deletes
// through free, which the compiler cannot pair with the replaced new).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace kalvo {
namespace {

struct Machine {
    platform::Runtime runtime;
    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(std::make_shared<platform::ManualClock>(), 3);
    std::array<std::shared_ptr<SlotMachineRow>, 3> rows;
    std::array<std::shared_ptr<SlotWinningEffect>, 3> effects;

    Machine() {
        EventLoop::install(runtime, loop);
        const uint32_t starts[] = {0, 4, 5};
        for (std::size_t i = 0; i < rows.size(); ++i) {
            rows[i] = std::make_shared<SlotMachineRow>();
            rows[i]->numTurns = static_cast<int32_t>(3 + i);
            rows[i]->setStartIndex(starts[i]);
            rows[i]->rollNow();
        }
        for (auto& e : effects) renew(e);
    }
    static void renew(std::shared_ptr<SlotWinningEffect>& effect) {
        effect = std::make_shared<SlotWinningEffect>(false);
        effect->start();
    }
};

void BM_SlotReelsAndEffectsOneFrame(benchmark::State& state) {
    Machine m;
    long frames = 0;
    long allocated = 0;
    for (auto _ : state) {
        // An effect that has faded is replaced outside the measured time.
        if (!m.effects[0]->running() || m.effects[0]->frameCounter() >= SlotWinningEffect::HOLD_FRAMES) {
            state.PauseTiming();
            for (auto& e : m.effects) Machine::renew(e);
            state.ResumeTiming();
        }
        const long before = allocations.load(std::memory_order_relaxed);
        for (auto& row : m.rows) row->step();
        for (auto& e : m.effects) e->step();
        allocated += allocations.load(std::memory_order_relaxed) - before;
        ++frames;
    }
    benchmark::DoNotOptimize(m.rows[0]->position());
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocated) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_SlotReelsAndEffectsOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kalvo
