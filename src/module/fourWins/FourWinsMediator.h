#pragma once

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "framework/games/controller/BaseGameMediator.h"
#include "module/fourWins/FourWinsProxy.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/Subscription.h"

namespace kalvo {
class BeginnerIsGameStatusOverlay;
class MoveChoosenEvent;
namespace platform {
class AsyncMessage;
}
}  // namespace kalvo

namespace kalvo::fourWins {

class FourWinsItem;
class FourWinsPanel;

// One game of four in a row on this client: who begins, the turns with their countdowns, the
// own and the received moves with their falls, the four and draw tests on the own board, and
// the end with its glow, result, post and badge. Both clients judge their own boards and so end
// at the same stone.
class FourWinsMediator : public BaseGameMediator {
public:
    static constexpr std::string_view NAME = "FourWinsMediator";
    static constexpr const char* BADGE = "4inaRow";
    static constexpr const char* GET_BEGINNER = "getBeginner";
    static constexpr const char* PLAYER_MOVE = "playerMove";
    static constexpr const char* DROP_SOUND = "fourWins/dropStone.mp3";
    static constexpr const char* LANDING_SOUND = "fourWins/stoneAnimationFinished.mp3";
    static constexpr const char* END_SOUND = "fourWins/fourInARow.mp3";
    static constexpr double BEGINNER_MS = 2000;
    static constexpr double OWN_TICK_MS = 500;
    static constexpr double OPPONENT_TICK_MS = 550;
    static constexpr uint32_t TICKS = 40;
    static constexpr double RESULT_DELAY_MS = 3000;
    static constexpr int64_t NOTICE_MS = 2000;

    FourWinsMediator();
    ~FourWinsMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }

    void initialize() override;
    void dispose() override;

    const std::shared_ptr<FourWinsPanel>& panel() const { return panel_; }
    const std::shared_ptr<FourWinsProxy>& proxy() const { return fwProxy_; }
    // The outcome from the own side, a GameResult value; null until the end.
    const Text& gameResult() const { return gameResult_; }
    const std::vector<std::shared_ptr<FourWinsItem>>& winningRow() const { return winningRow_; }
    bool displayingSomething() const { return displayingSomething_; }
    // The source of the inviter's draw of who begins (below a half: the inviter), for the current
    // runtime; none restores the client's random. Other parts of the client draw from that random
    // as well, so a seed set on it does not settle this one draw; this source does.
    static void setBeginnerDraw(std::function<double()> draw);

protected:
    void startGame() override;
    void handleGameCanceled() override;
    void incrementBadgeCounter() override;
    void setBaseProfileData(const Value& result) override;
    void containerReady() override;

private:
    void showWhoIsBeginner();
    void addBeginnerPanel();
    void finallyBeginnGame();
    void startCountdown(double tickMs, bool own);
    void handleCountdownTick();
    void handleCountdownFinished();
    void removeTimerListener();
    void handleMoveDecision(MoveChoosenEvent& event);
    void commitMoveDecision(const Cell& target);
    void handleGameMessages();
    void handleMessage(const std::shared_ptr<platform::AsyncMessage>& message);
    void receiveMove(const Value& move);
    void dropStone(const Cell& cell, bool own);
    void addStoneAfterAnimation();
    // Places the landing stone and runs the tests; true when the game goes on.
    bool placeAndTest(const Cell& cell, bool own);
    void passTurn(bool afterOwnStone);
    void checkValidHandPosition();
    void handleGameFinish();
    void displayWinningAnimation();
    void showNextWinningStones(int32_t distance);
    // The result dialog after the glow's delay.
    void showResultLater();
    void handleGameFinish2();
    // The activity post and, on a win, the task, once per game; a failure of the task report is
    // handed back to be raised after the rest of the end.
    std::exception_ptr reportResult();
    void setBarFull();
    void removeNotice();

    std::shared_ptr<FourWinsPanel> panel_;
    std::shared_ptr<FourWinsProxy> fwProxy_;
    std::optional<Cell> stoneAfterAnimationPosition_;
    bool hasDroppedOwnStone_ = false;
    bool displayingSomething_ = false;
    std::shared_ptr<BeginnerIsGameStatusOverlay> beginnerPanel_;
    std::vector<std::shared_ptr<FourWinsItem>> winningRow_;
    Text gameResult_;
    bool ended_ = false;
    bool resultReported_ = false;
    platform::PendingTimer timeoutId_;
    std::vector<Subscription> listeners_;
    std::vector<Subscription> timerListeners_;
    Subscription fallListener_;
    Subscription glowListener_;
};

}  // namespace kalvo::fourWins
