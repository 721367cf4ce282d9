// The global high scores of a group window with 10,000 groups: the league dividers inserted (one
// pass a league), the list set and scrolled to the shown group's row at place 9,000, then one
// frame drawn. Only the rows in view are made.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchScreen.h"
#include "domain/Groups.gen.h"
#include "module/groups/GroupsMediator.h"
#include "module/groups/model/GroupHighscoreData.h"
#include "module/groups/view/GroupHighScoreList.h"
#include "module/groups/view/GroupHighScorePanel.h"
#include "platform/ui/controls/List.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/ArrayCollection.h"

namespace {

using namespace kalvo;

constexpr int kRows = 10000;
constexpr int kActive = 9000;

struct Screen : bench::BenchScreen {
    std::shared_ptr<groups::GroupHighScorePanel> panel;
    ValueList rows;

    Screen() {
        auto bounds = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("groups"));
        const char* highs[][2] = {{"DIAMOND_high", "9000"}, {"PLATINUM_high", "7000"}, {"GOLD_high", "5000"},
                                  {"SILVER_high", "3000"},  {"BRONZE_high", "1500"},   {"WOOD_high", "500"}};
        for (const auto& [key, value] : highs) bounds->set(Text(key), Value(Text(value)));
        platform::ResourceManager::getInstance().addResourceBundle(bounds);
        for (int i = 0; i < kRows; ++i)
            rows.emplace_back(std::make_shared<groups::GroupHighscoreData>(
                Text("g" + std::to_string(i)), Text(""), Text("Group " + std::to_string(i)), i == kActive, 20, 10,
                std::make_shared<GroupRankingCategory>(Text("GOLD_1")), 10000 - i, i + 1, (i % 5) - 2, true));
        panel = std::make_shared<groups::GroupHighScorePanel>();
        panel->setWidth(760);
        panel->setHeight(500);
        stage->addChild(panel);
        draw();
    }
};

void BM_GroupHighscoresGlobalList(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) {
        auto list = std::make_shared<platform::ArrayCollection>(ValueList(screen.rows));
        groups::GroupsMediator::insertLeagueDividers(*list);
        screen.panel->setGlobalHighscoreData(list);
        // The list takes the rows in this frame and scrolls to the shown group in the next.
        platform::EventLoop::current().runFrames(1);
        platform::EventLoop::current().runFrames(1);
        screen.draw();
    }
    const auto& view = screen.panel->list()->list();
    state.counters["first_row_in_view"] = benchmark::Counter(view->verticalScrollPosition());
    state.counters["rows_made"] = benchmark::Counter(view->rendererCount());
}
BENCHMARK(BM_GroupHighscoresGlobalList)->Unit(benchmark::kMillisecond);

}  // namespace
