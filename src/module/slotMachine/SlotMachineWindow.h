#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/util/Subscription.h"
#include "uikit/view/controls/CanvasSurroundedByAdverts.h"

namespace kalvo {

class CherryRedResult;
class FadeableButtonImage;
class SlotMachineButton;
class SlotMachineCoinsDisplay;
class SlotMachineRow;
class SlotWinningEffect;

// The slot machine: three reels, the spin button, the balance, bet and last-win displays and the
// buttons EXIT, PAY TABLE, BET ONE and BET MAX. It keeps the bet within 0 to 3 and the balance,
// greys its buttons while a spin runs, while the winning effect runs and while the balance is 0
// or less, counts the reels to rest, and tells its controller "spinRequest" (the bet),
// "commitTransientBalance" (all three reels rest), "winningAnimationFinished" and "close" (EXIT).
// It talks to no server.
class SlotMachineWindow : public CanvasSurroundedByAdverts {
public:
    static constexpr const char* SPIN_REQUEST = "spinRequest";
    static constexpr const char* COMMIT_TRANSIENT_BALANCE = "commitTransientBalance";
    static constexpr const char* WINNING_ANIMATION_FINISHED = "winningAnimationFinished";
    static constexpr const char* CLOSE = "close";
    static constexpr const char* PAY_TABLE_STATE = "payTable";
    static constexpr double MACHINE_WIDTH = 400;
    static constexpr double MACHINE_HEIGHT = 330;
    // The pay table's rows, as the machine's picture prints them: three symbols ("" for any
    // symbol) and the coins paid for each coin bet.
    struct PayLine {
        std::string_view left, middle, right;
        int32_t perCoin;
    };
    static constexpr std::array<PayLine, 8> PAY_TABLE = {{{"SEVEN", "SEVEN", "SEVEN", 100},
                                                          {"BAR", "BAR", "BAR", 50},
                                                          {"BELL", "BELL", "BELL", 20},
                                                          {"CHERRY", "CHERRY", "CHERRY", 15},
                                                          {"ORANGE", "ORANGE", "ORANGE", 10},
                                                          {"PLUM", "PLUM", "PLUM", 5},
                                                          {"CHERRY", "CHERRY", "", 3},
                                                          {"CHERRY", "", "", 1}}};
    static constexpr int32_t MAX_BET = 3;

    SlotMachineWindow();
    ~SlotMachineWindow() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The spin button's picture for a machine colour; empty for an unknown colour.
    static std::string_view spinButtonPictureFor(std::string_view colour);

    double bet() const { return bet_; }
    int32_t currentBalance() const { return currentBalance_; }
    void setCurrentBalance(int32_t balance);
    double lastWin() const { return lastWin_; }
    void setLastWin(double win);
    bool isSpinning() const { return isSpinning_; }
    void setIsSpinning(bool spinning);
    const Text& slotMachineColor() const { return slotMachineColor_; }
    void setSlotMachineColor(Text colour);

    void startSpinning();
    void setResult(const std::shared_ptr<CherryRedResult>& result);
    void showWinningAnimation();
    void resetNoMoney();
    void reset();

    // The buttons as the user presses them.
    void pressBetOne();
    void pressBetMax();
    void pressSpin();
    void pressPayTable();
    void pressExit();

    bool noMoney() const { return noMoney_; }
    bool winningEffectRunning() const { return winningEffect_; }
    const Text& viewState() const { return viewState_; }
    const Text& spinButtonPicture() const { return spinButtonPicture_; }
    int32_t betSoundCount() const { return betSounds_; }
    const std::array<std::shared_ptr<SlotMachineRow>, 3>& rows() const { return rows_; }
    const std::shared_ptr<SlotMachineCoinsDisplay>& lastWonCoinsDisplay() const { return lastWonCoinsDisplay_; }
    const std::vector<std::shared_ptr<SlotWinningEffect>>& effects() const { return effects_; }

protected:
    void createChildren() override;
    void measure() override;

private:
    void setBet(double bet);
    void betByMax();
    void greyBetAndSpin();
    void fadeBackBetAndSpin();
    void buttonsAfterSpin();
    void dropEffects();
    void onCreationComplete();
    void onAddedToStage();
    void onReelAtRest();
    void onEffectFinished(const std::shared_ptr<SlotWinningEffect>& effect);
    void choosePicture();
    void drawMachine();

    double bet_ = 1;
    int32_t currentBalance_ = -1;
    double lastWin_ = 0;
    bool isSpinning_ = false;
    Text slotMachineColor_{"Green"};
    bool noMoney_ = false;
    int32_t reelsAtRest_ = 0;
    bool winningEffect_ = false;
    int32_t effectsFinished_ = 0;
    int32_t betSounds_ = 0;
    Text viewState_;
    Text spinButtonPicture_;

    std::shared_ptr<platform::Shape> backpic_;
    std::shared_ptr<platform::Sprite> payTable_;
    void drawPayTable();
    std::array<std::shared_ptr<SlotMachineRow>, 3> rows_;
    std::shared_ptr<FadeableButtonImage> spinButtonImage_;
    std::shared_ptr<platform::Shape> spinFace_;
    std::shared_ptr<SlotMachineCoinsDisplay> userCoinsDisplay_;
    std::shared_ptr<SlotMachineCoinsDisplay> betCoinsDisplay_;
    std::shared_ptr<SlotMachineCoinsDisplay> lastWonCoinsDisplay_;
    std::shared_ptr<SlotMachineButton> exitButton_;
    std::shared_ptr<SlotMachineButton> payTableButton_;
    std::shared_ptr<SlotMachineButton> betOneButton_;
    std::shared_ptr<SlotMachineButton> betMaxButton_;
    std::vector<std::shared_ptr<SlotWinningEffect>> effects_;
    std::vector<Subscription> listening_;
    std::vector<Subscription> effectListeners_;
};

}  // namespace kalvo
