#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "framework/games/controller/ThreeChoicesGameBaseMediator.h"

namespace kalvo::rockPaperScissors {

class RockPaperScissorsPanel;
class RockPaperScissorsProxy;

// The rock-paper-scissors game: three moves, the classic rule, three won rounds win. It runs on
// the round engine; this member adds the moves, the rule, the end condition, the automatic move,
// the display of each round's result and the badge.
class RockPaperScissorsMediator : public ThreeChoicesGameBaseMediator {
public:
    static constexpr std::string_view NAME = "RockPaperScissorsMediator";
    static constexpr const char* BADGE = "RockPaperScissor";
    static constexpr uint32_t ROUNDS_TO_WIN = 3;
    static constexpr double RESULT_MS = 3000;

    RockPaperScissorsMediator();
    ~RockPaperScissorsMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }

    void initialize() override;
    void dispose() override;

    // The automatic move for a uniform r in [0, 1): floor(r x 2.5), so rock and paper each come
    // twice as often as scissors.
    static uint32_t automaticMove(double r);
    // The round's result for the own player (a GameResult value).
    static const char* judge(uint32_t own, uint32_t opponent);

    const std::shared_ptr<RockPaperScissorsPanel>& panel() const { return panel_; }
    const std::shared_ptr<RockPaperScissorsProxy>& proxy() const { return proxy_; }

protected:
    bool getFinishedCondition() override;
    void calculateWinner(const Value& opponentMove) override;
    Value doRandomSelection() override;
    void removeResultAnimations() override;
    bool isValidMove(const Value& move) const override;
    void incrementBadgeCounter() override;

private:
    void ownHandFinished();

    std::shared_ptr<RockPaperScissorsPanel> panel_;
    std::shared_ptr<RockPaperScissorsProxy> proxy_;
    bool resultPending_ = false;
    Subscription handListener_;
};

}  // namespace kalvo::rockPaperScissors
