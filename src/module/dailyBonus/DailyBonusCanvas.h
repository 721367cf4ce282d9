#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/TextField.h"
#include "platform/loop/EventLoop.h"
#include "platform/ui/UIComponent.h"
#include "platform/util/Subscription.h"

namespace kalvo {

// The four daily jackpot wheels, "slot0" (the free wheel) to "slot3". Its mediator gives it each
// wheel's price and rewards, the free wheel's remaining seconds and the user's level, and puts it
// into "load", "free" or "pay". Each reward handed over reports "rewardUiDone" once drawn; a
// spin ("start" with the slot, asked by the user) turns the wheel of rewardFor until reward is
// set, then runs out onto it and reports "complete". "close", "change" and "skipByVideo" come
// from its controls.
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
    static constexpr double WIDTH = 640;
    static constexpr double HEIGHT = 300;

    DailyBonusCanvas();
    ~DailyBonusCanvas() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The slot of a slot name ("slot2": 2), -1 for any other.
    static int slotIndex(std::string_view slot);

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

    // The user's controls.
    void pressStart(std::string_view slot);
    void pressClose();
    void pressChange();
    void pressSkipByVideo();

    // The level, countdown and prices line, once the children exist.
    const std::shared_ptr<platform::TextField>& textField() const { return text_; }

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    void frame();
    void finishSpin();
    void refresh();

    std::array<double, SLOT_COUNT> prices_{};
    std::array<std::shared_ptr<Array>, SLOT_COUNT> rewards_{};
    std::array<double, SLOT_COUNT> angles_{};
    Text viewState_;
    uint32_t seconds_ = 0;
    int32_t userLevel_ = 0;
    Text rewardFor_;
    Text reward_;
    bool spinning_ = false;
    Subscription frames_;
    platform::PendingTimer runOut_;
    std::shared_ptr<platform::TextField> text_;
};

}  // namespace kalvo
