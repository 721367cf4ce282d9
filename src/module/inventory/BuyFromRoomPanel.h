#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/util/Subscription.h"
#include "uikit/view/controls/Canvas.h"
#include "uikit/view/controls/NumericStepper.h"

namespace kalvo {

class IProduct;
class LazyQueuedImage;
namespace platform {
class Label;
}
namespace uikit {
class Button;
}

// The small panel through which one product is bought outside the shops: the product's picture,
// its title and price, a buy button and a close button. Pressing buy raises "buyNow" (a data event
// carrying the product); closing raises "close". Its states: "default", "hlo" (an interactive
// object), "vipOnly" (for VIPs only: no buying), "wrongSex" (does not fit the avatar: no buying)
// and "notAvailableAnymore".
class BuyFromRoomPanel : public Canvas {
public:
    static constexpr std::string_view BUY_NOW = "buyNow";
    static constexpr std::string_view CLOSE = "close";
    static constexpr double WIDTH = 240;
    static constexpr double HEIGHT = 230;
    static constexpr double PICTURE_SIZE = 110;

    BuyFromRoomPanel();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<IProduct>& product() const { return product_; }
    void setProduct(std::shared_ptr<IProduct> product);
    int32_t vipDiscount() const { return vipDiscount_; }
    void setVipDiscount(int32_t percent) { vipDiscount_ = percent; }
    bool bought() const { return bought_; }
    void setBought(bool bought);
    bool isFunctionalItem() const { return isFunctionalItem_; }
    void setIsFunctionalItem(bool value) { isFunctionalItem_ = value; }
    uint32_t amountFunctionalItemsInInventory() const { return amountInInventory_; }
    void setAmountFunctionalItemsInInventory(uint32_t amount);
    // How many units a press buys: 1 for products.
    virtual uint32_t amountInputValue() const { return 1; }

    void switchToVipOnlyState();
    void switchToHLOState();
    void switchToDefaultState();
    void switchToWrongSexState();
    // The buy button is pressed.
    void pressBuy();
    void close();

    const std::shared_ptr<uikit::Button>& buyButton() const { return buyButton_; }
    const std::shared_ptr<platform::Label>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<platform::Label>& titleLabel() const { return titleLabel_; }

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;
    virtual void showAmounts();
    virtual void updateBuyButton();
    std::shared_ptr<platform::Label> infoLabel_;

private:
    std::shared_ptr<IProduct> product_;
    int32_t vipDiscount_ = 0;
    bool bought_ = false;
    bool isFunctionalItem_ = false;
    uint32_t amountInInventory_ = 0;
    std::shared_ptr<LazyQueuedImage> picture_;
    std::shared_ptr<platform::Label> titleLabel_;
    std::shared_ptr<platform::Label> priceLabel_;
    std::shared_ptr<uikit::Button> buyButton_;
    std::shared_ptr<uikit::Button> closeButton_;
    std::vector<Subscription> listeners_;
};

// The panel of a functional item: it also shows how many the user owns and has an amount input
// (1 to MAX_AMOUNT units) whose value a press buys; the price line shows the price of that many.
class BuyFiFromRoomPanel : public BuyFromRoomPanel {
public:
    static constexpr int32_t MAX_AMOUNT = 99;
    static constexpr double AMOUNT_ROW_HEIGHT = 26;

    BuyFiFromRoomPanel();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    uint32_t amountInputValue() const override { return static_cast<uint32_t>(amountInput_->value()); }
    // Kept within 1 and MAX_AMOUNT.
    void setAmountInputValue(uint32_t amount);
    const uikit::NumericStepperPtr& amountInput() const { return amountInput_; }

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;
    void showAmounts() override;
    void updateBuyButton() override;

private:
    uikit::NumericStepperPtr amountInput_;
    Subscription amountChanged_;
};

}  // namespace kalvo
