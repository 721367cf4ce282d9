#pragma once

#include <cstdint>
#include <memory>

#include "platform/util/Subscription.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

namespace platform {
class Button;
class Label;
}  // namespace platform

// The dialog that buys energy for coins: the offer ("100xEnergy"), its price and a buy button,
// which raises "buyEnergy" while the dialog is active (its product known). The close button
// raises "close"; the functional item manager adds and removes the dialog.
class HLOAquireEnergyDialog : public KalvoWindow {
public:
    static constexpr const char* BUY_ENERGY = "buyEnergy";

    HLOAquireEnergyDialog();
    ~HLOAquireEnergyDialog() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    bool isAcvtive() const { return isAcvtive_; }
    void setIsAcvtive(bool v);
    int32_t price() const { return price_; }
    void setPrice(int32_t v);
    const Text& productText() const { return productText_; }
    void setProductText(Text v);

    // The user's buy: "buyEnergy", only while active.
    void buy();

    const std::shared_ptr<platform::Button>& buyButton() const { return buyButton_; }
    const std::shared_ptr<platform::Label>& productLabel() const { return productLabel_; }
    const std::shared_ptr<platform::Label>& priceLabel() const { return priceLabel_; }

protected:
    void createChildren() override;
    void commitProperties() override;

private:
    bool isAcvtive_ = false;
    int32_t price_ = 0;
    Text productText_{""};
    std::shared_ptr<platform::Label> productLabel_;
    std::shared_ptr<platform::Label> priceLabel_;
    std::shared_ptr<platform::Button> buyButton_;
    Subscription buyClick_;
};

}  // namespace kalvo
