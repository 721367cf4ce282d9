#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UIComponent.h"

namespace kalvo {

class DigitalNumberCanvas;

// A row of numAmount digit cells without gaps. The amount is written in decimal, padded on the
// left with "0" to the cell count, and only its last numAmount characters are shown: cell 0 is
// the rightmost (units).
class SlotMachineCoinsDisplay : public platform::UIComponent {
public:
    explicit SlotMachineCoinsDisplay(int32_t numAmount = 6);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The text the cells show for an amount.
    static std::string shownText(int32_t amount, int32_t numAmount);

    int32_t numAmount() const { return numAmount_; }
    int32_t currentAmount() const { return currentAmount_; }
    void setCurrentAmount(int32_t amount);
    // The cells' values, left to right.
    std::string shown() const;
    // Cell i counted from the right.
    std::shared_ptr<DigitalNumberCanvas> cell(int32_t i) const;

protected:
    void createChildren() override;
    void measure() override;

private:
    void write();

    int32_t numAmount_;
    int32_t currentAmount_ = 0;
    std::vector<std::shared_ptr<DigitalNumberCanvas>> cells_;  // left to right
};

}  // namespace kalvo
