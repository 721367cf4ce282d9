#pragma once

#include <cstdint>
#include <string_view>

#include "framework/games/model/ThreeChoicesGameBaseProxy.h"

namespace kalvo::penaltyGame {

// The model of one penalty shoot-out, which the window follows. The round number decides the
// role: the inviter shoots in odd rounds, the invited user in even ones.
class PenaltyGameProxy : public ThreeChoicesGameBaseProxy {
public:
    static constexpr std::string_view NAME = "PenaltyGameProxy";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getProxyName() const override { return Text(NAME); }
    void dispose() override;

    bool userIsBeginner() const { return userIsBeginner_; }
    void setUserIsBeginner(bool v) { userIsBeginner_ = v; }
    // True while the user shoots in the current round, false while keeping goal.
    bool userIsShooting() const { return userIsShooting_; }
    void setUserIsShooting(bool v);
    void setCurrentRound(uint32_t v) override;
    // The signed-on user's name, which the window shows beside the opponent's; empty without one.
    Text ownName() const;

    // The role of a round for a beginner or the other user.
    static bool shootsIn(uint32_t round, bool beginner) { return beginner ? round % 2 == 1 : round % 2 == 0; }

private:
    bool userIsBeginner_ = false;
    bool userIsShooting_ = false;
};

}  // namespace kalvo::penaltyGame
