#pragma once

#include "module/premiumMembership/view/VipPageCanvas.h"

namespace kalvo::premiumMembership {

// The page after a purchase: the first-purchase or the renewal text by the status the user had
// before buying, the sign of a normal or a Gold VIP by the deal. Its ok button raises the close
// event (bubbling, cancelable), on which the dialog closes; its close button only "reset".
class VipCongratulationsCanvas : public VipPageCanvas {
public:
    VipCongratulationsCanvas();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    bool userEnteredDialogAsVip() const { return userEnteredDialogAsVip_; }
    void setUserEnteredDialogAsVip(bool entered);
    bool normalVIP() const { return normalVIP_; }
    void setNormalVIP(bool normal);

    // Null until the children exist.
    const std::shared_ptr<uikit::Button>& okButton() const { return okButton_; }
    void confirm();

protected:
    void createButtons() override;
    void commitProperties() override;

private:
    bool userEnteredDialogAsVip_ = false;
    bool normalVIP_ = true;
    bool pictureShown_ = false;
    std::shared_ptr<uikit::Button> okButton_;
};

}  // namespace kalvo::premiumMembership
