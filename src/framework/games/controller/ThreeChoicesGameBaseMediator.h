#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "framework/games/controller/BaseGameMediator.h"

namespace kalvo {

class MoveChoosenEvent;
class ThreeChoicesGameBaseProxy;
namespace platform {
class AsyncMessage;
}

// The round engine of the games in which both players pick at the same time without seeing the
// other's pick. Each round: a countdown (an automatic pick when it runs out), the two-step
// exchange ("playerReady" while the opponent is not known to be ready, "playerResult" with the
// pick once both have picked), the game's rule, and the result on show for the game's delay,
// during which new messages stay queued. The end test runs at each round start; the end shows
// the result dialog, posts the game and finishes it.
//
// A game sets baseProxy, its window and the sound names before it calls initialize, and fills
// the hooks: getFinishedCondition, calculateWinner, doRandomSelection, removeResultAnimations,
// and isValidMove for the moves it accepts from the opponent.
class ThreeChoicesGameBaseMediator : public BaseGameMediator {
public:
    static constexpr const char* SUB_TYPE = "gameMessageSubType";
    static constexpr const char* PLAYER_READY = "playerReady";
    static constexpr const char* PLAYER_RESULT = "playerResult";
    static constexpr double TICK_MS = 1000;

    ThreeChoicesGameBaseMediator();
    ~ThreeChoicesGameBaseMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void initialize() override;
    void dispose() override;

    std::shared_ptr<ThreeChoicesGameBaseProxy> baseProxy;
    int32_t countdownLength = 10;
    Text currentGameResult;
    Text wonGameSoundName;
    Text looseGameSoundName;
    Text chooseMoveSoundName;
    Text wonRoundSoundName;
    Text looseRoundSoundName;
    bool waitForHandleNewMessages() const { return waitForHandleNewMessages_; }

    // The engine's steps.
    void startNextRound();
    virtual void handleCountdownTick();
    virtual void handleCountdownFinished();
    void handleMoveDecision(MoveChoosenEvent& event);
    void setMoveDecision(const Value& move);
    void commitChoosenMove();
    void handleGameMessages();
    virtual void handleGameFinish();

protected:
    void startGame() override;
    void setBaseProfileData(const Value& result) override;

    // The hooks of the game.
    virtual bool getFinishedCondition() { return false; }
    virtual void calculateWinner(const Value& opponentMove);
    virtual Value doRandomSelection() { return Value(); }
    virtual void removeResultAnimations();
    // Whether a move the opponent sent is one of this game's; others are dropped.
    virtual bool isValidMove(const Value&) const { return true; }

    // Runs startNextRound after the game's result delay, on gameTimer.
    void startNextRoundAfter(double ms);

private:
    void sendGameMessage(const char* subType, std::shared_ptr<Object> body);
    void detachCountdown();
    void judge(const Value& opponentMove);
    bool handleMessage(const std::shared_ptr<platform::AsyncMessage>& message);

    bool waitForHandleNewMessages_ = false;
    // Set while a round start takes the waiting messages: they belong to the round it starts.
    bool startingRound_ = false;
    // The opponent's move that arrived before the own pick: judged once the own pick is made.
    std::optional<Value> earlyOpponentMove_;
    std::vector<Subscription> countdownListeners_;
    Subscription nextRoundListener_;
    std::vector<Subscription> listeners_;
};

}  // namespace kalvo
