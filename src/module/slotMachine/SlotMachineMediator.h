#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/social/Social.gen.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"
#include "texts/Texts.gen.h"

namespace kalvo {

class CherryRedResult;
class IUserData;
class SlotMachineWindow;
class StandardDialog;

// The member "SlotMachineMediator" of the slot machine's context: opens the machine as a modal
// dialog, pulls the lever at the gaming service, hands the server's symbols to the reels and
// commits the server's balance only once the last reel rests (at once when the window is off the
// screen, and at disposal at the latest), announces wins above 4 coins in the room's chat and
// marks the own avatar as playing while the machine is open.
class SlotMachineMediator : public Mediator, public ISlotMachine {
public:
    static constexpr std::string_view NAME = "SlotMachineMediator";
    static constexpr const char* GAME_TITLE = "slotMachine";
    static constexpr const char* WON_MESSAGE_TYPE = "com.kalvo.service.room.message.SlotMachineWonMessage";
    static constexpr const char* INSUFFICIENT_CREDIT = "IllegalState.InsufficientCredit";
    static constexpr const char* NO_MONEY_BUNDLE = texts::toolbar::BUNDLE.data();
    static constexpr const char* NO_MONEY_KEY = "slotMachineNoMoneyError";
    // Wins of more coins than this are announced in the room.
    static constexpr double ANNOUNCE_ABOVE = 4;

    SlotMachineMediator();
    ~SlotMachineMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&ISlotMachine::desc}; }
    void initialize() override;
    void dispose() override;

    // --- ISlotMachine
    void openSlotMachine(Text colour) override;

    // What tests look at.
    const std::shared_ptr<SlotMachineWindow>& window() const { return window_; }
    const std::shared_ptr<CherryRedResult>& pendingResult() const { return pendingResult_; }
    const std::shared_ptr<StandardDialog>& noMoneyDialog() const { return noMoneyDialog_; }
    bool awaitingReply() const { return awaitingReply_; }
    bool spinningSoundPlaying() const { return spinningSound_; }
    bool wonSoundPlaying() const { return wonSound_; }

private:
    void onSpinRequest(Value bet);
    void onReply(const Value& answer);
    void onFault(const Value& info);
    // Puts the machine back after a spin without a result; the no-money dialog when coins were missing.
    void endFailedSpin(bool noMoney);
    void onCommit();
    void onWinningAnimationFinished();
    void onClose();
    void dropWinningListener();
    void deleteOwnContext();
    void commit(const std::shared_ptr<CherryRedResult>& result);
    static void commitLate(const Value& answer);
    void announce(double payout);
    void showNoMoney();
    void removeNoMoney();
    bool onScreen() const;

    std::shared_ptr<SlotMachineWindow> window_;
    std::shared_ptr<CherryRedResult> pendingResult_;
    std::shared_ptr<StandardDialog> noMoneyDialog_;
    std::shared_ptr<IUserData> authUser_;
    bool awaitingReply_ = false;
    bool spinningSound_ = false;
    bool wonSound_ = false;
    Subscription balance_;
    Subscription winningFinished_;
    Subscription noMoneyButton_;
    std::vector<Subscription> windowListeners_;
};

}  // namespace kalvo
