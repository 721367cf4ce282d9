#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "module/roulette/IRouletteGameField.h"
#include "platform/display/TextField.h"
#include "platform/loop/EventLoop.h"
#include "platform/ui/UIComponent.h"

namespace kalvo {

// The betting field of the world's roulette tables, which a table's content names: the numbers
// 0 to 36 on 400 x 300 pixels. A click on a number bets the smallest stake on it while betting
// is open and the balance covers it; the chip shows at once, goes on a refusal and stays on an
// acceptance. CLEAR takes every bet back. The winning number lights up once the wheel has turned
// for winDelay seconds, with what the user won. Each chip shows its stake ("chip_<number>"); the
// status line says when a bet was refused or the balance does not cover the stake.
class PlayingField_Adapter : public platform::UIComponent, public IRouletteGameField {
public:
    static constexpr double WIDTH = 400;
    static constexpr double HEIGHT = 300;
    static constexpr double CELL_WIDTH = 30;
    static constexpr double CELL_HEIGHT = 50;
    static constexpr double GRID_LEFT = 40;
    static constexpr double GRID_TOP = 40;
    static constexpr uint32_t FIRST_ID = 1;

    PlayingField_Adapter();
    ~PlayingField_Adapter() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The number under a point of the field, -1 for none.
    static int32_t numberAt(double x, double y);
    static bool isRed(int32_t number);

    // --- IRouletteGameField
    void setAllowBets(bool allow) override;
    void setBalance(int32_t balance) override;
    void setCurrency(Text currency) override { currency_ = std::move(currency); }
    void setMinStake(int32_t stake) override { minStake_ = stake; }
    void setMaxStake(int32_t stake) override { maxStake_ = stake; }
    void setWinDelay(int32_t seconds) override { winDelay_ = seconds; }
    void setRoundSeconds(int32_t seconds) override { roundSeconds_ = seconds; }
    void setFirstRoundSeconds(int32_t seconds) override { firstRoundSeconds_ = seconds; }
    void setResult(std::shared_ptr<IRouletteResult> result) override;
    void setAcceptBet(uint32_t id) override;
    void setUndoBet(uint32_t id) override;
    void setAcceptClear(bool accepted) override;
    void setInitAll(bool all) override;
    std::shared_ptr<IBet> lastAdd() const override { return lastAdd_; }
    std::shared_ptr<IBet> lastDelete() const override { return lastDelete_; }

    // The user's clicks.
    void betOn(int32_t number);
    void clearBets();

    bool allowBets() const { return allowBets_; }
    int32_t balance() const { return balance_; }
    // The stake on each number, accepted or waiting.
    std::map<int32_t, uint32_t> stakes() const;
    int32_t shownWinNumber() const { return shownWinNumber_; }

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    struct Chip {
        int32_t number;
        uint32_t amount;
        bool accepted;
    };
    void showWin();
    void onClick(platform::Event& e);
    void click(double x, double y);
    void redraw();
    // The chip labels follow the stakes on the numbers.
    void placeChipLabels();
    std::string currencyName() const;

    bool allowBets_ = false;
    bool initAll_ = false;
    int32_t balance_ = 0;
    Text currency_;
    int32_t minStake_ = 1;
    int32_t maxStake_ = 0;
    int32_t winDelay_ = 0;
    int32_t roundSeconds_ = 0;
    int32_t firstRoundSeconds_ = 0;
    uint32_t nextId_ = FIRST_ID;
    std::map<uint32_t, Chip> chips_;
    std::shared_ptr<IBet> lastAdd_;
    std::shared_ptr<IBet> lastDelete_;
    std::shared_ptr<IRouletteResult> result_;
    int32_t shownWinNumber_ = -1;
    platform::PendingTimer wheel_;
    std::shared_ptr<platform::TextField> status_;
    std::vector<std::shared_ptr<platform::TextField>> numbers_;
    std::map<int32_t, std::shared_ptr<platform::TextField>> chipLabels_;
    std::shared_ptr<platform::TextField> clearLabel_;
    // What the field last has to tell the user: a refusal, an uncovered stake, the last result.
    std::string note_;
    Subscription click_;
};

}  // namespace kalvo
