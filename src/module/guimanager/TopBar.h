#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/Subscription.h"

namespace kalvo {

// The bar at the top of the screen with the user's amounts: coins (the balance), energy,
// dimes and group coins. Each amount is an observable property ("propertyChange" naming it),
// declared in the class description so that bindings can set it by name; the bar shows each
// in a label of its own. Its height is the height the links below it give way to.
class TopBar : public platform::HBox {
public:
    static constexpr double HEIGHT = 30;
    static constexpr const char* STYLE = "topBar";

    TopBar();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    int32_t currentBalance() const { return currentBalance_; }
    void setCurrentBalance(int32_t v) { change(currentBalance_, v, "currentBalance"); }
    int32_t currentEnergy() const { return currentEnergy_; }
    void setCurrentEnergy(int32_t v) { change(currentEnergy_, v, "currentEnergy"); }
    int32_t currentDimes() const { return currentDimes_; }
    void setCurrentDimes(int32_t v) { change(currentDimes_, v, "currentDimes"); }
    int32_t currentGroupCoins() const { return currentGroupCoins_; }
    void setCurrentGroupCoins(int32_t v) { change(currentGroupCoins_, v, "currentGroupCoins"); }

    // The amounts' labels, in the order above; made with the children.
    const platform::LabelPtr& balanceLabel() const { return labels_[0]; }
    const platform::LabelPtr& energyLabel() const { return labels_[1]; }
    const platform::LabelPtr& dimesLabel() const { return labels_[2]; }
    const platform::LabelPtr& groupCoinsLabel() const { return labels_[3]; }
    // Beside the energy: opens the functional item manager's energy purchase.
    const std::shared_ptr<platform::UIComponent>& aquireEnergyButton() const { return aquireEnergy_; }

protected:
    void createChildren() override;
    void commitProperties() override;

private:
    void change(int32_t& field, int32_t v, const char* property);
    void addAquireEnergy();

    int32_t currentBalance_ = 0;
    int32_t currentEnergy_ = 0;
    int32_t currentDimes_ = 0;
    int32_t currentGroupCoins_ = 0;
    platform::LabelPtr labels_[4];
    std::shared_ptr<platform::UIComponent> aquireEnergy_;
    Subscription aquireEnergyClick_;
};

using TopBarPtr = std::shared_ptr<TopBar>;

}  // namespace kalvo
