// The member table of a group window with 200 members: each sort order on its own (a click on a
// header tab), and the table reloaded with new member rows and drawn, its rows reused. The frame
// reports, as counters, the profile requests per frame (one batch at most) and the rows made.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchScreen.h"
#include "domain/profile/Friends.gen.h"
#include "module/groups/model/GroupMemberData.h"
#include "module/groups/model/GroupRankData.h"
#include "module/groups/model/GroupUtils.h"
#include "module/groups/view/GroupMemberList.h"
#include "platform/ui/controls/List.h"
#include "platform/value/ArrayCollection.h"

namespace {

using namespace kalvo;

struct Screen : bench::BenchScreen {
    std::shared_ptr<groups::GroupMemberList> table = std::make_shared<groups::GroupMemberList>();
    int generation = 0;

    Screen() {
        table->setActualSize(560, 600);
        stage->addChild(table);
        reload();
        draw();
    }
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
