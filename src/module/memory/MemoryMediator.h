#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "framework/games/controller/BaseGameMediator.h"
#include "module/memory/MemoryProxy.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/Subscription.h"

namespace kalvo {
class BeginnerIsGameStatusOverlay;
namespace platform {
class AsyncMessage;
}
}  // namespace kalvo

namespace kalvo::memory {

class MemoryPanel;
class WonLostOverlay;

// One game of memory on this client. The invited client deals and moves first; the client whose
// move it is decides each pick (clicked or automatic) and sends it before applying it, and both
// apply the same picks in the same order, so both keep the same table, scores and move. Each
// turn's result is shown before the next turn's timer starts on both sides.
class MemoryMediator : public BaseGameMediator {
public:
    static constexpr std::string_view NAME = "MemoryMediator";
    static constexpr const char* BADGE = "Memory";
    static constexpr const char* COMMIT_DECK = "commitDeck";
    static constexpr const char* CARD_CHOOSEN = "cardChoosen";
    static constexpr const char* READY_FOR_NEXT_ROUND = "readyForNextRound";
    static constexpr const char* WON_LOST_SOUND = "memory/wonLostAnimation.mp3";
    static constexpr const char* TURN_SOUND = "memory/turnCard.mp3";
    static constexpr const char* CORRECT_SOUND = "memory/correctCard.mp3";
    static constexpr double BEGINNER_MS = 2000;
    static constexpr double TICK_MS = 100;
    static constexpr uint32_t TICKS = 70;
    static constexpr uint32_t WARNING_AFTER = 50;
    static constexpr int64_t RESULT_MS = 1500;

    MemoryMediator();
    ~MemoryMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }

    void initialize() override;
    void dispose() override;

    // A new deck of the 22 cards, shuffled.
    CardList createCardDeck();
    // Fisher-Yates on the loop's random numbers: every order equally likely.
    void shuffleArray(CardList& cards);

    const std::shared_ptr<MemoryPanel>& panel() const { return panel_; }
    const std::shared_ptr<MemoryProxy>& proxy() const { return proxy_; }
    const CardList& chosenCards() const { return chosen_; }
    bool waitTillAnimationEnd() const { return waitTillAnimationEnd_; }
    // The outcome from the own side, a GameResult value; null until the end.
    const Text& gameResult() const { return gameResult_; }
    const std::shared_ptr<WonLostOverlay>& resultOverlay() const { return resultOverlay_; }

protected:
    void startGame() override;
    void handleGameCanceled() override;
    void incrementBadgeCounter() override;
    void setBaseProfileData(const Value& result) override;
    void addGameResultOverlay(const Text& result) override;

private:
    enum class AfterShowing { Nothing, Pair, Miss };

    void sendGameMessage(const char* subType, const char* field, const Value& value);
    void sendDeck();
    void finallyStartGame();
    void startGameTimer(const Text& player);
    void handleCountdownTick();
    void handleCountdownFinished();
    void removeTimerListener();
    void doAutomaticPicking();
    void handleCardClicked(platform::Event& event);
    void doCardClicked(const std::shared_ptr<CardInfo>& card);
    void handleChoosenCard(const std::shared_ptr<CardInfo>& card);
    void onCardShown();
    void removeCards();
    void removeCards2();
    void removeCards3();
    void coverCards();
    void coverCards2();
    void coverCards3();
    void handleRoundFinished();
    void showGameEnd();
    void handleGameMessages();
    // Whether the message was applied and whether the rest of the batch must wait.
    enum class Handling { Applied, AppliedHoldRest, Waits };
    Handling handleMessage(const std::shared_ptr<platform::AsyncMessage>& message);
    void receiveDeck(const Value& deck);
    void receivePick(const Value& cardId);

    std::shared_ptr<MemoryPanel> panel_;
    std::shared_ptr<MemoryProxy> proxy_;
    CardList chosen_;
    bool waitTillAnimationEnd_ = false;
    bool deckReceived_ = false;
    AfterShowing afterShowing_ = AfterShowing::Nothing;
    bool waitingForCover_ = false;
    int removedReported_ = 0;
    platform::PendingTimer step_;
    std::shared_ptr<BeginnerIsGameStatusOverlay> beginnerPanel_;
    std::shared_ptr<WonLostOverlay> resultOverlay_;
    Text gameResult_;
    std::vector<Subscription> listeners_;
    std::vector<Subscription> timerListeners_;
    Subscription resultListener_;
};

}  // namespace kalvo::memory
