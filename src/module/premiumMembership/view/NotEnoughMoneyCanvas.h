#pragma once

#include <cstdint>
#include <memory>

#include "domain/Shared.fwd.h"
#include "module/premiumMembership/view/VipPageCanvas.h"

namespace kalvo::premiumMembership {

// The page that tells how many coins are missing for the chosen deal and offers the coin
// purchase: its button raises "topUp" (bubbling, cancelable) with the deal's price and the coins
// missing, in that order; without a chosen deal it raises nothing.
class NotEnoughMoneyCanvas : public VipPageCanvas {
public:
    static constexpr const char* TOP_UP = "topUp";

    NotEnoughMoneyCanvas();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    int32_t userBalance() const { return userBalance_; }
    void setUserBalance(int32_t balance);
    const std::shared_ptr<VipBundle>& selectedBundle() const { return selectedBundle_; }
    void setSelectedBundle(std::shared_ptr<VipBundle> bundle);
    const Text& notEnoughMoneyVipAmountText() const { return amountText_; }
    void setNotEnoughMoneyVipAmountText(const Text& text);
    const Text& vipStatus() const { return vipStatus_; }
    void setVipStatus(const Text& status);

    // Null until the children exist.
    const std::shared_ptr<uikit::Button>& topUpButton() const { return topUpButton_; }
    // The top-up button's click.
    void topUp();

protected:
    void createButtons() override;
    void commitProperties() override;

private:
    int32_t userBalance_ = 0;
    std::shared_ptr<VipBundle> selectedBundle_;
    Text amountText_;
    Text vipStatus_{"NONE"};
    std::shared_ptr<uikit::Button> topUpButton_;
};

}  // namespace kalvo::premiumMembership
