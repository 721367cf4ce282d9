#pragma once

// The loadable game of the tests, "dpg_testdice": three rounds of dice, the higher total wins.
// The invited player throws in a slave round, the offering player in a master round, both in a
// double round; then the master commits the result. Each throw is sent to the other game.
// Every call of the host is recorded, so the tests read what the game saw; play() starts the
// three rounds on the master, and the test may also drive the master's host itself.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "module/dualPlayerNextGen/controller/DualPlayerGameRegistry.h"
#include "module/dualPlayerNextGen/controller/IDualPlayerGame.h"
#include "module/dualPlayerNextGen/controller/IMasterController.h"
#include "module/dualPlayerNextGen/model/GameMessage.h"
#include "platform/events/Event.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/Random.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "platform/value/Runtime.h"

namespace kalvo::testing {

class TestDiceGame : public platform::Canvas, public dualPlayerNextGen::IDualPlayerGame {
public:
    static constexpr const char* NAME = "dpg_testdice";
    static constexpr double WIDTH = 500;
    static constexpr double HEIGHT = 400;
    static constexpr int32_t ROUND_SECONDS = 3;
    static constexpr int64_t THROW_MS = 200;

    TestDiceGame() {
        setWidth(WIDTH);
        setHeight(HEIGHT);
        setStyle(Text("backgroundColor"), Value(static_cast<double>(0x20A040)));
    }

    // --- what the host calls
    void initMasterGame(std::weak_ptr<dualPlayerNextGen::IMasterController> master) override {
        master_ = master;
        slave_ = master;
        seen.push_back("initMasterGame");
        if (autoplay()) play();
    }
    void initSlaveGame(std::weak_ptr<dualPlayerNextGen::ISlaveController> slave) override {
        slave_ = std::move(slave);
        seen.push_back("initSlaveGame");
        throwing = autoplay();
    }
    void onGameMessage(std::shared_ptr<dualPlayerNextGen::GameMessage> message) override {
        const Value content = message ? message->content() : Value();
        seen.push_back("message " + platform::toDisplayText(content).str());
        if (content.isNumber()) opponentTotal += platform::toInt32(content);
    }
    void onTimeout() override { seen.push_back("timeout"); }
    void onTickRoundTime(bool ownRound, int32_t secondsLeft) override {
        seen.push_back(std::string("tick ") + (ownRound ? "own " : "other ") + std::to_string(secondsLeft));
    }
    void onStartRound(Text roundId) override {
        seen.push_back("start " + (roundId.isNull() ? std::string("none") : roundId.str()));
        if (!throwing) return;
        // A throw takes a moment: the round's start has gone out before its end.
        throw_ = platform::EventLoop::current().setTimeout(
            THROW_MS, platform::weakly(platform::weakOf(this), &TestDiceGame::throwDie));
    }
    void onFinishRound() override { seen.push_back("finishRound"); }
    void onGameResult(Text result) override { seen.push_back("result " + result.str()); }
    void onRemoved(std::shared_ptr<platform::Event>) override {
        seen.push_back("removed");
        throw_.reset();
    }

    // --- what the test does
    // The three rounds, from the master's game.
    void play() {
        throwing = true;
        auto master = master_.lock();
        if (!master) return;
        master->startSlaveRound(
            ROUND_SECONDS,
            [weak = platform::weakOf(this)](bool) {
                if (auto self = weak.lock()) self->masterRound();
            },
            Text("slave"));
    }
    void askForTestControls() { dispatchEvent(std::make_shared<platform::Event>(Text("showDummyControls"))); }
    std::shared_ptr<dualPlayerNextGen::IMasterController> master() const { return master_.lock(); }
    std::shared_ptr<dualPlayerNextGen::ISlaveController> host() const { return slave_.lock(); }

    std::vector<std::string> seen;
    std::deque<int32_t> rolls;  // the next throws; random ones once empty
    int32_t ownTotal = 0;
    int32_t opponentTotal = 0;
    bool throwing = false;  // the game throws its die in each own round (set by play() on the master)

private:
    // The product's attribute "autoplay" = "true" plays the three rounds by themselves.
    bool autoplay() const {
        auto h = slave_.lock();
        auto resources = h ? h->resources() : nullptr;
        return resources && platform::toDisplayText(resources->get("autoplay")).view() == "true";
    }
    void throwDie() {
        auto host = slave_.lock();
        if (!host) return;
        int32_t die = 1 + static_cast<int32_t>(platform::EventLoop::current().random().next() * 6);
        if (!rolls.empty()) {
            die = rolls.front();
            rolls.pop_front();
        }
        ownTotal += die;
        host->sendGameMessage(std::make_shared<dualPlayerNextGen::GameMessage>(Value(die)));
        host->finishRound();
    }
    void masterRound() {
        if (auto master = master_.lock())
            master->startMasterRound(
                ROUND_SECONDS,
                [weak = platform::weakOf(this)](bool) {
                    if (auto self = weak.lock()) self->doubleRound();
                },
                Text("master"));
    }
    void doubleRound() {
        if (auto master = master_.lock())
            master->startDoubleRound(
                ROUND_SECONDS,
                [weak = platform::weakOf(this)](bool, bool) {
                    if (auto self = weak.lock()) self->decide();
                },
                Text("double"));
    }
    void decide() {
        auto master = master_.lock();
        if (!master) return;
        master->commitGameResult(Text(ownTotal > opponentTotal ? "win" : ownTotal < opponentTotal ? "lose" : "draw"));
    }

    std::weak_ptr<dualPlayerNextGen::IMasterController> master_;
    std::weak_ptr<dualPlayerNextGen::ISlaveController> slave_;
    platform::PendingTimer throw_;
};

// Links the dice game into the runtime's game registry, as a client's own games are.
inline void registerTestDiceGame(Runtime& runtime) {
    dualPlayerNextGen::DualPlayerGameRegistry::of(runtime).add(TestDiceGame::NAME, [] {
        return std::static_pointer_cast<platform::DisplayObject>(std::make_shared<TestDiceGame>());
    });
}

}  // namespace kalvo::testing
