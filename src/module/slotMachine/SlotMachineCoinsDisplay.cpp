/*
 * Spreads a number over a fixed row of digit cells. setCurrentAmount stores it, and write formats
 * it and gives each cell one character. Before createChildren there are no cells, so the amount is
 * only kept and shown once they are built.
 */
#include "module/slotMachine/SlotMachineCoinsDisplay.h"

#include <algorithm>

#include "module/slotMachine/DigitalNumberCanvas.h"

namespace kalvo {

// At least one cell, the same lower bound that shownText applies to its count.
SlotMachineCoinsDisplay::SlotMachineCoinsDisplay(int32_t numAmount) : numAmount_(std::max(1, numAmount)) {
    setMouseEnabled(false);
    setMouseChildren(false);
    setStyleName(Text("blackBackground"));
}

std::string SlotMachineCoinsDisplay::shownText(int32_t amount, int32_t numAmount) {
    std::string text = std::to_string(amount);
    const auto n = static_cast<std::size_t>(std::max(1, numAmount));
    // With 6 cells, 42 becomes 000042, while 1234567 is not padded and loses its leading digit
    // below, giving 234567.
    if (text.size() < n) text.insert(0, n - text.size(), '0');
    return text.substr(text.size() - n);
}

void SlotMachineCoinsDisplay::setCurrentAmount(int32_t amount) {
    if (amount == currentAmount_) return;
    currentAmount_ = amount;
    write();
}

void SlotMachineCoinsDisplay::createChildren() {
    UIComponent::createChildren();
    for (int32_t i = 0; i < numAmount_; ++i) {
        auto cell = std::make_shared<DigitalNumberCanvas>();
        cell->setX(i * DigitalNumberCanvas::CELL_WIDTH);
        addChild(cell);
        cells_.push_back(std::move(cell));
    }
    write();
}

void SlotMachineCoinsDisplay::measure() {
    setMeasuredWidth(numAmount_ * DigitalNumberCanvas::CELL_WIDTH);
    setMeasuredHeight(DigitalNumberCanvas::CELL_HEIGHT);
}

void SlotMachineCoinsDisplay::write() {
    if (cells_.empty()) return;
    const std::string text = shownText(currentAmount_, numAmount_);
    // Cell count and text length both come from numAmount_, so text[i] stays in range.
    for (std::size_t i = 0; i < cells_.size(); ++i) cells_[i]->setCurrentValue(Text(std::string(1, text[i])));
}

std::string SlotMachineCoinsDisplay::shown() const {
    std::string out;
    for (const auto& cell : cells_) out += cell->currentValue().str();
    return out;
}

std::shared_ptr<DigitalNumberCanvas> SlotMachineCoinsDisplay::cell(int32_t i) const {
    if (i < 0 || i >= static_cast<int32_t>(cells_.size())) return nullptr;
    // The cells are stored left to right but counted from the right: of 6 cells, cell(0) is
    // cells_[5].
    return cells_[cells_.size() - 1 - static_cast<std::size_t>(i)];
}

}  // namespace kalvo
