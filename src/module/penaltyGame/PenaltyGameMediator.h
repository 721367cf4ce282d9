#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "framework/games/controller/ThreeChoicesGameBaseMediator.h"
#include "platform/loop/EventLoop.h"

namespace kalvo::penaltyGame {

class PenaltyGameProxy;
class PenaltyGameUI;

// The penalty shoot-out: four rounds, the inviter shooting in rounds 1 and 3, a save when the
// keeper picks the side of the shot, more goals win. It runs on the round engine; this member
// adds the roles, the judging, the automatic move a second after the countdown, the goal
// sequence, the result texts and the badge.
class PenaltyGameMediator : public ThreeChoicesGameBaseMediator {
public:
    static constexpr std::string_view NAME = "PenaltyGameMediator";
    static constexpr const char* BADGE = "Football";
    static constexpr uint32_t ROUNDS = 4;
    static constexpr double RESULT_MS = 3000;
    static constexpr int64_t AUTOMATIC_MOVE_DELAY_MS = 1000;

    PenaltyGameMediator();
    ~PenaltyGameMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }

    void initialize() override;
    void dispose() override;
    void handleCountdownFinished() override;
    void handleGameFinish() override;

    // The automatic move of a role for a uniform r in [0, 1): round(r x 2), halves up, as left,
    // middle or right, so the middle comes twice as often as either side.
    static const char* automaticMove(double r, bool shooting);
    // The round's result for the own player (a GameResult value): a keeper wins a save, a
    // shooter a goal.
    static const char* judge(std::string_view own, std::string_view opponent, bool shooting);

    const std::shared_ptr<PenaltyGameUI>& window() const { return ui_; }
    const std::shared_ptr<PenaltyGameProxy>& proxy() const { return proxy_; }

protected:
    bool getFinishedCondition() override;
    void calculateWinner(const Value& opponentMove) override;
    Value doRandomSelection() override;
    void removeResultAnimations() override;
    bool isValidMove(const Value& move) const override;
    void incrementBadgeCounter() override;

private:
    void shotFinished();
    void showRoundResult();

    std::shared_ptr<PenaltyGameUI> ui_;
    std::shared_ptr<PenaltyGameProxy> proxy_;
    // The role in which the shown round was judged.
    bool judgedShooting_ = false;
    Subscription animationListener_;
    Subscription goalListener_;
    PendingTimer automaticMove_;
};

}  // namespace kalvo::penaltyGame
