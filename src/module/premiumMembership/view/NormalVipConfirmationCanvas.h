#pragma once

#include <memory>

#include "domain/Shared.fwd.h"
#include "module/premiumMembership/view/VipPageCanvas.h"

namespace kalvo::premiumMembership {

// The last click of a VIP purchase for coins. Its ok button disables itself before it raises
// "getVip" (bubbling, cancelable, the deal as data), so one showing of the page sends at most
// one purchase; each time the page comes on the stage the button is enabled again. Back and
// close raise "reset".
class NormalVipConfirmationCanvas : public VipPageCanvas {
public:
    static constexpr const char* GET_VIP = "getVip";

    NormalVipConfirmationCanvas();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<VipBundle>& selectedBundle() const { return selectedBundle_; }
    void setSelectedBundle(std::shared_ptr<VipBundle> bundle);
    const Text& selectedBundleCoinsAmountText() const { return amountText_; }
    void setSelectedBundleCoinsAmountText(const Text& text);
    const Text& vipStatus() const { return vipStatus_; }
    void setVipStatus(const Text& status);

    // Null until the children exist.
    const std::shared_ptr<uikit::Button>& okButtonConfirmation() const { return okButton_; }
    const std::shared_ptr<uikit::Button>& backButtonConfirmation() const { return backButton_; }
    void confirm();

protected:
    void createButtons() override;
    void commitProperties() override;

private:
    std::shared_ptr<VipBundle> selectedBundle_;
    Text amountText_;
    Text vipStatus_{"NONE"};
    std::shared_ptr<uikit::Button> okButton_;
    std::shared_ptr<uikit::Button> backButton_;
};

}  // namespace kalvo::premiumMembership
