#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/loop/EventLoop.h"
#include "platform/ui/UIComponent.h"
#include "platform/util/Subscription.h"

namespace kalvo {

namespace platform {
class Button;
class Label;
}  // namespace platform

// The four daily jackpot wheels, "slot0" (the free wheel) to "slot3". Its mediator gives it each
// wheel's price and rewards, the free wheel's remaining seconds and the user's level, and puts it
// into "load", "free" or "pay". Each reward handed over reports "rewardUiDone" once drawn; a
// spin ("start" with the slot, asked by the user with the wheel's button) turns the wheel of
// rewardFor until reward is set, then runs out onto it, shows the prize and reports "complete".
// The prize's button sends "change" (back to the wheels), the close button "close" and, while
// the free wheel cools down, its video button "skipByVideo".
class DailyBonusCanvas : public platform::UIComponent {
public:
    static constexpr const char* LOAD = "load";
    static constexpr const char* FREE = "free";
    static constexpr const char* PAY = "pay";
    static constexpr const char* START = "start";
    static constexpr const char* REWARD_UI_DONE = "rewardUiDone";
    static constexpr const char* SKIP_BY_VIDEO = "skipByVideo";
    static constexpr const char* CLOSE = "close";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* CHANGE = "change";
    // How long a wheel runs out onto its reward.
    static constexpr int64_t RUN_OUT_MS = 3000;
    static constexpr int SLOT_COUNT = 4;
    static constexpr double WIDTH = 680;
    static constexpr double HEIGHT = 360;
    static constexpr double WHEEL_RADIUS = 76;

    DailyBonusCanvas();
    ~DailyBonusCanvas() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The slot of a slot name ("slot2": 2), -1 for any other.
    static int slotIndex(std::string_view slot);
    // What a wheel's segment says of a reward "<amount>:<name>:<currency>": "50 coins".
    static std::string rewardLabel(std::string_view reward);

    double price(std::string_view slot) const;
    void setPrice(std::string_view slot, double price);
    const std::shared_ptr<Array>& rewards(std::string_view slot) const;
    void setRewards(std::string_view slot, std::shared_ptr<Array> rewards);

    const Text& viewState() const { return viewState_; }
    void setViewState(Text state);
    uint32_t seconds() const { return seconds_; }
    void setSeconds(uint32_t seconds);
    int32_t userLevel() const { return userLevel_; }
    void setUserLevel(int32_t level);
    const Text& rewardFor() const { return rewardFor_; }
    void setRewardFor(Text slot) { rewardFor_ = std::move(slot); }
    const Text& reward() const { return reward_; }
    void setReward(Text reward);

    void resetPositions();
    void startSpin();
    void abort();
    bool spinning() const { return spinning_; }
    // The wheel's angle of a slot, in degrees.
    double angle(int slot) const { return angles_[static_cast<std::size_t>(slot)]; }

    // What the controls send.
    void pressStart(std::string_view slot);
    void pressClose();
    void pressChange();
    void pressSkipByVideo();

    // Whether the prize of the last spin is shown over the wheels.
    bool prizeShown() const { return prizeShown_; }

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    void frame();
    void finishSpin();
    void refresh();
    void drawWheel(int slot);
    void turnWheels();
    double rewardAngle(int slot, const Text& reward) const;
    int spinningSlot() const;

    std::array<double, SLOT_COUNT> prices_{};
    std::array<std::shared_ptr<Array>, SLOT_COUNT> rewards_{};
    std::array<double, SLOT_COUNT> angles_{};
    Text viewState_;
    uint32_t seconds_ = 0;
    int32_t userLevel_ = 0;
    Text rewardFor_;
    Text reward_;
    bool spinning_ = false;
    bool prizeShown_ = false;
    // The run-out onto the reward: from this angle to that one, started at this time.
    double runOutFrom_ = 0, runOutTo_ = 0;
    int32_t runOutStart_ = 0;
    Subscription frames_;
    platform::PendingTimer runOut_;
    std::array<std::shared_ptr<platform::Sprite>, SLOT_COUNT> wheels_{};
    std::array<std::shared_ptr<platform::Label>, SLOT_COUNT> names_{};
    std::array<std::shared_ptr<platform::Button>, SLOT_COUNT> startButtons_{};
    std::shared_ptr<platform::Shape> pointers_;
    std::shared_ptr<platform::Label> title_;
    std::shared_ptr<platform::TextField> status_;
    std::shared_ptr<platform::Button> closeButton_;
    std::shared_ptr<platform::Button> skipButton_;
    std::shared_ptr<platform::UIComponent> prize_;
    std::shared_ptr<platform::TextField> prizeText_;
    std::shared_ptr<platform::Button> changeButton_;
    std::vector<Subscription> controls_;
};

}  // namespace kalvo
