/*
 * Declares a question box whose controls are created together with the object, so its getters give
 * usable controls even before createChildren has put them in place. The selected bundle is the one
 * input from outside; the rest is fixed or comes from the text bundle and the store.
 */
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Image.h"
#include "platform/util/Subscription.h"
#include "uikit/Button.h"
#include "uikit/Canvas.h"
#include "uikit/PatchedText.h"

namespace kalvo::premiumMembership {

class SubscriptionBundleAir;

// Asks before the running subscription is handed over to the app store's own management. Back,
// close and confirm fire "reset" (not bubbling); confirm first hands over, without waiting for
// an outcome. It lies over a dimmed backdrop.
class AirSubscriptionCancelConfirmationCanvas : public uikit::Canvas {
public:
    static constexpr const char* BUNDLE = "world";
    // Carries no hint of the button used, so a listener cannot tell a hand-over from a refusal.
    static constexpr const char* RESET = "reset";
    // The box keeps this size on any canvas; the positions of its contents are derived from it.
    static constexpr double BOX_WIDTH = 300;
    static constexpr double BOX_HEIGHT = 240;

    AirSubscriptionCancelConfirmationCanvas();
    ~AirSubscriptionCancelConfirmationCanvas() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Null until a bundle has been set.
    const std::shared_ptr<SubscriptionBundleAir>& selectedBundle() const { return selectedBundle_; }
    void setSelectedBundle(std::shared_ptr<SubscriptionBundleAir> bundle);

    const std::shared_ptr<PatchedText>& premiumConfirmationText() const { return text_; }
    const std::shared_ptr<uikit::Button>& backButtonConfirmation() const { return back_; }
    const std::shared_ptr<uikit::Button>& okButtonConfirmation() const { return ok_; }
    const std::shared_ptr<uikit::CloseButton>& closeButton() const { return close_; }

    // Can be called without a click, and then obeys the same limit as the ok button: once it has
    // run, it does nothing until the canvas is added to the stage again.
    void confirm();

protected:
    void createChildren() override;
    void commitProperties() override;
    void updateDisplayList(double w, double h) override;

private:
    void reset();

    std::shared_ptr<SubscriptionBundleAir> selectedBundle_;
    std::shared_ptr<uikit::Canvas> box_ = std::make_shared<uikit::Canvas>();
    std::shared_ptr<platform::Image> vipConfirmImage_ = std::make_shared<platform::Image>();
    std::shared_ptr<PatchedText> text_ = std::make_shared<PatchedText>();
    std::shared_ptr<platform::HBox> buttonBox_ = std::make_shared<platform::HBox>();
    std::shared_ptr<uikit::Button> back_ = std::make_shared<uikit::Button>();
    std::shared_ptr<uikit::Button> ok_ = std::make_shared<uikit::Button>();
    std::shared_ptr<uikit::CloseButton> close_ = std::make_shared<uikit::CloseButton>();
    // Must not be cleared while the canvas is in use: createChildren takes an empty list to mean
    // that nothing has been built yet.
    std::vector<Subscription> listening_;
};

}  // namespace kalvo::premiumMembership
