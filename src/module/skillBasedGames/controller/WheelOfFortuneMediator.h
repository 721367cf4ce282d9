#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/loop/EventLoop.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class ISkillBasedGamesMediator;
class SkillBasedGameResult;
class WheelOfFortunePanel;
namespace platform {
class Event;
}

// The member "WheelOfFortuneMediator" of the skill games' context, made for one opening of the
// wheel of fortune: it shows the wheel panel as a modal dialog, asks the gaming service for the
// spins left, a purchase of more spins and each spin's prize, and shows the prize once the wheel
// has come to rest. Spins and purchases are never sent twice.
class WheelOfFortuneMediator : public Mediator {
public:
    static constexpr std::string_view NAME = "WheelOfFortuneMediator";
    static constexpr const char* WIN_SOUND = "wheelOfFortune:Win";
    static constexpr const char* WIN_SOUND_FILE = "wheelOfFortune/win.mp3";
    static constexpr const char* INSUFFICIENT_CREDIT = "IllegalState.InsufficientCredit";
    static constexpr int64_t PRIZE_DELAY_MS = 500;

    WheelOfFortuneMediator(std::weak_ptr<ISkillBasedGamesMediator> opener, bool addBelow);
    ~WheelOfFortuneMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }
    void initialize() override;
    void dispose() override;

    // What tests look at.
    const std::shared_ptr<WheelOfFortunePanel>& panel() const { return panel_; }
    int32_t gamesLeft() const { return gamesLeft_; }
    bool addBelow() const { return addBelow_; }
    const std::shared_ptr<SkillBasedGameResult>& result() const { return result_; }

private:
    void fetchCounter();
    void counterArrived(const Value& answer);
    void spinStateCheck();
    void onStart(platform::Event& e);
    void onStop(platform::Event& e);
    void onBuy(platform::Event& e);
    void onRestart(platform::Event& e);
    void onClose(platform::Event& e);
    void purchaseArrived(const Value& answer);
    void spinArrived(const std::shared_ptr<SkillBasedGameResult>& result);
    void showPrize();
    void playTick();
    void failed(const Value& info);
    void registerSound();
    // Hands the prize's message to the user channel, once.
    void deliverMessage();
    static void deliver(const Value& message);

    std::weak_ptr<ISkillBasedGamesMediator> opener_;
    bool addBelow_ = false;
    std::shared_ptr<WheelOfFortunePanel> panel_;
    int32_t gamesLeft_ = 0;
    std::shared_ptr<SkillBasedGameResult> result_;
    bool messageDelivered_ = false;
    bool spinRequested_ = false;
    // Shared with a spin reply still on its way, which may come after the wheel has closed (dispose)
    // or its mediator has gone (the destructor).
    std::shared_ptr<bool> closed_ = std::make_shared<bool>(false);
    PendingTimer prizeTimer_;
    std::vector<Subscription> listening_;
};

}  // namespace kalvo
