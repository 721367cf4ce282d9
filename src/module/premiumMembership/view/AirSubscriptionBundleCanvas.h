#pragma once

#include <memory>
#include <vector>

#include "platform/ui/controls/Label.h"
#include "platform/util/Subscription.h"
#include "texts/Texts.gen.h"
#include "uikit/view/controls/Canvas.h"
#include "uikit/view/controls/PatchedText.h"

namespace kalvo::premiumMembership {

class SubscriptionBundleAir;

// One tile of the subscription page: the whole tile is one button for its bundle. A click fires
// "bundleSelected" (bubbling, cancelable) with the bundle; a tile without a bundle fires nothing.
// Texts come from the "world" bundle and are worked out in the property pass.
class AirSubscriptionBundleCanvas : public uikit::Canvas {
public:
    static constexpr const char* BUNDLE = texts::world::BUNDLE.data();
    static constexpr const char* BUNDLE_SELECTED = "bundleSelected";
    static constexpr double WIDTH = 104;
    static constexpr double HEIGHT = 150;

    AirSubscriptionBundleCanvas();
    ~AirSubscriptionBundleCanvas() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<SubscriptionBundleAir>& bundle() const { return bundle_; }
    // Also for the same bundle: its fields may have changed in place.
    void setBundle(std::shared_ptr<SubscriptionBundleAir> bundle);
    bool active() const { return active_; }
    bool isSmall() const { return isSmall_; }
    const std::shared_ptr<platform::Label>& coinsLabel() const { return coinsLabel_; }

    // The name of a period: "mobileVipGoldBundle_<months>" where the locale has it, else
    // "mobileVipGoldBundle_X" with the months as {0}.
    static Text durationName(int32_t months);

protected:
    void createChildren() override;
    void commitProperties() override;
    void updateDisplayList(double w, double h) override;

private:
    void applyBundle();
    void clicked();

    std::shared_ptr<SubscriptionBundleAir> bundle_;
    bool bundleChanged_ = false;
    bool active_ = false;
    bool isSmall_ = false;
    std::shared_ptr<platform::Label> headlineLabel_ = std::make_shared<platform::Label>();
    std::shared_ptr<PatchedText> descriptionText_ = std::make_shared<PatchedText>();
    std::shared_ptr<platform::Label> coinsLabel_ = std::make_shared<platform::Label>();
    std::vector<Subscription> listening_;
};

}  // namespace kalvo::premiumMembership
