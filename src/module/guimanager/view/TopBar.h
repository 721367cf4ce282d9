#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/Subscription.h"

namespace kalvo {

// The bar at the top of the screen with the name of the room the user is in and the user's
// amounts: coins (the balance), energy, helps, dimes and group coins. Each amount is an observable property
// ("propertyChange" naming it), declared in the class description so that bindings can set it by name; the bar shows
// each in a label of its own. Its height is the height the links below it give way to. The "+" beside
// the energy and beside the helps raise "aquireEnergy" and "aquireHelp" on the bar.
class TopBar : public platform::HBox {
public:
    static constexpr double HEIGHT = 30;
    static constexpr const char* STYLE = "topBar";
    static constexpr const char* AQUIRE_ENERGY = "aquireEnergy";
    static constexpr const char* AQUIRE_HELP = "aquireHelp";

    TopBar();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    int32_t currentBalance() const { return currentBalance_; }
    void setCurrentBalance(int32_t v) { change(currentBalance_, v, "currentBalance"); }
    int32_t currentEnergy() const { return currentEnergy_; }
    void setCurrentEnergy(int32_t v) { change(currentEnergy_, v, "currentEnergy"); }
    int32_t currentHelps() const { return currentHelps_; }
    void setCurrentHelps(int32_t v) { change(currentHelps_, v, "currentHelps"); }
    int32_t currentDimes() const { return currentDimes_; }
    void setCurrentDimes(int32_t v) { change(currentDimes_, v, "currentDimes"); }
    int32_t currentGroupCoins() const { return currentGroupCoins_; }
    void setCurrentGroupCoins(int32_t v) { change(currentGroupCoins_, v, "currentGroupCoins"); }

    // The amounts' labels, in the order above; made with the children.
    const platform::LabelPtr& balanceLabel() const { return labels_[0]; }
    const platform::LabelPtr& energyLabel() const { return labels_[1]; }
    const platform::LabelPtr& helpsLabel() const { return labels_[2]; }
    const platform::LabelPtr& dimesLabel() const { return labels_[3]; }
    const platform::LabelPtr& groupCoinsLabel() const { return labels_[4]; }
    // The entered room's name, in front of the amounts; empty outside a room.
    Text roomName() const { return roomName_; }
    void setRoomName(const Text& name);
    // Shown once the page has a sponsored video ready to be watched for a reward.
    bool sponsoredVideoReady() const { return sponsoredVideoReady_; }
    void setSponsoredVideoReady(bool ready);
    // Beside the energy and beside the helps: ask for the energy and help purchases.
    const std::shared_ptr<platform::UIComponent>& aquireEnergyButton() const { return aquireEnergy_.button; }
    const std::shared_ptr<platform::UIComponent>& aquireHelpButton() const { return aquireHelp_.button; }

protected:
    void createChildren() override;
    void commitProperties() override;

private:
    // A "+" button that raises its event on the bar.
    struct Aquire {
        std::shared_ptr<platform::UIComponent> button;
        Subscription click;
    };
    void change(int32_t& field, int32_t v, const char* property);
    Aquire addAquire(const char* name);
    void raise(const Text& event);

    int32_t currentBalance_ = 0;
    int32_t currentEnergy_ = 0;
    int32_t currentHelps_ = 0;
    int32_t currentDimes_ = 0;
    int32_t currentGroupCoins_ = 0;
    Text roomName_;
    bool sponsoredVideoReady_ = false;
    platform::LabelPtr roomLabel_;
    platform::LabelPtr labels_[5];
    platform::LabelPtr sponsoredVideo_;
    Aquire aquireEnergy_;
    Aquire aquireHelp_;
};

using TopBarPtr = std::shared_ptr<TopBar>;

}  // namespace kalvo
