#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "module/roulette/IRouletteGameField.h"
#include "platform/loop/EventLoop.h"
#include "platform/ui/UIComponent.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class CheckBox;
namespace platform {
class Button;
class TextField;
class TextInput;
}  // namespace platform

// The test field of a roulette table: it shows every value the mediator gives it and the
// round's countdown, and sends bets, removals and clears from plain forms. Bets are numbered
// from 1000, removals from 2000. "Use last round roundID:" asks for the previous round's id with
// the request it goes with. It ignores allowBets: its buttons work at any time.
class RouletteMockView : public platform::UIComponent, public IRouletteGameField {
public:
    enum class Action { Add, Remove, Clear };
    static constexpr uint32_t FIRST_BET_ID = 1000;
    static constexpr uint32_t FIRST_REMOVAL_ID = 2000;

    RouletteMockView();
    ~RouletteMockView() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The field numbers of a comma-separated text: each piece trimmed and cut to an integer, a
    // piece that is no number counting as 0.
    static std::vector<int32_t> fieldList(const std::string& text);
    static int32_t integerOf(const std::string& text);

    // --- IRouletteGameField
    void setAllowBets(bool) override {}
    void setBalance(int32_t balance) override;
    void setCurrency(Text currency) override;
    void setMinStake(int32_t stake) override;
    void setMaxStake(int32_t stake) override;
    void setWinDelay(int32_t seconds) override;
    void setRoundSeconds(int32_t seconds) override;
    void setFirstRoundSeconds(int32_t seconds) override;
    void setResult(std::shared_ptr<IRouletteResult> result) override;
    void setAcceptBet(uint32_t id) override;
    void setUndoBet(uint32_t id) override;
    void setAcceptClear(bool accepted) override;
    void setInitAll(bool all) override;
    std::shared_ptr<IBet> lastAdd() const override { return lastAdd_; }
    std::shared_ptr<IBet> lastDelete() const override { return lastDelete_; }

    // Whether the request of an action asks for the previous round's id.
    bool useLastRoundId(Action action) const;
    void setUseLastRoundId(Action action, bool on);

    // The forms' inputs, as if typed into them, and their buttons.
    void setBetInput(const std::string& amount, const std::string& fields);
    void setRemoveInput(const std::string& amount, const std::string& fields);
    void pressSet();
    void pressRemove();
    void pressClearAll();

    int32_t secondsLeft() const { return secondsLeft_; }
    uint32_t nextBetId() const { return nextBetId_; }
    uint32_t nextRemovalId() const { return nextRemovalId_; }
    // The value shown in the row of a caption ("balance: ", "bet accepted: " ...).
    std::string shown(const std::string& caption) const;

protected:
    void createChildren() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    void show(const std::string& caption, std::string value);
    // The inputs' texts and check boxes as the user left them.
    void readInputs();
    void useLastChanged(Action action);
    void showInputs();
    void startCountdown(int32_t seconds);
    void tick();
    void refresh();

    int32_t roundSeconds_ = 0;
    int32_t firstRoundSeconds_ = 0;
    int32_t secondsLeft_ = 0;
    uint32_t nextBetId_ = FIRST_BET_ID;
    uint32_t nextRemovalId_ = FIRST_REMOVAL_ID;
    std::shared_ptr<IBet> lastAdd_;
    std::shared_ptr<IBet> lastDelete_;
    std::vector<std::pair<std::string, std::string>> rows_;
    std::array<bool, 3> useLast_{};
    std::string betAmount_, betFields_, removeAmount_, removeFields_;
    platform::PendingTimer countdown_;
    std::shared_ptr<platform::TextField> text_;
    std::shared_ptr<platform::TextField> betId_, removalId_;
    std::shared_ptr<platform::TextInput> betAmountInput_, betFieldsInput_, removeAmountInput_, removeFieldsInput_;
    std::array<std::shared_ptr<CheckBox>, 3> useLastBoxes_{};
    std::vector<std::shared_ptr<platform::Button>> buttons_;
    std::vector<Subscription> listening_;
};

}  // namespace kalvo
