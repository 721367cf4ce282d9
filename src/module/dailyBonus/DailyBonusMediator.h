#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/world/World.gen.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class DailyBonusCanvas;
class DailyBonusToolbarItem;
class IBaseProfileInfo;
class ITickState;
class IUserData;
class JackpotSpinResult;

// The member "DailyBonusMediator" of the jackpot wheels' context: at an early room entry of the
// run it prepares the four wheels from the gaming service's descriptions (opening them when the
// free wheel is ready, never by themselves on a phone) and keeps the free wheel's cool-down
// counting in the toolbar. A paid spin is charged on the shown balance and given back when it
// fails or is refused; the messages that came with a spin are delivered once its wheel stopped.
class DailyBonusMediator : public Mediator, public IRoomChangeListener {
public:
    static constexpr std::string_view NAME = "DailyBonusMediator";
    static constexpr uint32_t SHOW_ON_ROOM_ENTER = 0;
    static constexpr uint32_t SHOW_IN_FTE_ON_ROOM_ENTER = 2;
    static constexpr const char* COOLDOWN_MESSAGE =
        "com.kalvo.service.room.message.JackpotSpinDescriptionChangedMessage";
    static constexpr int64_t LEAVE_LOAD_MS = 1000;

    DailyBonusMediator();
    ~DailyBonusMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IRoomChangeListener::desc};
    }
    void initialize() override;
    void dispose() override;

    // --- IRoomChangeListener
    void enterRoom(Text roomId) override;
    void changeRoom(Text, Text) override {}
    void currentRoomInfo(Text) override {}
    void leaveRoom(Text) override {}
    void leaveBlacklisted() override {}
    void roomChangeCanceled(Text) override {}

    // The slot of a wheel id and back; empty for any other value.
    static std::string_view getSlot(std::string_view wheelId);
    static std::string_view getWheel(std::string_view slot);
    // The rating a won reward earns: 2 for the wheel's first reward, 1 for coins, else 0.
    static int32_t ratingFor(std::string_view reward, std::string_view firstReward);

    // What tests look at.
    const std::shared_ptr<DailyBonusCanvas>& view() const { return view_; }
    const std::shared_ptr<DailyBonusToolbarItem>& toolbarItem() const { return toolbarItem_; }
    uint32_t remainingSeconds() const { return remainingSeconds_; }
    uint32_t triggerIndex() const { return triggerIndex_; }
    bool hasPendingResult() const { return pendingResult_ != nullptr; }

private:
    void prepare();
    void open();
    void onDescriptions(const Value& answer);
    void onDescriptionsFault(const Value&);
    void applyCooldown(uint32_t seconds);
    void onTick();
    void onTickDone();
    void onTickUnregistered();
    void onRewardUiDone();
    void leaveLoad();
    void onStart(Text slot);
    void spin();
    void abortBilling();
    void onSpinResult(const Value& answer);
    void onSpinFault(const Value&);
    void complete(bool rate);
    void onClose();
    void onChange();
    void onSkipByVideo();
    void onToolbarClick();
    Value onCooldownMessage(Args args);
    void followLevel(const std::shared_ptr<IBaseProfileInfo>& profile);
    void deleteOwnContext();
    Text freeOrPay() const;
    void giveBack();

    uint32_t roomEntries_ = 0;
    uint32_t triggerIndex_ = SHOW_ON_ROOM_ENTER;
    bool registeredOnBus_ = false;
    uint32_t remainingSeconds_ = 0;
    std::shared_ptr<ITickState> tickState_;
    std::vector<Subscription> tickListeners_;
    std::shared_ptr<DailyBonusToolbarItem> toolbarItem_;
    std::shared_ptr<DailyBonusCanvas> view_;
    std::shared_ptr<JackpotSpinResult> pendingResult_;
    Text spunSlot_;
    int32_t charged_ = 0;
    bool spinRunning_ = false;
    // Counts starts and reloads, so that a late billing callback of an earlier start does nothing.
    uint32_t billingRequest_ = 0;
    int32_t rewardsToReport_ = 0;
    platform::PendingTimer leaveLoad_;
    std::shared_ptr<IUserData> authUser_;
    std::shared_ptr<Object> userHandlers_;
    Subscription levelListener_;
    Subscription toolbarClick_;
    std::vector<Subscription> viewListeners_;
};

}  // namespace kalvo
