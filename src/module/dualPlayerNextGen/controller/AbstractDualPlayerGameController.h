#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "module/dualPlayerNextGen/controller/ISlaveController.h"
#include "platform/events/EventDispatcher.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/Subscription.h"

namespace kalvo::platform {
class Timer;
}

namespace kalvo::dualPlayerNextGen {

class ControlMessage;
class IDualPlayerFrame;
class IDualPlayerGame;

// What both hosts of a loaded game share: the own round's timer, the countdown of the
// opponent's round, the end of the game and the messages. A host sends nothing itself: every
// outgoing message is raised as "sendGameMessage" for the session to relay; "trace" and
// "close" go the same way.
class AbstractDualPlayerGameController : public platform::EventDispatcher, public virtual ISlaveController {
public:
    static constexpr double TICK_MS = 1000;
    // Round seconds that come from the other client are held to this range.
    static constexpr int32_t MIN_ROUND_SECONDS = -1;
    static constexpr int32_t MAX_ROUND_SECONDS = 3600;

    AbstractDualPlayerGameController(std::shared_ptr<IDualPlayerGame> game, std::weak_ptr<IDualPlayerFrame> frame,
                                     std::shared_ptr<platform::Sprite> myProfileImage,
                                     std::shared_ptr<platform::Sprite> opponentProfileImage,
                                     std::shared_ptr<Object> resources);
    ~AbstractDualPlayerGameController() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // --- the game's side
    void sendGameMessage(std::shared_ptr<GameMessage> message) override;
    void finishRound() override;
    void trace(Text text) override;
    std::shared_ptr<Object> resources() const override { return resources_; }
    std::shared_ptr<platform::Sprite> myProfileImage() const override { return myProfileImage_; }
    void setMyProfileImage(std::shared_ptr<platform::Sprite> holder) override;
    std::shared_ptr<platform::Sprite> opponentProfileImage() const override { return opponentProfileImage_; }
    void setOpponentProfileImage(std::shared_ptr<platform::Sprite> holder) override;

    // --- the session's side
    // A message from the other client.
    void processMessage(const std::shared_ptr<GameMessage>& message);
    // Stops both timers and covers the game; the game does not end.
    void dispose();

    bool isEnded() const { return isEnded_; }
    bool isActive() const { return isActive_; }
    bool isOwnRunningRound() const;
    int32_t ownRoundSeconds() const { return ownRoundSeconds_; }
    int32_t enemyRoundSeconds() const { return enemyRoundSeconds_; }
    const std::shared_ptr<IDualPlayerGame>& game() const { return game_; }

    // Round seconds as the other client sent them: the fraction cut, not a number as 0, held
    // to MIN_ROUND_SECONDS..MAX_ROUND_SECONDS.
    static int32_t roundSecondsOf(const Value& content);

protected:
    void setActive(bool active);
    void startOwnRoundTimer(int32_t seconds);
    void stopOwnRoundTimer();
    void startEnemyRoundTimer(int32_t seconds);
    void stopEnemyRoundTimer();
    virtual void onOwnRoundTimerComplete();
    void sendMessage(std::shared_ptr<GameMessage> message);
    void sendControlMessage(Text type, Value content = Value::null(), Value content2 = Value::null());
    virtual void processControlMessage(const ControlMessage& message);
    void processGameResult(const Text& result);
    void processGameClose();
    void startOwnRound(int32_t seconds, const Text& roundId);
    void startEnemyRound(int32_t seconds, const Text& roundId);
    void startOwnDoubleRound(int32_t seconds, const Text& roundId);
    // The common part of finishRound: true when the round was accepted.
    bool finishOwnRound();

private:
    void onOwnTick();
    void onEnemyTick();

    std::shared_ptr<IDualPlayerGame> game_;
    std::weak_ptr<IDualPlayerFrame> frame_;
    std::shared_ptr<platform::Sprite> myProfileImage_;
    std::shared_ptr<platform::Sprite> opponentProfileImage_;
    std::shared_ptr<Object> resources_;
    std::shared_ptr<platform::Timer> ownRoundTimer_;
    std::vector<Subscription> ownRoundTimerEvents_;
    // The time of a 0-second round runs out in the next loop turn.
    platform::PendingTimer ownRoundTimeUp_;
    int32_t ownRoundSeconds_ = 0;
    std::shared_ptr<platform::Timer> enemyRoundTimer_;
    Subscription enemyRoundTimerTick_;
    int32_t enemyRoundSeconds_ = 0;
    bool isEnded_ = false;
    bool isActive_ = false;
};

}  // namespace kalvo::dualPlayerNextGen
