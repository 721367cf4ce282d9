/*
 * Turns clicks on a drawn number grid into bets and shows how each one ends. A click goes through
 * numberAt() to betOn(), which stores a chip under a new id and dispatches BET_ADD; the outcome
 * comes back through setAcceptBet() or setUndoBet() with that id. The chips are the one record of
 * the stakes, and totals, labels and chip colours are worked out from them. Betting needs
 * setInitAll(true) first, and a round ends in showWin(), which setResult() puts off by the win
 * delay.
 */
#include "module/roulette/PlayingField_Adapter.h"

#include <algorithm>
#include <array>

#include "module/roulette/Bet.h"
#include "module/roulette/Roulette.texts.h"
#include "platform/display/Graphics.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/TextFormat.h"
#include "platform/events/Event.h"
#include "platform/util/WeakSelf.h"

namespace kalvo {

namespace {

constexpr std::array<int32_t, 18> kRed = {1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36};

// Column c (0..11), row r (0 top .. 2 bottom) holds 3c + 3 - r, as on a table.
double cellX(int32_t number) {
    // Zero has a column of its own left of the grid, at x 10. For the others the integer division
    // gives the column: 17 gives 16 / 3 = 5, so x is 40 + 5 * 30 = 190.
    return number == 0 ? PlayingField_Adapter::GRID_LEFT - PlayingField_Adapter::CELL_WIDTH
                       : PlayingField_Adapter::GRID_LEFT + ((number - 1) / 3) * PlayingField_Adapter::CELL_WIDTH;
}

double cellY(int32_t number) {
    // The lowest number of a column lies at the bottom, so the remainder is taken from 2: 17 gives
    // 2 - 16 % 3 = 1, and y is 40 + 50 = 90.
    return number == 0 ? PlayingField_Adapter::GRID_TOP
                       : PlayingField_Adapter::GRID_TOP + (2 - (number - 1) % 3) * PlayingField_Adapter::CELL_HEIGHT;
}

}  // namespace

PlayingField_Adapter::PlayingField_Adapter() {
    setWidth(WIDTH);
    setHeight(HEIGHT);
}

void PlayingField_Adapter::onClick(platform::Event& e) {
    if (auto* mouse = dynamic_cast<platform::MouseEvent*>(&e)) click(mouse->localX, mouse->localY);
}

PlayingField_Adapter::~PlayingField_Adapter() = default;

bool PlayingField_Adapter::isRed(int32_t number) {
    return std::find(kRed.begin(), kRed.end(), number) != kRed.end();
}

int32_t PlayingField_Adapter::numberAt(double x, double y) {
    // Left and top edges belong to a cell, right and bottom edges do not, so two neighbours cannot
    // both claim a point.
    if (x >= GRID_LEFT - CELL_WIDTH && x < GRID_LEFT && y >= GRID_TOP && y < GRID_TOP + 3 * CELL_HEIGHT) return 0;
    if (x < GRID_LEFT || x >= GRID_LEFT + 12 * CELL_WIDTH || y < GRID_TOP || y >= GRID_TOP + 3 * CELL_HEIGHT) return -1;
    const int32_t column = static_cast<int32_t>((x - GRID_LEFT) / CELL_WIDTH);
    const int32_t row = static_cast<int32_t>((y - GRID_TOP) / CELL_HEIGHT);
    // The inverse of cellX() and cellY(): the point (200, 100) gives column 5 and row 1, so 5 * 3
    // + 3 - 1 = 17.
    return column * 3 + 3 - row;
}

void PlayingField_Adapter::click(double x, double y) {
    // The grid ends at y 190, so this corner takes no click away from a number.
    if (y >= 240 && x >= 300) {
        clearBets();
        return;
    }
    const int32_t number = numberAt(x, y);
    if (number >= 0) betOn(number);
}

// Sums the chips per number: two clicks of 5 on 17 are two chips but one entry of 10. A number
// without chips has no entry, which placeChipLabels() relies on.
std::map<int32_t, uint32_t> PlayingField_Adapter::stakes() const {
    std::map<int32_t, uint32_t> out;
    for (const auto& [id, chip] : chips_) out[chip.number] += chip.amount;
    return out;
}

void PlayingField_Adapter::betOn(int32_t number) {
    if (!initAll_ || !allowBets_ || number < 0 || number > 36) return;
    const int32_t stake = std::max(1, minStake_);
    uint32_t staked = 0;
    for (const auto& [id, chip] : chips_) staked += chip.amount;
    // Waiting and accepted chips both count against the balance. With a balance of 100, chips of
    // 95 and a stake of 10, 105 exceeds 100 and the note names the 5 still free.
    if (static_cast<int64_t>(staked) + stake > balance_) {
        note_ = texts::roulette::betNotCovered(Text(std::to_string(balance_ - static_cast<int64_t>(staked))),
                                               Text(currencyName()), Text(std::to_string(stake)))
                    .str();
        redraw();
        return;
    }
    // The limit holds for one number, not for the whole field, and 0 means no limit. A bet beyond
    // it is dropped without a note.
    if (maxStake_ > 0 && static_cast<int64_t>(stakes()[number]) + stake > maxStake_) return;
    const uint32_t id = nextId_++;
    // The chip and lastAdd_ must be in place before the event goes out: a listener reads the bet
    // from lastAdd(), and an answer given during the dispatch finds its chip by id.
    chips_[id] = {number, static_cast<uint32_t>(stake), false};
    note_.clear();
    lastAdd_ = std::make_shared<roulette::Bet>(id, static_cast<uint32_t>(stake), std::vector<int32_t>{number});
    redraw();
    dispatchEvent(std::make_shared<platform::Event>(Text(BET_ADD)));
}

void PlayingField_Adapter::clearBets() {
    if (!initAll_ || !allowBets_ || chips_.empty()) return;
    // The chips stay until setAcceptClear(true), so a refused clear leaves the bets as they were.
    dispatchEvent(std::make_shared<platform::Event>(Text(CLEAR)));
}

void PlayingField_Adapter::setAllowBets(bool allow) {
    allowBets_ = allow;
    redraw();
}

void PlayingField_Adapter::setBalance(int32_t balance) {
    balance_ = balance;
    redraw();
}

// A null result starts the timer too; showWin() then just removes the chips. A negative delay
// counts as zero.
void PlayingField_Adapter::setResult(std::shared_ptr<IRouletteResult> result) {
    result_ = std::move(result);
    // No cell has the number -1, so the last round's light goes out while the wheel turns.
    shownWinNumber_ = -1;
    // The wheel turns for winDelay seconds before the number shows.
    wheel_ = platform::EventLoop::current().setTimeout(int64_t{std::max(0, winDelay_)} * 1000,
                                                       weakly(this, &PlayingField_Adapter::showWin));
    redraw();
}

void PlayingField_Adapter::showWin() {
    wheel_.reset();
    if (result_) {
        shownWinNumber_ = static_cast<int32_t>(result_->field());
        const Text number(std::to_string(shownWinNumber_));
        note_ = (result_->amount() > 0
                     ? texts::roulette::roundWon(number, Text(std::to_string(result_->amount())), Text(currencyName()))
                     : texts::roulette::roundLost(number))
                    .str();
    }
    // The round is over: its chips go.
    chips_.clear();
    redraw();
}

void PlayingField_Adapter::setAcceptBet(uint32_t id) {
    // An id without a chip is passed over, as when showWin() emptied the field before the answer
    // came.
    if (auto it = chips_.find(id); it != chips_.end()) it->second.accepted = true;
    redraw();
}

void PlayingField_Adapter::setUndoBet(uint32_t id) {
    if (auto it = chips_.find(id); it != chips_.end()) {
        // The note reads the chip's amount and number, so it has to be built before the erase.
        note_ = texts::roulette::betNotTaken(Text(std::to_string(it->second.amount)), Text(currencyName()),
                                             Text(std::to_string(it->second.number)))
                    .str();
        chips_.erase(it);
    }
    redraw();
}

void PlayingField_Adapter::setAcceptClear(bool accepted) {
    if (accepted) chips_.clear();
    redraw();
}

void PlayingField_Adapter::setInitAll(bool all) {
    initAll_ = all;
    // Finishing the setup also opens betting. Passing false leaves allowBets_ alone, but initAll_
    // then stops betOn() and clearBets().
    if (all) allowBets_ = true;
    redraw();
}

void PlayingField_Adapter::createChildren() {
    UIComponent::createChildren();
    // Listened to here, not in the constructor: there no shared_ptr owns the field yet, and a weak
    // pointer taken then stays empty, so no click would ever reach it.
    click_ = addEventListener(Text(platform::MouseEvent::CLICK), weakly(this, &PlayingField_Adapter::onClick));
    platform::TextFormat format;
    format.size = 11;
    format.bold = true;
    format.color = 0xFFFFFF;
    format.align = platform::TextFormatAlign::Center;
    for (int32_t n = 0; n <= 36; ++n) {
        auto label = std::make_shared<platform::TextField>();
        label->setSelectable(false);
        // With the mouse off, the label does not take a click meant for the cell beneath it.
        label->setMouseEnabled(false);
        label->setDefaultTextFormat(format);
        label->setX(cellX(n));
        // Centres the 18 pixel label in its cell: 50 / 2 - 9 leaves 16 above and below. Zero spans
        // three rows and has its label at the top of the middle one.
        label->setY(cellY(n) + (n == 0 ? CELL_HEIGHT : CELL_HEIGHT / 2 - 9));
        label->setFieldSize(CELL_WIDTH, 18);
        label->setText(Text(std::to_string(n)));
        addChild(label);
        numbers_.push_back(std::move(label));
    }
    status_ = std::make_shared<platform::TextField>();
    status_->setSelectable(false);
    status_->setMouseEnabled(false);
    platform::TextFormat statusFormat;
    statusFormat.size = 12;
    statusFormat.color = 0xFFFFFF;
    status_->setDefaultTextFormat(statusFormat);
    status_->setX(10);
    status_->setY(246);
    status_->setFieldSize(280, 44);
    addChild(status_);
    platform::TextFormat clearFormat = format;
    clearFormat.size = 12;
    clearLabel_ = std::make_shared<platform::TextField>();
    clearLabel_->setSelectable(false);
    clearLabel_->setMouseEnabled(false);
    clearLabel_->setDefaultTextFormat(clearFormat);
    clearLabel_->setX(300);
    clearLabel_->setY(257);
    clearLabel_->setFieldSize(90, 18);
    clearLabel_->setText(texts::roulette::clearLabel());
    addChild(clearLabel_);
    redraw();
}

std::string PlayingField_Adapter::currencyName() const {
    return currency_.isNull() ? std::string() : currency_.str();
}

void PlayingField_Adapter::redraw() {
    invalidateDisplayList();
    // Setters may run before createChildren() has made the labels; the redraw() at its end then
    // shows the values set so far.
    if (!status_) return;
    std::string text = std::to_string(balance_) + " " + currencyName();
    text += "  " + (allowBets_ ? texts::roulette::placeYourBets() : texts::roulette::noMoreBets()).str();
    if (!note_.empty()) text += "\n" + note_;
    status_->setText(Text(text));
    placeChipLabels();
}

void PlayingField_Adapter::placeChipLabels() {
    const auto staked = stakes();
    // Labels of numbers that lost their last chip go first. The iterator moves on through erase()
    // because the removed entry's own iterator is no longer valid.
    for (auto it = chipLabels_.begin(); it != chipLabels_.end();) {
        if (staked.count(it->first)) {
            ++it;
            continue;
        }
        removeChild(it->second);
        it = chipLabels_.erase(it);
    }
    platform::TextFormat format;
    format.size = 8;
    format.bold = true;
    format.color = 0x000000;
    format.align = platform::TextFormatAlign::Center;
    for (const auto& [number, amount] : staked) {
        // The map yields a null entry for a number staked on for the first time, and the label is
        // made then. Later stakes on that number just change its text.
        auto& label = chipLabels_[number];
        if (!label) {
            label = std::make_shared<platform::TextField>();
            label->setName(Text("chip_" + std::to_string(number)));
            label->setSelectable(false);
            label->setMouseEnabled(false);
            label->setDefaultTextFormat(format);
            label->setX(cellX(number));
            label->setY(cellY(number) + 5);
            label->setFieldSize(CELL_WIDTH, 14);
            addChild(label);
        }
        label->setText(Text(std::to_string(amount)));
    }
}

void PlayingField_Adapter::updateDisplayList(double w, double h) {
    UIComponent::updateDisplayList(w, h);
    auto& g = graphics();
    g.clear();
    g.beginFill(0x0B5D1E);
    g.drawRect(0, 0, WIDTH, HEIGHT);
    g.endFill();
    g.lineStyle(1, 0xFFFFFF);
    for (int32_t n = 0; n <= 36; ++n) {
        const bool lit = n == shownWinNumber_;
        g.beginFill(lit ? 0xFFD700 : (n == 0 ? 0x138A36 : (isRed(n) ? 0xC8102E : 0x111111)));
        g.drawRect(cellX(n), cellY(n), CELL_WIDTH, n == 0 ? 3 * CELL_HEIGHT : CELL_HEIGHT);
        g.endFill();
    }
    // Ends the white outline, so that the chips and the CLEAR button are drawn without one.
    g.lineStyle();
    // The chips: gold once the server took them, white while they wait.
    for (const auto& [number, amount] : stakes()) {
        // One circle stands for all chips on a number, so a single waiting chip keeps it white: a
        // second bet on a gold 17 turns it white until that bet is accepted or undone.
        bool accepted = true;
        for (const auto& [id, chip] : chips_)
            if (chip.number == number && !chip.accepted) accepted = false;
        (void)amount;
        g.beginFill(accepted ? 0xF2C230 : 0xFFFFFF);
        g.drawCircle(cellX(number) + CELL_WIDTH / 2, cellY(number) + 12, 8);
        g.endFill();
    }
    // CLEAR
    g.beginFill(0x333333);
    g.drawRoundRect(300, 246, 90, 40, 8);
    g.endFill();
}

}  // namespace kalvo
