// The master and slave hosts of a loaded game, linked to each other directly: the rounds as each
// game sees them (ticks, starts, time-outs, the cover), the completion callbacks, results,
// closing, refused requests and the round seconds taken from the other client.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "module/dualPlayerNextGen/controller/IDualPlayerGame.h"
#include "module/dualPlayerNextGen/controller/MasterController.h"
#include "module/dualPlayerNextGen/controller/SlaveController.h"
#include "module/dualPlayerNextGen/events/DualPlayerGameMessageEvent.h"
#include "module/dualPlayerNextGen/events/DualPlayerTraceEvent.h"
#include "module/dualPlayerNextGen/model/GameMessage.h"
#include "module/dualPlayerNextGen/view/IDualPlayerFrame.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "support/ui/UITestStage.h"

namespace kalvo::dualPlayerNextGen {
namespace {

using Log = std::vector<std::string>;

// A game and its frame that write what their host did to one log.
class RecordingGame : public IDualPlayerGame, public IDualPlayerFrame {
public:
    // The log is held by reference, so it must outlive the game. Pair declares its logs before its
    // games for this reason.
    explicit RecordingGame(Log& log) : log_(log) {}
    // The host is handed over as a weak pointer, so a game that keeps it does not keep its host
    // alive.
    void initMasterGame(std::weak_ptr<IMasterController>) override { log_.push_back("initMasterGame"); }
    void initSlaveGame(std::weak_ptr<ISlaveController>) override { log_.push_back("initSlaveGame"); }
    void onGameMessage(std::shared_ptr<GameMessage> m) override {
        log_.push_back("message " + platform::toDisplayText(m->content()).str());
    }
    void onTimeout() override { log_.push_back("timeout"); }
    // `own` tells whose time is running: "own" when this side is playing, "other" while it counts
    // along with the opponent's round.
    void onTickRoundTime(bool own, int32_t s) override {
        log_.push_back(std::string("tick ") + (own ? "own " : "other ") + std::to_string(s));
    }
    // A round may have no id. The null text is written as "none", so a missing id can be told from
    // an empty one.
    void onStartRound(Text id) override { log_.push_back("start " + (id.isNull() ? std::string("none") : id.str())); }
    void onFinishRound() override { log_.push_back("finishRound"); }
    void onGameResult(Text r) override { log_.push_back("result " + r.str()); }
    void onRemoved(std::shared_ptr<platform::Event>) override { log_.push_back("removed"); }
    // The frame's cover goes into the same log as the game's calls, which lets a case check their
    // order, for example that the frame is active before the round starts.
    void setActive(bool a) override { log_.push_back(a ? "active" : "covered"); }
    void removeGame() override {}

private:
    Log& log_;
};

// A master and a slave whose messages reach each other: at once, or (while `holding`) when the
// test delivers them, as a slow network would.
struct Pair {
    testing::UITestStage ui{100, 100};
    Log masterLog, slaveLog, events;
    std::shared_ptr<RecordingGame> masterGame = std::make_shared<RecordingGame>(masterLog);
    std::shared_ptr<RecordingGame> slaveGame = std::make_shared<RecordingGame>(slaveLog);
    // The same object is passed as the game and as its frame, so both roles write to one log.
    std::shared_ptr<MasterController> master =
        std::make_shared<MasterController>(masterGame, masterGame, nullptr, nullptr, nullptr);
    std::shared_ptr<SlaveController> slave =
        std::make_shared<SlaveController>(slaveGame, slaveGame, nullptr, nullptr, nullptr);
    // Messages on their way, oldest first. Both directions share this queue, so they arrive in the
    // order they were sent.
    std::deque<std::function<void()>> inFlight;
    bool holding = false;
    std::vector<Subscription> subscriptions;

    // The links are set up before init, so nothing a host sends while starting is lost. The logs
    // are cleared afterwards, and each test then sees only what its own calls cause.
    Pair() {
        link(*master, slave, "master");
        link(*slave, master, "slave");
        master->init();
        slave->init();
        masterLog.clear();
        slaveLog.clear();
    }
    void link(AbstractDualPlayerGameController& from, const std::shared_ptr<AbstractDualPlayerGameController>& to,
              std::string name) {
        subscriptions.push_back(from.addEventListener(
            Text(DualPlayerGameMessageEvent::SEND_GAME_MESSAGE), [this, to, name](platform::Event& e) {
                // The cast relies on this event type being raised with DualPlayerGameMessageEvent
                // alone. The message is taken out as a shared pointer, because it may wait in the
                // queue long after the event is gone.
                auto message = static_cast<DualPlayerGameMessageEvent&>(e).message;
                auto control = std::dynamic_pointer_cast<ControlMessage>(message);
                // Control messages are noted by their type and plain ones just as "game message",
                // so `events` shows who sent what without the content.
                events.push_back(name + " sends " + (control ? control->type().str() : "game message"));
                inFlight.push_back([to, message] { to->processMessage(message); });
                // Without holding, the other side handles the message before the sender's call
                // returns, and any reply it sends is delivered within that same call.
                if (!holding) deliver();
            }));
        subscriptions.push_back(from.addEventListener(
            Text("close"), [this, name](platform::Event&) { events.push_back(name + " closes"); }));
    }
    void deliver() {
        while (!inFlight.empty()) {
            // The message leaves the queue before it is run, because running it can send another
            // and enter deliver again. Left in place, it would be run a second time by the inner
            // call.
            auto next = std::move(inFlight.front());
            inFlight.pop_front();
            next();
        }
    }
    // Moves the stage's loop on by the given time, which is what drives the hosts' countdowns.
    void advance(int64_t ms) { ui.loop().advance(ms); }
    // The callback's value tells how the round ended: true when the time ran out, false when the
    // player finished. It is written to the master's log so that its place among ticks and covers
    // is checked too.
    IMasterController::RoundCallback report(const char* what) {
        return [this, what](bool t) { masterLog.push_back(std::string(what) + (t ? " true" : " false")); };
    }
};

// Each kind of round, from both games' side, with the callback at its place in the master's log.
TEST(HostControllersTest, RoundsAsBothGamesSeeThem) {
    // `play` runs on a fresh Pair, then both logs are compared in full, so an extra tick, cover or
    // callback fails a case just as a missing one does.
    struct Case {
        const char* what;
        std::function<void(Pair&)> play;
        Log master;
        Log slave;
    };
    const Case cases[] = {
        {"a slave round whose time runs out",
         [](Pair& p) {
             // A round of 3 seconds ticks four times: 3 at once, then 2, 1 and 0 at each full
             // second. The slave is made active and gets its first tick before onStartRound.
             p.master->startSlaveRound(3, p.report("done"), Text("r1"));
             p.advance(3000);
         },
         {"covered", "tick other 3", "tick other 2", "tick other 1", "tick other 0", "done true"},
         {"active", "tick own 3", "start r1", "tick own 2", "tick own 1", "tick own 0", "timeout", "covered"}},
        {"a slave round the slave's game finishes",
         [](Pair& p) {
             // At 1500 ms the ticks 3 and 2 have gone out. The finish stops both countdowns, so
             // the 3000 ms that follow add nothing to either log.
             p.master->startSlaveRound(3, p.report("done"), Text("r1"));
             p.advance(1500);
             p.slave->finishRound();
             p.advance(3000);
         },
         {"covered", "tick other 3", "tick other 2", "done false"},
         {"active", "tick own 3", "start r1", "tick own 2", "finishRound", "covered"}},
        {"a master round whose time runs out: the slave's countdown stops with it",
         [](Pair& p) {
             // The slave shows 3, 2 and 1 but never 0: the master's end of round reaches it first
             // and stops its countdown.
             p.master->startMasterRound(3, p.report("done"), Text("r1"));
             p.advance(4000);
         },
         {"active", "tick own 3", "start r1", "tick own 2", "tick own 1", "tick own 0", "timeout", "covered",
          "done true"},
         {"covered", "tick other 3", "tick other 2", "tick other 1"}},
        {"a master round of 0 seconds ends in the next turn, after its start went out",
         [](Pair& p) {
             p.master->startMasterRound(0, p.report("done"));
             // This marker separates what happened inside the start call from what came later. The
             // slave's "covered" stands before it, so the start message was sent at once and not
             // along with the end of the round.
             p.slaveLog.push_back("(turn)");
             p.advance(1);
         },
         {"active", "start none", "timeout", "covered", "done true"},
         {"covered", "(turn)"}},
        {"a slave round of 0 seconds",
         [](Pair& p) {
             // No tick is shown for 0 seconds, not even a 0, but the round is still started and
             // timed out properly on the slave's side.
             p.master->startSlaveRound(0, p.report("done"), Text("r0"));
             p.advance(1);
         },
         {"covered", "done true"},
         {"active", "start r0", "timeout", "covered"}},
        {"a round without a limit: no ticks, only finishRound ends it",
         [](Pair& p) {
             // -1 means no limit. The minute of loop time adds no line between the start and the
             // marker, and finishRound then gives false.
             p.master->startMasterRound(-1, p.report("done"), Text("r1"));
             p.advance(60000);
             p.masterLog.push_back("(a minute)");
             p.master->finishRound();
         },
         {"active", "start r1", "(a minute)", "finishRound", "covered", "done false"},
         {"covered"}},
        {"a double round: the master finishes, then the slave's time runs out",
         [](Pair& p) {
             // The callback takes the master's outcome first and the slave's second, true meaning
             // timed out, so "double 01" says the master finished and the slave ran out of time.
             // It comes only when both are done, and each game counts just its own time.
             p.master->startDoubleRound(
                 3, [&p](bool m, bool s) { p.masterLog.push_back("double " + std::to_string(m) + std::to_string(s)); },
                 Text("d"));
             p.advance(1500);
             p.master->finishRound();
             p.advance(1500);
         },
         {"active", "tick own 3", "start d", "tick own 2", "finishRound", "covered", "double 01"},
         {"active", "tick own 3", "start d", "tick own 2", "tick own 1", "tick own 0", "timeout", "covered"}},
        {"a double round: the master's time runs out, then the slave finishes",
         [](Pair& p) {
             // Messages are held so that the slave starts 500 ms late. After 3000 ms the master
             // has timed out, while the slave is 2500 ms into its round, has ticked 3, 2 and 1 and
             // can still finish.
             p.holding = true;
             p.master->startDoubleRound(
                 3, [&p](bool m, bool s) { p.masterLog.push_back("double " + std::to_string(m) + std::to_string(s)); },
                 Text("d"));
             p.advance(500);
             p.deliver();
             p.advance(2500);
             p.deliver();
             p.slave->finishRound();
             // The slave's finish is known to the master only now, and this is the moment the
             // callback gives "double 10": the master timed out, the slave did not.
             p.deliver();
         },
         {"active", "tick own 3", "start d", "tick own 2", "tick own 1", "tick own 0", "timeout", "covered",
          "double 10"},
         {"active", "tick own 3", "start d", "tick own 2", "tick own 1", "finishRound", "covered"}},
        {"a result while a slave round is open: both timers stop, the callback never comes",
         [](Pair& p) {
             // The result overtakes the open round. The master's "win" arrives as "lose" on the
             // slave, both sides are covered again, and 5000 ms more bring neither a tick nor
             // "done".
             p.master->startSlaveRound(3, p.report("done"), Text("r1"));
             p.advance(1000);
             p.master->commitGameResult(Text("win"));
             p.advance(5000);
         },
         {"covered", "tick other 3", "tick other 2", "result win", "covered"},
         {"active", "tick own 3", "start r1", "tick own 2", "result lose", "covered"}},
        {"a second start while the slave plays is ignored; the first callback still comes",
         [](Pair& p) {
             // Neither extra start may replace the waiting callback or reach the slave, whose log
             // holds r1 alone. The callbacks of the ignored starts are never called.
             p.master->startSlaveRound(-1, p.report("slave"), Text("r1"));
             p.master->startMasterRound(3, p.report("master"), Text("r2"));
             p.master->startDoubleRound(3, [&p](bool, bool) { p.masterLog.push_back("double"); });
             p.slave->finishRound();
         },
         {"covered", "slave false"},
         {"active", "start r1", "finishRound", "covered"}},
        {"finishRound on the slave while it counts the master's round is ignored",
         [](Pair& p) {
             // The slave is only counting here, so its finishRound must not end a round that
             // belongs to the master. The master's own call still ends it with false.
             p.master->startMasterRound(3, p.report("done"), Text("r1"));
             p.slave->finishRound();
             p.master->finishRound();
         },
         {"active", "tick own 3", "start r1", "finishRound", "covered", "done false"},
         {"covered", "tick other 3"}},
        {"the next round starts from the callback",
         [](Pair& p) {
             // The second round starts inside the first one's callback, so the host must have
             // closed the first round before calling it, or the new start would be ignored. The
             // slave is covered twice: when its round ends and when the master's begins.
             p.master->startSlaveRound(
                 -1, [&p](bool) { p.master->startMasterRound(-1, p.report("second"), Text("r2")); }, Text("r1"));
             p.slave->finishRound();
             p.master->finishRound();
         },
         {"covered", "active", "start r2", "finishRound", "covered", "second false"},
         {"active", "start r1", "finishRound", "covered", "covered"}},
    };
    for (const auto& c : cases) {
        Pair p;
        c.play(p);
        EXPECT_EQ(p.masterLog, c.master) << c.what;
        EXPECT_EQ(p.slaveLog, c.slave) << c.what;
    }
}

// After the result nothing of the game or of the other client gets through, and a result no
// client could take is refused on both sides.
TEST(HostControllersTest, TheEndOfTheGameAndResultsThatAreRefused) {
    Pair p;
    // A draw is the same from both sides, so the slave hears "draw" unchanged.
    p.master->commitGameResult(Text("draw"));
    EXPECT_EQ(p.slaveLog, (Log{"result draw", "covered"}));
    p.events.clear();
    p.masterLog.clear();
    p.slaveLog.clear();
    // Had this round been accepted, it would show as "active" in the master's log and as a sent
    // message in `events`; both stay empty.
    p.master->startMasterRound(3, p.report("done"));
    p.master->commitGameResult(Text("win"));
    p.master->sendGameMessage(std::make_shared<GameMessage>(Value(5)));
    p.slave->sendGameMessage(std::make_shared<GameMessage>(Value(6)));
    // This message is handed to the slave directly, past the link, to show that an ended host also
    // drops what still arrives.
    p.slave->processMessage(std::make_shared<GameMessage>(Value(7)));
    p.master->finishRound();
    // front() is evaluated only if the check fails, that is when the list has an entry, so it
    // never reads an empty vector.
    EXPECT_TRUE(p.events.empty()) << p.events.front();
    EXPECT_TRUE(p.masterLog.empty());
    EXPECT_TRUE(p.slaveLog.empty());
    // Tracing and closing still work after the end. The trace adds nothing to `events`, which
    // records only sent messages and closes.
    p.master->trace(Text("still traced"));
    p.slave->closeGame();
    EXPECT_EQ(p.events, (Log{"slave closes"}));

    // The first pair has ended and would ignore everything, so the refusals need a new one.
    Pair q;
    EXPECT_THROW(q.master->commitGameResult(Text("maybe")), Error);
    // The result is checked before the game is marked as ended, so after the error a valid result
    // could still be committed.
    EXPECT_FALSE(q.master->isEnded());
    try {
        // The same check holds for a result that comes from the other client: the slave throws and
        // changes nothing, and its game hears of no result.
        q.slave->processMessage(std::make_shared<ControlMessage>(Text("masterGameResult"), Value(Text("maybe"))));
        ADD_FAILURE() << "a result outside the three is taken";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Unsupported GameResultState: maybe");
    }
    EXPECT_FALSE(q.slave->isEnded());
    EXPECT_TRUE(q.slaveLog.empty());
    EXPECT_THROW(q.master->startSlaveRound(3, nullptr), Error) << "a round needs its callback";
}

// Messages the games send: game messages travel both ways; "closeGame" from the master's game
// closes only the slave's game; the hosts' own control types never leave a game.
TEST(HostControllersTest, WhatTheGamesSendToEachOther) {
    Pair p;
    p.master->sendGameMessage(std::make_shared<GameMessage>(Value(Text("hello"))));
    p.slave->sendGameMessage(std::make_shared<GameMessage>(Value(4)));
    EXPECT_EQ(p.slaveLog, (Log{"message hello"}));
    EXPECT_EQ(p.masterLog, (Log{"message 4"}));
    // Cleared so that the loop below can prove that none of the ten sends leaves a host.
    p.events.clear();
    for (const char* type :
         {"startRound", "masterStartedRound", "masterStartedDoubleRound", "masterGameResult", "enemyFinished"}) {
        // These types steer the rounds and the result between the hosts. If a game could send
        // them, a "masterGameResult" from it would end the other side's game.
        p.slave->sendGameMessage(std::make_shared<ControlMessage>(Text(type), Value(Text("win"))));
        p.master->sendGameMessage(std::make_shared<ControlMessage>(Text(type), Value(3)));
    }
    EXPECT_TRUE(p.events.empty()) << p.events.front();
    EXPECT_FALSE(p.master->isEnded());
    p.slave->sendGameMessage(std::make_shared<ControlMessage>(Text("closeGame")));
    EXPECT_EQ(p.events, (Log{"slave sends closeGame"})) << "the master ignores it";
    p.events.clear();
    // The send delivers at once, so the slave's close is recorded right after the master's message
    // and before this call returns.
    p.master->sendGameMessage(std::make_shared<ControlMessage>(Text("closeGame"), Value(1), Value(2)));
    EXPECT_EQ(p.events, (Log{"master sends closeGame", "slave closes"}));
    // A report of a round nobody plays completes nothing.
    p.master->processMessage(std::make_shared<ControlMessage>(Text("enemyFinished"), Value(true)));
    // The one entry is "message 4" from the start of this test; the stray report has added no
    // line.
    EXPECT_TRUE(p.masterLog.size() == 1) << p.masterLog.back();
}

// Round seconds from the other client: the fraction cut, held to -1..3600, not a number as 0.
TEST(HostControllersTest, RoundSecondsFromTheOtherClient) {
    // The cut goes towards zero, so 3.7 gives 3 and -0.5 gives 0, not -1. Values below -1 end at
    // -1, which means no limit, and text that holds a number, such as "12", is read as one.
    const std::pair<Value, int32_t> cases[] = {
        {Value(3.7), 3},      {Value(-0.5), 0},        {Value(-5), -1},
        {Value(99999), 3600}, {Value(3600), 3600},     {Value(Text("x")), 0},
        {Value::null(), 0},   {Value(Text("12")), 12}, {Value(std::nan("")), 0},
    };
    for (const auto& [content, seconds] : cases)
        EXPECT_EQ(AbstractDualPlayerGameController::roundSecondsOf(content), seconds)
            << platform::toDisplayText(content).str();
    // The slave takes them so: a huge round counts down from 3600.
    Pair p;
    // A report without content and without an open round must pass quietly, with no error.
    p.master->processMessage(std::make_shared<ControlMessage>(Text("enemyFinished")));
    p.slave->processMessage(std::make_shared<ControlMessage>(Text("startRound"), Value(1e9), Value(7)));
    // The 1e9 seconds are held to 3600 before the first tick, and the number 7 is not taken as a
    // round id, so the game is started with none.
    EXPECT_EQ(p.slaveLog, (Log{"active", "tick own 3600", "start none"})) << "a round id that is no text is none";
}

}  // namespace
}  // namespace kalvo::dualPlayerNextGen
