#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "framework/games/controller/BaseGameMediator.h"
#include "module/flirtGame/FlirtGameProxy.h"
#include "platform/util/Subscription.h"

namespace kalvo {
namespace platform {
class AsyncMessage;
}
}  // namespace kalvo

namespace kalvo::flirtGame {

class FlirtGamePanel;
class KissAnimation;

// One question game on this client. The inviting client draws every question and tells the
// invited one which to show; each player's answer leaves the client only once both have
// answered (first "playerReady", then "playerResult" both ways), and both reveal the other's
// answer together. Four questions; four matches end in a kiss. Nobody wins or loses.
class FlirtGameMediator : public BaseGameMediator {
public:
    static constexpr std::string_view NAME = "FlirtGameMediator";
    static constexpr const char* BADGE = "FlirtGame";
    static constexpr const char* GET_CURRENT_QUESTION = "getCurrentQuestion";
    static constexpr const char* PLAYER_READY = "playerReady";
    static constexpr const char* PLAYER_RESULT = "playerResult";
    static constexpr const char* CHOOSE_SOUND = "flirtGame/chooseAnswer.mp3";
    static constexpr const char* DECISION_SOUND = "flirtGame/decisionAni.mp3";
    static constexpr const char* SAME_SOUND = "flirtGame/sameAnswer.mp3";
    static constexpr const char* DIFFERENT_SOUND = "flirtGame/differentAnswer.mp3";
    static constexpr uint32_t MATCHING = 0;
    static constexpr uint32_t NOT_MATCHING = 1;
    static constexpr uint32_t START_TICKS = 5;
    static constexpr uint32_t ANSWER_TICKS = 30;
    static constexpr double TICK_MS = 1000;
    static constexpr double PAUSE_MS = 3000;
    static constexpr double KISS_X = 15;
    static constexpr double KISS_Y = 45;

    FlirtGameMediator();
    ~FlirtGameMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }

    void initialize() override;
    void dispose() override;

    const std::shared_ptr<FlirtGamePanel>& panel() const { return panel_; }
    const std::shared_ptr<FlirtGameProxy>& proxy() const { return proxy_; }
    bool inGameResult() const { return inGameResult_; }
    bool questionNumberReceived() const { return questionNumberReceived_; }
    uint32_t currentResult() const { return currentResult_; }
    const std::shared_ptr<KissAnimation>& kissAnimation() const { return kiss_; }

protected:
    // The game starts from its own start screen, not from the session's running state.
    void startGame() override {}
    void incrementBadgeCounter() override;
    void setBaseProfileData(const Value& result) override;

private:
    void sendGameMessage(const char* subType, std::vector<std::pair<const char*, Value>> fields);
    bool sending() const;
    void startWelcome();
    void onWelcomeTick();
    void onWelcomeComplete();
    void startNextRound();
    void onCountdownTick();
    void onCountdownComplete();
    void removeTimerListener();
    void onAnswerChoosen(platform::Event& event);
    void commit();
    void handleGameMessages();
    // False when the rest of the batch waits (a reveal has started).
    bool handleMessage(const std::shared_ptr<platform::AsyncMessage>& message);
    void calculateMatch(int32_t opponentMove);
    void showResultText();
    void findNextQuestion();
    void handleGameFinish();
    void handleGameFinish2();

    std::shared_ptr<FlirtGamePanel> panel_;
    std::shared_ptr<FlirtGameProxy> proxy_;
    bool inGameResult_ = false;
    bool questionNumberReceived_ = false;
    bool ended_ = false;
    uint32_t currentResult_ = NOT_MATCHING;
    std::shared_ptr<KissAnimation> kiss_;
    std::vector<Subscription> listeners_;
    std::vector<Subscription> timerListeners_;
    std::vector<Subscription> revealListeners_;
    Subscription kissListener_;
};

}  // namespace kalvo::flirtGame
