#pragma once

#include <memory>

#include "module/premiumMembership/view/VipPageCanvas.h"

namespace kalvo::premiumMembership {

class SubscriptionBundleAir;

// Asks before the running subscription is handed over to the app store's own management, in the
// frame of the VIP pages. Back, close and confirm fire "reset" (not bubbling); confirm first hands
// over, once per showing, without waiting for an outcome.
class AirSubscriptionCancelConfirmationCanvas : public VipPageCanvas {
public:
    AirSubscriptionCancelConfirmationCanvas();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<SubscriptionBundleAir>& selectedBundle() const { return selectedBundle_; }
    void setSelectedBundle(std::shared_ptr<SubscriptionBundleAir> bundle);

    // Null until the children exist.
    const std::shared_ptr<uikit::Button>& backButtonConfirmation() const { return back_; }
    const std::shared_ptr<uikit::Button>& okButtonConfirmation() const { return ok_; }

    void confirm();

protected:
    void createButtons() override;
    void commitProperties() override;

private:
    std::shared_ptr<SubscriptionBundleAir> selectedBundle_;
    std::shared_ptr<uikit::Button> back_;
    std::shared_ptr<uikit::Button> ok_;
};

}  // namespace kalvo::premiumMembership
